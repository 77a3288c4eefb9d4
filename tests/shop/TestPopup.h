#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

namespace ShopTests {

// A popup of no particular kind, whose priority and hide-currency-plus flag a test sets.
class TestPopup final : public QuorVella::Scripts::Core::UI::AbstractPopup {
    ENGINE_COMPONENT("ShopTests.TestPopup")

public:
    int32_t     Priority() const override { return priority; }
    bool        HideCurrencyPlus() const override { return hideCurrencyPlus; }
    std::string PopupId() const override { return gameObject()->name(); }

    // A popup on its own object, hidden, which its Show activates.
    static TestPopup* Create(const std::string& name, int32_t priority, bool hideCurrencyPlus) {
        Engine::GameObject* const object = Engine::GameObject::Create(name);
        auto* const               popup = object->AddComponent<TestPopup>();
        popup->priority = priority;
        popup->hideCurrencyPlus = hideCurrencyPlus;
        popup->popupRoot.Reset(object);
        object->SetActive(false);
        return popup;
    }

    int32_t priority = 0;
    bool    hideCurrencyPlus = false;
};

}  // namespace ShopTests
