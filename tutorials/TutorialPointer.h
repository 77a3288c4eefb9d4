#pragma once

#include "centre/interfaces/IDestroyable.h"
#include "platform/engine/Ref.h"

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace Quorvella::Managers {

// The one 3-D pointer the gameplay tutorials share. It holds the pointer object weakly and
// tolerates its destruction: every operation on a destroyed (or never given) object does nothing.
// The elements hang and show the object themselves; the tutorial system only hides and destroys
// it.
class TutorialPointer final : public Interfaces::IDestroyable {
public:
    explicit TutorialPointer(Engine::GameObject* pointerObject);

    void Show();
    void Hide();
    // Destroys the object when alive and forgets it; later calls do nothing.
    void Destroy() override;
    void UpdatePosition(const glm::vec3& position);
    bool IsActiveSelf() const;
    // The object, or nullptr once it is destroyed.
    Engine::GameObject* GetPointerObject() const { return _pointer.Get(); }

private:
    Engine::Ref<Engine::GameObject> _pointer;
};

}  // namespace Quorvella::Managers
