/*
 * Builds a JSON snapshot of the HUD from the live scene, looking its components up anew on each
 * call and keeping no state between calls.
 */
#include "shop/hud/HudReport.h"

#include "platform/engine/GameObject.h"
#include "shop/hud/ResourceUIUpdate.h"
#include "shop/hud/Resources.h"
#include "shop/hud/ShopButton.h"

#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

nlohmann::json Shown(const Engine::Ref<ResourceUIUpdate>& counter) {
    const ResourceUIUpdate* const live = counter.Get();
    // Checks the whole hierarchy, so a counter that is active itself but sits under a hidden
    // parent also reports null. A visible counter without a label gives an empty string instead.
    if (live == nullptr || !live->gameObject()->activeInHierarchy()) {
        return nullptr;
    }
    return live->Text();
}

}  // namespace

nlohmann::json HudReportFields() {
    nlohmann::json hud = nullptr;
    if (const UI::Resources* const bar = Engine::FindObjectOfType<UI::Resources>(true)) {
        hud = {
            {"cash", Shown(bar->cashResource)},
            {"gems", Shown(bar->gemResource)},
            {"player_coins", Shown(bar->playerCoinResource)},
            {"energy_cells", Shown(bar->energyCellResource)},
        };
    }
    const ShopButton* const button = Engine::FindObjectOfType<ShopButton>(true);
    // A missing shop button and a hidden one both report false.
    return {
        {"hud", hud},
        {"shop_button", button != nullptr && button->gameObject()->activeInHierarchy()},
    };
}

}  // namespace QuorVella
