/*
 * Turns a surface's local rectangles into world-space floor and hands them to the shared
 * NavMeshWorld, keeping only the returned handle. Enabling bakes, disabling withdraws, and a new
 * bake first withdraws the old one, so a surface holds at most one layer there.
 */
#include "platform/engine/navigation/NavMeshSurface.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/navigation/NavMeshWorld.h"

#include <cmath>

namespace Engine {

ENGINE_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshRectangle::Reflect(Fields& fields) {
    fields.Field("center", center);
    fields.Field("size", size);
    fields.Field("area", area);
}

void NavMeshSurface::Reflect(Fields& fields) {
    fields.Field("rectangles", _rectangles);
}

void NavMeshSurface::AddRectangle(const glm::vec3& center, const glm::vec2& size, int area) {
    _rectangles.push_back({center, size, area});
}

void NavMeshSurface::BuildNavMesh() {
    RemoveData();
    const glm::vec3                   origin = transform()->position();
    std::vector<detail::WalkableRect> rects;
    for (const NavMeshRectangle& rectangle : _rectangles) {
        const glm::vec3      center = origin + rectangle.center;
        // The absolute value keeps min at or below max for a negative size. size.y runs along z.
        const glm::vec2      half = glm::abs(rectangle.size) * 0.5f;
        detail::WalkableRect rect;
        rect.minX = center.x - half.x;
        rect.maxX = center.x + half.x;
        rect.minZ = center.z - half.y;
        rect.maxZ = center.z + half.y;
        rect.height = center.y;
        // An area outside 0 to 31 gets no bit, so no mask ever selects that rectangle; area 3
        // gives 8.
        rect.areaBit =
            rectangle.area >= 0 && rectangle.area < 32 ? static_cast<int32_t>(1u << rectangle.area) : 0;
        rects.push_back(rect);
    }
    _handle = detail::NavMeshWorld::Add(std::move(rects));
}

void NavMeshSurface::RemoveData() {
    // 0 stands for no bake, which makes a second call harmless.
    if (_handle != 0) {
        detail::NavMeshWorld::Remove(_handle);
        _handle = 0;
    }
}

void NavMeshSurface::OnEnable() {
    BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    RemoveData();
}

}  // namespace Engine
