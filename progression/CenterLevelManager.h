#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/BaseSystemAbstract.h"
#include "foundation/save_and_scenes/CenterLevelConfig.h"
#include "ledger/maps/mapgrid/MapGridEvent.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
class Slider;
class TextLabel;
class Transform;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroEntity;
class PavroSystem;
}  // namespace TembuPavro::Core

namespace TembuPavro::MapTool {
struct MapGridObject;
}  // namespace TembuPavro::MapTool

namespace QuorVella::Scripts::Core::UI {
class LevelUpPopUp;
}  // namespace QuorVella::Scripts::Core::UI

namespace QuorVella {

class CenterLevelUI;
class SaveSystem;
struct CenterExp;

// The centre level of the loaded map, derived from the map's stars. Purchases award stars
// ("GainCenterLevelExp"); they fly to the HUD star and each arrival fills the level bar. Reaching
// a level's target levels the centre up: the popup plays, "OnCenterLevelUp" tells the centre
// energy, and the level is mirrored into the ledger entity under the object tagged "CenterLevel",
// so that level requirements can test it. The climb stops at the cap of the map's prestige level.
//
// Awarded stars are saved at once ("GainedStar"), before they land, so stars still flying when the
// map is left count at the next start. A second award while stars fly is cut against the stars
// already granted, not only those landed, so overlapping awards lose no star and never pass a cap.
class CenterLevelManager final
    : public BaseSystemAbstract,
      public IEventListener,
      public TembuPavro::MapTool::IMapGridModifierReceiver<TembuPavro::MapTool::MapGridObject&,
                                                           Engine::GameObject*> {
    ENGINE_COMPONENT("CenterLevelManager")

public:
    static constexpr const char*      GainedStarKey = "GainedStar";
    static constexpr const char*      PrestigeLevelKey = "PrestigeLevel";
    static constexpr const char*      CenterLevelExpKey = "CenterLevelExp";
    static constexpr const char*      CenterLevelUpEvent = "OnCenterLevelUp";
    static constexpr const char*      CenterLevelTag = "CenterLevel";
    static constexpr const char*      LevelUpSound = "LevelUpPopUp";
    static constexpr std::string_view AssignEntityMethod = "AssignEntity";

    // The number of level targets reached on the current map: the displayed level minus one, and
    // the index of the active level record. Recomputed at every initialisation.
    static inline int32_t CenterLevel = 0;

    CenterLevelManager();
    ~CenterLevelManager() override;

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void InitializeSystem() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    bool OnMapModifier(std::string_view method, TembuPavro::MapTool::MapGridObject& object,
                       Engine::GameObject* created) override;

    void GainStar(const CenterExp& data);
    bool IsLevelMax() const;
    // The highest displayed level of the map's prestige level, and of the one before it.
    int32_t GetCurrentMaxLevel() const;
    int32_t GetPreviousMaxLevel() const;
    int32_t PrestigeLevel() const { return _prestigeLevel; }
    // Stars landed so far, and stars awarded so far (landed or flying).
    int32_t StarCount() const { return _starCount; }
    int32_t GrantedStars() const { return _grantedStars; }

    // The level index a star total reaches: the first record whose target is above it.
    static int32_t FindLevelFromGainedStar(int32_t gainedStar);
    static bool    IsReachedMaxLevel(int32_t gainedStar);
    // `requiredLevel` shifted by the cap of the previous prestige level of the current map.
    static int32_t GetCalculatedCenterLevelAfterPrestige(int32_t requiredLevel);

    // The map builders' hook: takes the scene entity of the created centre-level object (asset id
    // containing "center_level") as the one the level is mirrored into.
    void AssignEntity(TembuPavro::MapTool::MapGridObject& object, Engine::GameObject* created);

    Engine::Ref<Engine::TextLabel>               levelText;
    Engine::Ref<Engine::TextLabel>               sliderText;
    Engine::Ref<Engine::Slider>                  levelSlider;
    Engine::Ref<Engine::Transform>               centerLevelStarTransform;
    Engine::Ref<Scripts::Core::UI::LevelUpPopUp> levelUpPopup;

private:
    static std::optional<CenterLevelConfig> ReadConfig();
    static int32_t     LevelOf(const std::vector<CenterLevelData>& levels, int32_t stars);
    int32_t            ActiveIndex(int32_t level) const;
    int32_t            ActiveTarget() const;
    int32_t            LastTarget() const;
    int32_t            CapOf(int32_t prestigeLevel) const;
    void               Redraw();
    void               OnStarReach();
    void               IncreaseLevel();
    void               MirrorLevel();
    Engine::Task<void> MirrorLevelAsync(std::string entityId, int32_t level);

    std::vector<CenterLevelData>                         _levelDatas;
    std::vector<int32_t>                                 _maxLevelThresholds;
    Engine::Ref<TembuPavro::Core::PavroEntity>           _entity;
    std::weak_ptr<SaveSystem>                            _saveSystem;
    std::unique_ptr<CenterLevelUI>                       _centerLevelUI;
    MetaKit::CachedSystem<TembuPavro::Core::PavroSystem> _pavroSystem;
    int32_t                                              _starCount = 0;
    int32_t                                              _grantedStars = 0;
    int32_t                                              _prestigeLevel = 0;
    bool                                                 _isListening = false;
};

}  // namespace QuorVella
