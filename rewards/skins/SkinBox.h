#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/CachedSystem.h"
#include "platform/kit/systems/EconomyStoreItem.h"
#include "platform/kit/systems/InventoryItem.h"
#include "rewards/IAlertable.h"
#include "rewards/IRefreshable.h"
#include "rewards/skins/ISkinQuest.h"
#include "rewards/skins/SkinRarity.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Button;
class Fields;
class GameObject;
class Image;
}  // namespace Engine

namespace QuorVella {
class EventManager;
class SaveSystem;
}  // namespace QuorVella

namespace Quorvella::SkinSystem {

class SkinUI;

// One cell of the skins panel: the skin it names, shown owned, locked or worn with its rarity's
// looks, and a badge while the skin is newly owned. A locked cell carries its skin's unlock path:
// a quest cell runs its quest, a gamer-road or daily-reward cell waits for the reward that names
// its skin; each then grants the skin's item, once (a skin the player owns is not granted again).
//
// Ownership is the kit inventory's alone. A refresh never locks a cell again. The cell drops every
// event registration it made, its quest's too, at the end of the scene (UIManagerOnRelease) and
// when it is destroyed.
class SkinBox final : public Engine::Behaviour,
                      public QuorVella::IEventListener,
                      public ::IRefreshable,
                      public ::IAlertable {
    ENGINE_COMPONENT("SkinBox")

public:
    static constexpr const char* AlertShowedPrefix = "AlertShowed/";
    static constexpr const char* GamerRoadRewardEvent = "GamerRoadReward";
    static constexpr const char* DailyRewardSkinClaimEvent = "DailyRewardSkinClaim";
    static constexpr const char* OnSkinSelectedEvent = "OnSkinSelected";
    static constexpr float       LockedIconAlpha = 0.3f;

    SkinBox();
    ~SkinBox() override;

    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // Binds the cell to its codex item and its record of "SkinsConfig"; a cell without its skin's
    // record stays unbound.
    void Initialize(const MetaKit::InventoryItem& item, SkinUI* skinUI);
    // Binds the cell to its codex item and the given record, as Initialize does once it has found
    // the record; a bound cell drops its registrations and quest first.
    void Bind(const MetaKit::InventoryItem& item, SkinUI* skinUI, const QuorVella::SkinData& data);
    bool IsBound() const { return _data.has_value(); }

    void SetBoxButton();
    void UnlockItem();
    void LockItem();
    void IfHasNoSkin();
    void SetProperties();
    void SetQuestProperties();
    void SetGamerRoadProperties();
    void SetDailyRewardProperties();

    int32_t     GetTargetProgress() const { return _targetProgress; }
    int32_t     GetCurrentProgress() const { return _currentProgress; }
    std::string GetSkinName() const;
    std::string GetQuestDesc() const;

    // Called by the cell's quest when it completes: the grant starts.
    void               CompleteQuest();
    Engine::Task<void> UnlockSkin();
    void               OnGamerRoadOpen();
    void               OnDailyRewardOpen();

    Engine::Task<void> RefreshAsync() override;

    void SetSelectedOnStart();
    void OnBoxClick();
    void OnMainButtonClick();
    void SelectOnClick();
    void SetSelectedFrame(bool state);
    void SetCorners(bool state);

    bool HasAlert() const override { return _hasAlert; }
    void SetHasAlert(bool value) override { _hasAlert = value; }
    void SetAlert(bool state) override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;
    void RemoveEventListeners();

    bool                                            HasSkin() const { return _hasSkin; }
    ::SkinSystem::SkinOpeningType                   OpeningType() const { return _openingType; }
    ::SkinSystem::SkinRarity                        Rarity() const { return _rarity; }
    const std::optional<MetaKit::EconomyStoreItem>& StoreItem() const { return _storeItem; }
    const std::string&                              SkinName() const { return skinName; }
    const std::optional<QuorVella::SkinData>&       SkinData() const { return _data; }
    bool                                            IsUnlocked() const { return _isUnlocked; }
    ::SkinSystem::ISkinQuest*                       Quest() const { return _currentSkinQuest.get(); }
    bool IsListeningForReward() const { return _gamerRoadBus != nullptr || _dailyRewardBus != nullptr; }
    // Stores the worn skin id in the player's document.
    void SetSelectedSkin(const std::string& value);

    std::string                     skinName;
    Engine::Ref<Engine::Image>      backgroundImage;
    Engine::Ref<Engine::Image>      SkinIcon;
    Engine::Ref<Engine::Button>     boxButton;
    Engine::Ref<Engine::GameObject> lockImage;
    Engine::Ref<Engine::GameObject> ticIcon;
    Engine::Ref<Engine::GameObject> corners;
    Engine::Ref<Engine::GameObject> alert;

private:
    Engine::Task<void>                        SetQuestPropertiesAsync();
    Engine::Task<void>                        GrantAndRefreshAsync();
    std::unique_ptr<::SkinSystem::ISkinQuest> CreateQuest();
    // The skin's store item in the kit's store list, by the skin id.
    std::optional<MetaKit::EconomyStoreItem> FindStoreItem() const;
    bool                                     InventoryHasSkin() const;

    Engine::Ref<SkinUI>                          _skinUI;
    ::SkinSystem::SkinRarity                     _rarity = ::SkinSystem::SkinRarity::None;
    std::optional<QuorVella::SkinData>           _data;
    int32_t                                      _currentProgress = 0;
    int32_t                                      _targetProgress = 0;
    std::unique_ptr<::SkinSystem::ISkinQuest>    _currentSkinQuest;
    std::optional<MetaKit::InventoryItem>        _item;
    std::optional<MetaKit::EconomyStoreItem>     _storeItem;
    ::SkinSystem::SkinOpeningType                _openingType = ::SkinSystem::SkinOpeningType::None;
    MetaKit::CachedSystem<QuorVella::SaveSystem> _saveSystem;
    QuorVella::EventManager* _gamerRoadBus = nullptr;    // "GamerRoadReward" registered on it
    QuorVella::EventManager* _dailyRewardBus = nullptr;  // "DailyRewardSkinClaim" registered on it
    bool                     _hasSkin = false;
    bool                     _hasAlert = false;
    bool                     _isUnlocked = false;
    bool                     _isDailyReward = false;
    bool                     _isGranting = false;  // a grant is under way
};

}  // namespace Quorvella::SkinSystem
