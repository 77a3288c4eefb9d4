#pragma once

#include "foundation/events_and_popups/AbstractPopup.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/kit/core/CachedSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace QuorVella {

class SceneSystem;

// Asks the player to confirm a centre's prestige. Confirming hands the centre and the prestige
// level to reach to the scene system, which reloads the centre around the reset.
class PrestigeConfirmPopup final : public Scripts::Core::UI::AbstractPopup, public Engine::IUIEventReceiver {
    ENGINE_COMPONENT("PrestigeConfirmPopup")

public:
    static constexpr const char* Id = "PrestigeConfirmPopup";

    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return Id; }

    PrestigeConfirmPopup& Init(std::string mapId, int32_t prestigeLevel);
    // Starts the prestige map change once; nothing when no centre was given.
    void Confirm();

    // Scene bindings: "Confirm", "Hide".
    void OnUIEvent(std::string_view method, std::string_view argument) override;

    const std::string& SelectedMapId() const { return _selectedMapId; }
    int32_t            TargetPrestigeLevel() const { return _prestigeLevel; }

private:
    MetaKit::CachedSystem<SceneSystem> _sceneSystem;
    std::string                        _selectedMapId;
    int32_t                            _prestigeLevel = 0;  // the level to reach
};

}  // namespace QuorVella
