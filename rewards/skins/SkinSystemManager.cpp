/*
 * Connects the saved skin choice, the skin assets, the skins panel and the event bus. Start runs
 * the set-up once: it builds the id index first, since every later dressing looks the skin up
 * there, then starts the panel, at once or through the inventory's completion callback. Afterwards
 * OnEvent drives the work, sending a selected skin to SetPlayerSkin and a won one to KeepWonSkin.
 * The selection listener follows enable and disable, while the reward listeners last from set-up
 * to destruction, so each group remembers its own bus.
 */
#include "rewards/skins/SkinSystemManager.h"

#include "foundation/events_and_popups/EventExceptions.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/GamerRoadRewardConfig.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SkinsConfig.h"
#include "foundation/services/InventoryManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "rewards/PlayerSkinProperties.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "rewards/skins/PendingSkinGrants.h"
#include "rewards/skins/SkinUI.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <optional>

#include <fmt/format.h>

namespace SkinSystem {

ENGINE_REGISTER_COMPONENT(SkinSystemManager);

namespace {

using Quorvella::SkinSystem::PlayerSkinProperties;
using Quorvella::Systems::Inventory::InventoryManager;

// Takes the listener off the named events. The stored bus pointer is only compared with the
// current instance until the two match, so a pointer to a freed bus is not dereferenced.
void RemoveFrom(QuorVella::EventManager* bus, std::initializer_list<const char*> events,
                QuorVella::IEventListener* listener) {
    // A bus that has been replaced has been freed, and its listeners with it.
    if (bus == nullptr || bus != QuorVella::EventManager::Instance()) {
        return;
    }
    for (const char* eventType : events) {
        // The try sits inside the loop so that one event the bus does not know leaves the
        // remaining ones still to be removed.
        try {
            bus->RemoveListener(eventType, listener);
        } catch (const QuorVella::NotExistEventException&) {
            // Dropping a listener never fails the caller.
        }
    }
}

}  // namespace

SkinSystemManager::~SkinSystemManager() = default;

void SkinSystemManager::Reflect(Engine::Fields& fields) {
    fields.Field("mainButton", mainButton);
    fields.Field("skinUI", skinUI);
    fields.Field("playerSkinProperties", playerSkinProperties);
    fields.Field("skinAndAbilityUIController", skinAndAbilityUIController);
}

void SkinSystemManager::Awake() {
    (void)_saveSystem.Get();
}

void SkinSystemManager::OnEnable() {
    // A remembered bus means the listener is already registered; adding it again is skipped.
    // OnDisable clears the pointer, so the next enable registers anew.
    if (_selectionBus != nullptr) {
        return;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(OnSkinSelectedEvent, this);
        _selectionBus = bus;
    }
}

void SkinSystemManager::Start() {
    Initialize();
}

void SkinSystemManager::OnDisable() {
    RemoveFrom(_selectionBus, {OnSkinSelectedEvent}, this);
    _selectionBus = nullptr;
}

void SkinSystemManager::OnDestroy() {
    // Harmless after an earlier disable: the selection bus is null by then and RemoveFrom returns
    // at once.
    OnDisable();
    StopListening();
}

std::string SkinSystemManager::SelectedSkin() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    if (document == nullptr) {
        Engine::Debug::LogWarning("SkinSystemManager found no player document; the player wears \"" +
                                  std::string(DefaultSkin) + "\".");
        // With no document there is nowhere to write the default, so it is only returned.
        return DefaultSkin;
    }
    return document->GetString(SelectedSkinKey, DefaultSkin);
}

void SkinSystemManager::Initialize() {
    if (_isInitalized) {
        return;
    }
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    // A missing coordinator, system or record all end as nullopt. The overload below still runs
    // with it and marks the set-up as done, so a record that arrives later is not picked up by
    // another call.
    const std::optional<QuorVella::RCData<QuorVella::SkinsConfig>> config =
        remote != nullptr ? remote->GetData<QuorVella::SkinsConfig>(SkinsConfigKey) : std::nullopt;
    if (remote == nullptr) {
        Engine::Debug::LogWarning("SkinSystemManager found no RemoteConfigSystem; skins stay off.");
    }
    Initialize(config);
}

void SkinSystemManager::Initialize(const std::optional<QuorVella::RCData<QuorVella::SkinsConfig>>& config) {
    if (_isInitalized) {
        return;
    }
    // With an absent or disabled record nothing is indexed and no reward listener is added, so
    // SetPlayerSkin finds no asset for any id.
    if (config.has_value() && config->isEnabled) {
        for (const std::shared_ptr<PlayerSkinProperties>& skin : playerSkinProperties) {
            if (skin == nullptr) {
                continue;
            }
            // emplace leaves an existing entry untouched and reports false, which is how the first
            // of two equal ids wins.
            if (!playerSkinDict.emplace(skin->SkinId, skin).second) {
                Engine::Debug::LogError(
                    fmt::format("SkinSystemManager: two skin assets share the id \"{0}\"; the first is kept.",
                                skin->SkinId));
            }
        }
        // Comes before the panel and inventory checks, so won skins are kept even in a scene where
        // the panel cannot start.
        ListenForWonSkins();

        General::GameManager* const host = General::GameManager::Instance();
        InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
        Quorvella::SkinSystem::SkinUI* const panel = skinUI.Get();
        if (panel == nullptr) {
            Engine::Debug::LogError("SkinSystemManager has no skins panel (skinUI); no skin can be chosen.");
        } else if (inventory == nullptr) {
            Engine::Debug::LogError(
                "SkinSystemManager found no InventoryManager on the scene's host; the skins panel stays "
                "uninitialised.");
        } else if (inventory->IsInitialized()) {
            panel->Initialize(inventory);
        } else {
            // The completion callback is a single slot that may already be taken. The earlier
            // callback is moved into the new one and called first, so its owner still hears of the
            // completion.
            QuorVella::ISceneSystem::InitializeCompleteCallback previous = inventory->OnInitializeComplete();
            const Engine::Ref<Quorvella::SkinSystem::SkinUI>    target(panel);
            inventory->OnInitializeComplete() = [previous = std::move(previous),
                                                 target](QuorVella::ISceneSystem* system) {
                if (previous) {
                    previous(system);
                }
                // The inventory may finish much later, so the panel is looked up again through its
                // Ref instead of through a captured raw pointer.
                if (Quorvella::SkinSystem::SkinUI* const ui = target.Get()) {
                    ui->Initialize(system);
                }
            };
        }
        // Dressing needs only the index and the document, so it does not wait for the inventory.
        // If the panel later finds that the worn skin is not owned, it dresses the player in the
        // default one.
        SetPlayerSkin(SelectedSkin());
        if (::SkinAndAbilityUIController* const host = skinAndAbilityUIController.Get()) {
            host->SetSkinTab(true);
        }
    }
    _isInitalized = true;
}

bool SkinSystemManager::SetPlayerSkin(const std::string& skinName) {
    // True means that the id has an asset; it is returned even if there was no bus to raise the
    // event on.
    const auto found = playerSkinDict.find(skinName);
    if (found == playerSkinDict.end()) {
        Engine::Debug::LogError(fmt::format(
            "SkinSystemManager has no skin asset for \"{0}\"; the player keeps his current look.", skinName));
        return false;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(SetNewSkinEvent, found->second);
    }
    return true;
}

std::shared_ptr<PlayerSkinProperties> SkinSystemManager::GetSkinPropertie(const std::string& skinId) const {
    const auto found = playerSkinDict.find(skinId);
    // Gives null without logging, unlike SetPlayerSkin; the caller decides whether a missing asset
    // matters.
    return found != playerSkinDict.end() ? found->second : nullptr;
}

void SkinSystemManager::SetSkins() {
    SetPlayerSkin(SelectedSkin());
}

void SkinSystemManager::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType == OnSkinSelectedEvent) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing. The
        // payload must be exactly a std::string; a const char* would be ignored with the warning
        // below.
        if (const std::string* const skinId = std::any_cast<std::string>(&eventData)) {
            SetPlayerSkin(*skinId);
            if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics =
                    CustomGameAnalyticsSystem::Find()) {
                analytics->SkinActivate(*skinId);
            }
        } else {
            Engine::Debug::LogWarning("SkinSystemManager: \"OnSkinSelected\" carries no skin id; ignored.");
        }
    } else if (eventType == GamerRoadRewardEvent) {
        const QuorVella::GamerRoadItemData* const reward =
            std::any_cast<QuorVella::GamerRoadItemData>(&eventData);
        // The road hands out other rewards under the same event, so those of another type are
        // passed over silently.
        if (reward != nullptr && reward->rewardType == QuorVella::GamerRoadRewardType::PlayerSkin) {
            KeepWonSkin(reward->rewardName);
        }
    } else if (eventType == DailyRewardSkinClaimEvent) {
        if (const std::string* const skinId = std::any_cast<std::string>(&eventData)) {
            KeepWonSkin(*skinId);
        }
    }
}

void SkinSystemManager::KeepWonSkin(const std::string& skinId) {
    const General::GameManager* const host = General::GameManager::Instance();
    const InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // Only an initialised inventory can rule a skin out. Before that the id is stored unchecked,
    // and the panel's GrantWonSkinsAsync drops it later if it proves unknown or already owned.
    if (skinId.empty() || (inventory != nullptr && inventory->IsInitialized() &&
                           (!inventory->IsItemExist(skinId) || inventory->HasItem(skinId)))) {
        return;  // nothing to keep: no such skin, or the player has it already
    }
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    if (QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        // An expiry of 0 means the skin does not run out: GrantWonSkinsAsync tests the time only
        // for a non-zero expiresAt.
        PendingSkinGrants::Add(*document, skinId, 0);
    }
}

void SkinSystemManager::ListenForWonSkins() {
    // Both reward events are registered together, so one bus pointer stands for the pair and
    // guards against adding them twice.
    if (_rewardBus != nullptr) {
        return;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(GamerRoadRewardEvent, this);
        bus->AddListener(DailyRewardSkinClaimEvent, this);
        _rewardBus = bus;
    }
}

void SkinSystemManager::StopListening() {
    // This list has to match the events added in ListenForWonSkins; one left out would stay
    // registered on the bus after this component is gone.
    RemoveFrom(_rewardBus, {GamerRoadRewardEvent, DailyRewardSkinClaimEvent}, this);
    _rewardBus = nullptr;
}

}  // namespace SkinSystem
