#pragma once

#include "platform/engine/ScriptableObject.h"
#include "platform/engine/physics/Bounds.h"

#include <memory>
#include <string>

namespace Engine {

class Fields;

// A model as its name and the box it fills in its own space; nothing is drawn. A data asset
// ({"type": "Mesh", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1]}}) or made in code.
class Mesh final : public ScriptableObject {
    ENGINE_ASSET("Mesh")

public:
    static std::shared_ptr<Mesh> Create(std::string name, const Bounds& bounds = Bounds());
    // A copy named "<name> Instance", as the engine names a mesh it copies for one object.
    static std::shared_ptr<Mesh> Instance(const Mesh& source);

    void Reflect(Fields& fields) override;

    const Bounds& bounds() const { return _bounds; }
    void          set_bounds(const Bounds& value) { _bounds = value; }

private:
    Bounds _bounds;
};

}  // namespace Engine
