#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweener.h"
#include "rewards/gamer_road/LevelManager.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {
class Fields;
class Image;
class Sprite;
class TextLabel;
}  // namespace Engine

namespace QuorVella {

class GamerRoad;
class SaveSystem;
class SavedData;

// The gamer road's level: devices and zones earn stars ("GainGamerRoadLevelExp"), one star icon
// flies to the HUD's gamer-road point per star, and each star counts as it lands, levelling up
// against the thresholds. The level and the running star total live in the player's document
// ("GamerRoadLevel", "GamerRoadCoinCount"), so they carry across maps and restarts; after the
// last launch of an award the backend save is requested. Each level-up switches the warning sign
// on and is reported to the achievement bridge.
//
// When it is created it also builds the gamer road popup (gamerRoad) and sets the warning sign
// from it; without a popup the level bar works alone.
//
// Stars that are still waiting or flying when the component goes (the map is left) are added to
// the saved total then; the next creation levels up with them.
class GamerRoadLevelManager final : public LevelManager, public IEventListener {
    ENGINE_COMPONENT("GamerRoadLevelManager")

public:
    static constexpr const char* GainGamerRoadLevelExpEvent = "GainGamerRoadLevelExp";
    static constexpr const char* GamerRoadLevelKey = "GamerRoadLevel";
    static constexpr const char* GamerRoadCoinCountKey = "GamerRoadCoinCount";
    static constexpr int64_t     LaunchDelayMs = 400;
    static constexpr int64_t     StarGapMs = 50;
    static constexpr float       ButtonFillSeconds = 0.25f;

    // The payload of "GainGamerRoadLevelExp": stars earned, and where (the icons start from the
    // template's own place, so the position is not used here). The event carries a
    // std::shared_ptr<GamerRoadExp>.
    class GamerRoadExp {
    public:
        GamerRoadExp(int32_t amount, const glm::vec3& position)
            : GamerRoadTokenAmount(amount), GamerRoadTokenPos(position) {}

        int32_t   GamerRoadTokenAmount = 0;
        glm::vec3 GamerRoadTokenPos{0};
    };

    GamerRoadLevelManager();
    ~GamerRoadLevelManager() override;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // The saved 0-based level and star total (a missing key is written as 0).
    int32_t Level() const override;
    void    set_Level(int32_t value) override;
    int32_t CurrentLevelToken() const override { return GamerCoinCount(); }
    int32_t GamerCoinCount() const;
    void    set_GamerCoinCount(int32_t value);

    void LevelUp() override;
    void UpdateUI() override;

    Engine::Task<void> IncreaseStar(std::shared_ptr<GamerRoadExp> exp);

    // What devices and zone openers call: raises "GainGamerRoadLevelExp" with the stars and their
    // position, only while the HUD's gamer road button is active.
    static void RaiseGainExp(int32_t amount, const glm::vec3& position);

    // The popup's set-up and build, then the warning sign from it (creation steps 3 and 4).
    Engine::Task<void> InitializeGamerRoad();

    Engine::Ref<GamerRoad>          gamerRoad;  // the pass popup, may be absent
    std::shared_ptr<Engine::Sprite> gamerRoadTokenSprite;
    Engine::Ref<Engine::Image>      gamerRoadFilledButton;
    Engine::Ref<Engine::TextLabel>  gamerRoadButtonLevelText;

    // Stars earned but not landed yet.
    int32_t PendingStars() const { return _pendingStars; }

protected:
    void Create() override;

private:
    SavedData* PlayerData() const;
    void       OnStarArrived();
    // Launches one star icon; false when the scene lacks what a flight needs.
    bool LaunchStar();

    std::weak_ptr<SaveSystem> _saveSystem;
    Tweening::Tweener         _fillTween;
    int32_t                   _pendingStars = 0;
    bool                      _isListening = false;
    bool                      _missingFlightLogged = false;
};

}  // namespace QuorVella
