#pragma once

#include "platform/engine/Behaviour.h"

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Fields;

// One walkable rectangle of a surface: its centre relative to the surface's object (x and z on the
// floor, y its height) and its size along x and z.
struct NavMeshRectangle {
    glm::vec3 center{0, 0, 0};
    glm::vec2 size{1, 1};
    int       area = 0;  // the area number; its bit in a mask is 1 << area

    void Reflect(Fields& fields);
};

// Declares walkable floor for the navigation agents. The rectangles are baked into the floor at the
// object's position (its rotation and scale are not applied) when the surface is enabled and when
// BuildNavMesh or UpdateNavMesh runs; moving the object later changes nothing until the next bake.
// Disabling the surface takes its floor away.
class NavMeshSurface final : public Behaviour {
    ENGINE_COMPONENT("NavMeshSurface")

public:
    void Reflect(Fields& fields) override;

    const std::vector<NavMeshRectangle>& rectangles() const { return _rectangles; }
    void set_rectangles(std::vector<NavMeshRectangle> value) { _rectangles = std::move(value); }
    void AddRectangle(const glm::vec3& center, const glm::vec2& size, int area = 0);

    // Bakes the rectangles into the floor now (replacing this surface's earlier bake).
    void BuildNavMesh();
    // The same bake; the engine does it in the background, this stand-in at once.
    void UpdateNavMesh() { BuildNavMesh(); }
    void RemoveData();
    bool hasData() const { return _handle != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<NavMeshRectangle> _rectangles;
    int                           _handle = 0;
};

}  // namespace Engine
