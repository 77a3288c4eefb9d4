#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/TextLabel.h"

#include <string_view>

namespace QuorVella::Utils {

// The scene data a component was given by reference may be missing or destroyed: these leave a
// missing object alone rather than failing the component's step.

// Shows or hides the object, when it is there.
inline void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* const target = object.Get()) {
        target->SetActive(active);
    }
}

// Sets the label's text, when it is there.
inline void SetText(const Engine::Ref<Engine::TextLabel>& label, std::string_view text) {
    if (Engine::TextLabel* const target = label.Get()) {
        target->SetText(text);
    }
}

}  // namespace QuorVella::Utils
