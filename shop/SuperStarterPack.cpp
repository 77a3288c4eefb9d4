/*
 * Handles "TriggerShow" itself, the sound first and then the popup's own TriggerShow, and passes
 * other method names to PopupOffers with their argument.
 */
#include "shop/SuperStarterPack.h"

#include "platform/engine/ComponentFactory.h"

namespace QuorVella::Scripts::Core::UI {

ENGINE_REGISTER_COMPONENT(SuperStarterPack);

void SuperStarterPack::OnUIEvent(std::string_view method, std::string_view argument) {
    if (method == "TriggerShow") {
        ButtonSoundPlay();
        TriggerShow();
    } else {
        PopupOffers::OnUIEvent(method, argument);
    }
}

}  // namespace QuorVella::Scripts::Core::UI
