#pragma once

#include "shop/PopupOffers.h"

#include <string_view>

namespace QuorVella::Scripts::Core::UI {

// The starter pack the offer manager offers: a bundle popup (its item set in the scene). Besides
// the bundle popup's bindings it takes "TriggerShow", so that the HUD's starter-pack button can
// queue it.
class SuperStarterPack final : public PopupOffers {
    ENGINE_COMPONENT("SuperStarterPack")

public:
    void OnUIEvent(std::string_view method, std::string_view argument) override;
};

}  // namespace QuorVella::Scripts::Core::UI
