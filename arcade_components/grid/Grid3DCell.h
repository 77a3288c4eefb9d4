#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweener.h"

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::Utils {

class Grid3D;

// One cell of a stacking grid: a small child object of the grid that holds at most one item.
class Grid3DCell final : public Engine::Component {
    ENGINE_COMPONENT("Grid3DCell")

public:
    Engine::GameObject* OccupyingObject() const { return _occupyingObject.Get(); }
    void                set_OccupyingObject(Engine::GameObject* value) { _occupyingObject.Reset(value); }

    // Holds the object: moves it to the cell's world position and makes it a child of the cell,
    // keeping its world position.
    void SetObject(Engine::GameObject* objectToSet);
    // Lets the held object go (a root object again, where it stands); nothing when empty.
    void RemoveObject();

private:
    friend class Grid3D;

    Engine::Ref<Engine::GameObject> _occupyingObject;
    // An item whose insertion animation is still running towards this cell: the grid already
    // counts it as placed, so a pop ends the animation first and the item lands here.
    Engine::Ref<Engine::GameObject> _incoming;
    Tweening::Tweener               _incomingTween;
};

}  // namespace TembuPavro::Utils
