/*
 * Connects scene buttons to the shop: Awake adds a click listener for each bound button, and a
 * click runs Open, which plays the shop's button sound before asking it to show. Each category is
 * copied at Awake, while the shop reference is read again at every click.
 */
#include "shop/StoreOpener.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "shop/Store.h"

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(StoreOpener);

void StoreOpener::Binding::Reflect(Engine::Fields& fields) {
    fields.Field("button", button);
    fields.Field("category", category);
}

void StoreOpener::Reflect(Engine::Fields& fields) {
    fields.Field("store", store);
    fields.Field("buttons", buttons);
}

void StoreOpener::Awake() {
    if (store.Get() == nullptr) {
        Engine::Debug::LogWarning(
            fmt::format("StoreOpener on {} has no shop: its buttons open nothing.", gameObject()->name()));
        // No listener has been added yet, so a shop assigned after Awake does not bring these
        // buttons to life.
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        Engine::Button* const button = buttons[i].button.Get();
        if (button == nullptr) {
            Engine::Debug::LogWarning(
                fmt::format("StoreOpener on {}: binding {} has no button.", gameObject()->name(), i));
            continue;
        }
        const std::string category = buttons[i].category;
        // Captures a Ref instead of a raw this, so a click that outlives the opener finds null and
        // does nothing.
        button->onClick().AddListener([self = Engine::Ref<StoreOpener>(this), category] {
            if (StoreOpener* const opener = self.Get()) {
                opener->Open(category);
            }
        });
    }
}

void StoreOpener::Open(const std::string& category) {
    Store* const shop = store.Get();
    if (shop == nullptr) {
        return;
    }
    shop->ButtonSoundPlay();
    if (category.empty()) {
        shop->TriggerShow();
    } else {
        shop->SetTargetCategoryAndShowShop(category);
    }
}

}  // namespace QuorVella::Scripts::Core::UI
