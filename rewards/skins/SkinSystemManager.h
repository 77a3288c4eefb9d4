#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/kit/core/CachedSystem.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {
class Fields;
class GameObject;
}  // namespace Engine

namespace QuorVella {
class EventManager;
class SaveSystem;
}  // namespace QuorVella

namespace Quorvella::SkinSystem {
class PlayerSkinProperties;
class SkinUI;
}  // namespace Quorvella::SkinSystem

class SkinAndAbilityUIController;

namespace SkinSystem {

// The skins of a map scene: when "SkinsConfig" is enabled it indexes the skin assets by skin id,
// has the skins panel initialise once the inventory is ready, dresses the player in the saved skin
// ("SetNewSkin"), and re-dresses him whenever a cell selects a skin ("OnSkinSelected"). The player
// controller applies the skin.
//
// It also keeps the skins the player wins on the gamer road or from the daily reward until their
// grant has gone through (PendingSkinGrants): a grant that fails, or a reward no cell takes, is
// granted again when the panel next starts.
//
// A skin id without an asset, worn or selected, is logged and the current look kept; of two assets
// with one id the first is kept and the second logged.
class SkinSystemManager final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("SkinSystemManager")

public:
    static constexpr const char* DefaultSkin = "default_character";
    static constexpr const char* SelectedSkinKey = "SelectedSkin";
    static constexpr const char* SkinsConfigKey = "SkinsConfig";
    static constexpr const char* SetNewSkinEvent = "SetNewSkin";
    static constexpr const char* OnSkinSelectedEvent = "OnSkinSelected";
    static constexpr const char* GamerRoadRewardEvent = "GamerRoadReward";
    static constexpr const char* DailyRewardSkinClaimEvent = "DailyRewardSkinClaim";

    ~SkinSystemManager() override;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The saved skin id; a missing key is written "default_character" at once and that returned.
    std::string SelectedSkin();
    // The start-up flow over the remote record "SkinsConfig"; runs once.
    void Initialize();
    // The start-up flow over the given record (none: skins off); runs once.
    void Initialize(const std::optional<QuorVella::RCData<QuorVella::SkinsConfig>>& config);
    bool IsInitalized() const { return _isInitalized; }
    // Raises "SetNewSkin" with the skin's asset; false (logged, nothing raised) without one.
    bool SetPlayerSkin(const std::string& skinName);
    // The asset of the skin id, or none.
    std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>
         GetSkinPropertie(const std::string& skinId) const;
    void SetSkins();

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    Engine::Ref<Engine::GameObject>                                           mainButton;  // no code reads it
    Engine::Ref<Quorvella::SkinSystem::SkinUI>                                skinUI;
    Engine::Ref<::SkinAndAbilityUIController>                                 skinAndAbilityUIController;
    std::vector<std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>> playerSkinProperties;

private:
    // Keeps a won skin the player does not own yet until its grant goes through.
    void KeepWonSkin(const std::string& skinId);
    void ListenForWonSkins();
    void StopListening();

    // Skin id to look, filled once; looked up by id only.
    std::unordered_map<std::string, std::shared_ptr<Quorvella::SkinSystem::PlayerSkinProperties>>
                                                 playerSkinDict;
    MetaKit::CachedSystem<QuorVella::SaveSystem> _saveSystem;
    QuorVella::EventManager* _selectionBus = nullptr;  // "OnSkinSelected" registered on it
    QuorVella::EventManager* _rewardBus = nullptr;     // the won-skin events registered on it
    bool                     _isInitalized = false;
};

}  // namespace SkinSystem
