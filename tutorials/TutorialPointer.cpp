/*
 * Wraps the shared pointer object behind calls that each resolve the weak reference anew and act
 * on that single lookup. No raw pointer is kept between calls, so an object destroyed in the
 * meantime needs no notification here.
 */
#include "tutorials/TutorialPointer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Quorvella::Managers {

TutorialPointer::TutorialPointer(Engine::GameObject* pointerObject) : _pointer(pointerObject) {}

void TutorialPointer::Show() {
    if (Engine::GameObject* const pointer = _pointer.Get()) {
        pointer->SetActive(true);
    }
}

void TutorialPointer::Hide() {
    if (Engine::GameObject* const pointer = _pointer.Get()) {
        pointer->SetActive(false);
    }
}

void TutorialPointer::Destroy() {
    if (Engine::GameObject* const pointer = _pointer.Get()) {
        Engine::Destroy(pointer);
    }
    _pointer.Reset();
}

void TutorialPointer::UpdatePosition(const glm::vec3& position) {
    if (Engine::GameObject* const pointer = _pointer.Get()) {
        pointer->transform()->set_position(position);
    }
}

// A destroyed pointer counts as not shown, so TutorialSystem::ShowTutorial then goes on to the
// element.
bool TutorialPointer::IsActiveSelf() const {
    const Engine::GameObject* const pointer = _pointer.Get();
    return pointer != nullptr && pointer->activeSelf();
}

}  // namespace Quorvella::Managers
