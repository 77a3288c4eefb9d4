#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"

#include <cstdint>
#include <string>

namespace QuorVella::Scripts::Core::UI {

// A plain starter-pack popup: the queue shows and hides it, with nothing of its own. The offer
// manager's starter-pack object may carry it in place of a bundle popup.
class StarterPack final : public AbstractPopup {
    ENGINE_COMPONENT("StarterPack")

public:
    static constexpr const char* Id = "StarterPack";

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }
};

}  // namespace QuorVella::Scripts::Core::UI
