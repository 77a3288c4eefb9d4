/*
 * Builds a column of cards from an ordered list of ability steps, lights those already reached and
 * runs the purchase of the next one. Progress lives in the save document as a count of reached
 * steps, and that count doubles as the index of the next step and of its card. Initialize fills
 * the steps, then the cards, then derives the next card, texts, button and alert from the count. A
 * click checks the coins and starts Upgrade, which takes payment, applies the step, raises the
 * count and derives the same things again. Coin changes refresh only the coin text and the alert.
 */
#include "rewards/abilities/AbilityUIController.h"

#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "progression/CenterLevelManager.h"
#include "progression/DayNightCycle.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/abilities/AbilityTextHandler.h"
#include "rewards/abilities/AbilityUI.h"
#include "rewards/abilities/AbilityUpgradeButton.h"
#include "rewards/abilities/CoinTrade.h"
#include "rewards/abilities/PlayerAbilityData.h"
#include "rewards/abilities/PlayerAbilityManager.h"
#include "rewards/abilities/PlayerAbilityRewardAnimation.h"
#include "rewards/abilities/PlayerAbilityUIAnimation.h"
#include "rewards/achievements/AchievementManager.h"
#include "rewards/achievements/AchievementProgressionType.h"
#include "rewards/collections/SkinAndAbilityAlertHandler.h"
#include "rewards/collections/SkinAndAbilityUIController.h"
#include "services/CustomGameAnalyticsSystem.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace PlayerAbilitySystem {

ENGINE_REGISTER_COMPONENT(AbilityUIController);

namespace {

using QuorVella::CurrencyManager;

// With no wallet only a step costing 0 or less counts as payable. This agrees with Upgrade, which
// asks the wallet for coins only from a cost of 1 upwards, so a free step can be bought without
// one.
bool HasEnoughPlayerCoin(int32_t cost) {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    return wallet != nullptr ? wallet->HasEnoughPlayerCoin(cost, false) : cost <= 0;
}

}  // namespace

AbilityUIController::AbilityUIController() = default;

AbilityUIController::~AbilityUIController() = default;

void AbilityUIController::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("skinAndAbilityUIController", skinAndAbilityUIController);
    fields.Field("playerAbilityDatas", playerAbilityDatas);
    fields.Field("UIParent", UIParent);
    fields.Field("smallAbilityUIRef", smallAbilityUIRef);
    fields.Field("bigAbilityUIRef", bigAbilityUIRef);
    fields.Field("abilityManager", abilityManager);
    fields.Field("abilityUIAnimation", abilityUIAnimation);
    fields.Field("rewardAnimation", rewardAnimation);
    fields.Field("coinTrader", coinTrader);
    fields.Field("textHandler", textHandler);
    fields.Field("upgradeButton", upgradeButton);
    fields.Field("alertHandler", alertHandler);
    fields.Field("alertObjects", alertObjects);
}

void AbilityUIController::OnDestroy() {
    // The wallet outlives the map: no coin change may reach a panel that is gone.
    _coinChange.Disconnect();
    AbstractPopup::OnDestroy();
}

// Routes a bound UI event by its method name. The argument is ignored, and an unknown name is only
// logged, so a wrong binding in the scene shows up as a warning and a button that does nothing.
void AbilityUIController::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "OnUpgradeClick") {
        OnUpgradeClick();
    } else {
        Engine::Debug::LogWarning(
            fmt::format("AbilityUIController on {} has no method '{}' to bind: use OnUpgradeClick.",
                        gameObject()->name(), method));
    }
}

// ---- showing ----

void AbilityUIController::Show() {
    AbstractPopup::Show();
    UpdateTexts();
    if (PlayerAbilityUIAnimation* const animation = abilityUIAnimation.Get()) {
        animation->OnShow();
    }
    HideCoinTrade();
}

void AbilityUIController::Hide() {
    AbstractPopup::Hide();
    HideCoinTrade();
}

void AbilityUIController::HideCoinTrade() {
    // Only an open one: hiding a closed popup would announce a hide that did not happen.
    if (::CoinTrade* const trade = coinTrader.Get(); trade != nullptr && trade->gameObject()->activeSelf()) {
        trade->Hide();
    }
}

// Completes without doing any work: the texts, button and alert are updated at the points where
// the level or the coins change, not through a refresh.
Engine::Task<void> AbilityUIController::RefreshAsync() {
    co_return;
}

// ---- initialisation ----

Engine::Task<void> AbilityUIController::Initialize() {
    // A missing coordinator is treated like a missing config system: both leave this pointer null
    // and end in the exception below.
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    const std::shared_ptr<QuorVella::RemoteConfigSystem> remote =
        coordinator != nullptr ? coordinator->GetSystem<QuorVella::RemoteConfigSystem>() : nullptr;
    if (remote == nullptr) {
        throw Engine::InvalidOperationException(
            "AbilityUIController found no RemoteConfigSystem to read \"PlayerAbilityConfig\" from.");
    }
    std::optional<QuorVella::RCData<QuorVella::PlayerAbilityConfig>> record =
        remote->GetData<QuorVella::PlayerAbilityConfig>(ConfigKey);
    if (!record.has_value()) {
        throw Engine::InvalidOperationException(
            "The remote record \"PlayerAbilityConfig\" is missing; the ability panel has no path.");
    }
    // The steps are moved out of the local record, which is not read again. From here the overload
    // that takes a list does all the building.
    Engine::Task<void> build = Initialize(std::move(record->data.playerAbilityLevels));
    co_await build;
}

Engine::Task<void> AbilityUIController::Initialize(std::vector<QuorVella::PlayerAbilityLevel> levels) {
    if (_isInitialized) {
        co_return;  // the cards are built once per scene
    }
    // Set before the first co_await, so a second call that arrives while the cards are still being
    // built returns at once instead of adding a second column. The flag therefore means that
    // building has started, not that it has finished.
    _isInitialized = true;
    for (const std::shared_ptr<PlayerAbilityData>& data : playerAbilityDatas) {
        if (data == nullptr) {
            continue;
        }
        // try_emplace leaves an existing entry alone, so with two data objects of the same type
        // the earlier one in the list stays and the later one only causes the warning.
        if (!_abilityDatas.try_emplace(data->AbilityType, data).second) {
            Engine::Debug::LogWarning(fmt::format(
                "AbilityUIController has two display data for ability type {0}; the first is used.",
                static_cast<int32_t>(data->AbilityType)));
        }
    }
    // Must be in place before anything asks for AbilityLevel, which clamps the saved value to the
    // size of this list: with an empty list each saved level would read as 0.
    _levels = std::move(levels);
    Engine::Task<void> cards = CreateUIParts();
    co_await Engine::Owned(this, cards);
    // These calls need the finished column: SetLastUI and ActivateOnStart index into the cards,
    // which exist only once CreateUIParts has completed.
    SetLastUI();
    ActivateOnStart();
    UpdateTexts();
    UpdateButton();
    // With the path complete there is nothing left to pay for, so the alert goes off and the
    // wallet is never subscribed to.
    const std::optional<QuorVella::PlayerAbilityLevel> next = _activeLevel();
    if (!next.has_value()) {
        SetAlert(false);
        co_return;
    }
    SetAlert(HasEnoughPlayerCoin(next->cost));
    if (CurrencyManager* const wallet = CurrencyManager::Instance()) {
        // The handler captures this, so the connection is held in a scoped member, which OnDestroy
        // and the purchase of the last step disconnect.
        _coinChange = wallet->OnPlayerCoinAmountChange.SubscribeScoped(
            [this](int amount) { OnPlayerCoinChange(amount); });
    } else {
        Engine::Debug::LogWarning(
            "AbilityUIController found no wallet; its alert does not follow the coins.");
    }
}

// Adds one card per step, in path order, so that the card at index i stands for the step at index
// i. SetLastUI, ActivateOnStart and Upgrade rely on this match, which is why a step without
// display data still gets its card.
Engine::Task<void> AbilityUIController::CreateUIParts() {
    Engine::Transform* const parent = UIParent.Get();
    const AbilityUI* const   small = smallAbilityUIRef.Get();
    const AbilityUI* const   big = bigAbilityUIRef.Get();
    if (parent == nullptr || small == nullptr || big == nullptr) {
        throw Engine::MissingReferenceException(
            "AbilityUIController needs its column (UIParent) and both card templates (smallAbilityUIRef, "
            "bigAbilityUIRef).");
    }
    for (size_t i = 0; i < _levels.size(); ++i) {
        // A copy, so the step stays valid across the co_await below, whatever happens to the list
        // meanwhile.
        const QuorVella::PlayerAbilityLevel step = _levels[i];
        const AbilityUI* const              template_ =
            step.type == QuorVella::PlayerAbilityType::DeviceDurability ? small : big;
        AbilityUI* const card = Engine::Instantiate(template_, parent, false);
        card->gameObject()->set_name(fmt::format("Ability{0}", i + 1));
        card->gameObject()->SetActive(true);
        _abilityUIs.emplace_back(card);
        std::shared_ptr<PlayerAbilityData> data;
        if (const auto found = _abilityDatas.find(step.type); found != _abilityDatas.end()) {
            data = found->second;
        } else {
            Engine::Debug::LogError(fmt::format(
                "AbilityUIController has no display data for ability type {0}; step {1} shows without it.",
                static_cast<int32_t>(step.type), i + 1));
        }
        // The last argument is the player level of the card. Level 1 is the start without any
        // step, so the first card (i = 0) shows 2 and the fifth (i = 4) shows 6. UpdateTexts uses
        // the same offset.
        Engine::Task<void> initialise =
            card->Initalize(std::move(data), step, FindAbilityLevel(static_cast<int32_t>(i), step, _levels),
                            static_cast<int32_t>(i) + 2);
        co_await Engine::Owned(this, initialise);
        if (i + 1 == _levels.size()) {
            card->DecreaseLine();
        }
    }
}

// Counts earlier steps of the same type and adds 1. For types A, B, A, A the element at index 3
// has two A steps before it, so it gets 3, while B at index 1 gets 1. The element itself is not
// counted.
int32_t
AbilityUIController::FindAbilityLevel(int32_t elementNumber, const QuorVella::PlayerAbilityLevel& data,
                                      const std::vector<QuorVella::PlayerAbilityLevel>& abilityLevels) {
    // Holds the range inside the list: a negative index counts nothing and gives 1, and an index
    // past the end counts the whole list.
    const size_t end = std::min(static_cast<size_t>(std::max(elementNumber, 0)), abilityLevels.size());
    const auto   same =
        std::count_if(abilityLevels.begin(), abilityLevels.begin() + static_cast<std::ptrdiff_t>(end),
                      [&data](const QuorVella::PlayerAbilityLevel& step) { return step.type == data.type; });
    return 1 + static_cast<int32_t>(same);
}

// The count of reached steps is the index of the first one not reached. With 3 of 5 reached this
// is the card at index 3, the fourth; with 5 of 5 the reference becomes empty, which Upgrade reads
// as the end of the path.
void AbilityUIController::SetLastUI() {
    const size_t reached = static_cast<size_t>(AbilityLevel());
    _lastUI = reached < _abilityUIs.size() ? _abilityUIs[reached] : Engine::Ref<AbilityUI>();
}

// Uses the immediate Activate rather than ActivateAsync, so steps bought in earlier sessions
// appear lit without playing their effect again.
void AbilityUIController::ActivateOnStart() {
    const size_t reached = std::min(static_cast<size_t>(AbilityLevel()), _abilityUIs.size());
    for (size_t i = 0; i < reached; ++i) {
        if (AbilityUI* const card = _abilityUIs[i].Get()) {
            card->Activate();
        }
    }
}

void AbilityUIController::UpdateTexts() {
    if (AbilityTextHandler* const texts = textHandler.Get()) {
        // The level passed is that of the next card: with 3 steps reached it is 5, the number the
        // card at index 3 was given in CreateUIParts.
        texts->UpdateTexts(_activeLevel(), AbilityLevel() + 2);
    }
}

// Acts only when no step is left; otherwise the button keeps the state it has. Nothing here leads
// back out of the maximum state.
void AbilityUIController::UpdateButton() {
    if (_activeLevel().has_value()) {
        return;
    }
    if (AbilityUpgradeButton* const button = upgradeButton.Get()) {
        button->SetMax();
    }
}

// ---- the saved level ----

int32_t AbilityUIController::AbilityLevel() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    QuorVella::SavedData* const                  document = saves != nullptr ? saves->PlayerData() : nullptr;
    if (document == nullptr) {
        return 0;
    }
    // Held to the path, as the manager holds it (which warns about a value outside it).
    const int32_t saved = document->GetInt(PlayerAbilityLevelKey, 0);
    // On a path of 10 steps a saved 12 reads as 10 and a saved -1 as 0. The result may equal the
    // size of the path, so callers must check it before using it as an index. The saved value
    // itself is not rewritten.
    return std::clamp(saved, 0, static_cast<int32_t>(_levels.size()));
}

// Reads the saved level afresh on each call, so the answer moves to the following step as soon as
// SetPlayerAbilityLevel has written. Code that still needs the step being bought must keep its own
// copy.
std::optional<QuorVella::PlayerAbilityLevel> AbilityUIController::_activeLevel() {
    const size_t reached = static_cast<size_t>(AbilityLevel());
    return reached < _levels.size() ? std::optional(_levels[reached]) : std::nullopt;
}

void AbilityUIController::SetPlayerAbilityLevel(int32_t value) {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.Get();
    if (QuorVella::SavedData* const document = saves != nullptr ? saves->PlayerData() : nullptr) {
        document->SetData(PlayerAbilityLevelKey, QuorVella::SaveValue(value));
    } else {
        Engine::Debug::LogError(
            "AbilityUIController found no player document; the bought step is not saved.");
    }
}

// ---- the alert ----

void AbilityUIController::SetAlert(bool state) {
    // Stored before the handler is called, so a handler that reads HasAlert while recomputing sees
    // the new state.
    _hasAlert = state;
    for (const Engine::Ref<Engine::GameObject>& badge : alertObjects) {
        if (Engine::GameObject* const object = badge.Get()) {
            object->SetActive(state);
        }
    }
    if (::SkinAndAbilityAlertHandler* const handler = alertHandler.Get()) {
        handler->CheckAlerts();
    }
}

void AbilityUIController::OnPlayerCoinChange(int /*amount*/) {
    // The amount passed in is ignored; the wallet is asked again against the cost of the next
    // step.
    const std::optional<QuorVella::PlayerAbilityLevel> next = _activeLevel();
    if (AbilityTextHandler* const texts = textHandler.Get()) {
        texts->UpdateCoinText(next);
    }
    if (next.has_value()) {
        SetAlert(HasEnoughPlayerCoin(next->cost));
    }
}

// ---- buying ----

void AbilityUIController::OnUpgradeClick() {
    ButtonSoundPlay();
    const std::optional<QuorVella::PlayerAbilityLevel> next = _activeLevel();
    if (_isUpgrading || !next.has_value() || !_isInitialized) {
        return;  // one purchase at a time; nothing is left to buy
    }
    if (!HasEnoughPlayerCoin(next->cost)) {
        ::CoinTrade* const trade = coinTrader.Get();
        if (trade == nullptr) {
            Engine::Debug::LogWarning("AbilityUIController has no coin trade to offer the missing coins.");
            return;
        }
        const CurrencyManager* const wallet = CurrencyManager::Instance();
        // The trade is told only the shortfall: a step costing 500 with 320 coins in the wallet
        // asks for 180. Without a wallet the full cost is asked for.
        trade->SetVariables(next->cost - (wallet != nullptr ? wallet->GetPlayerCoinAmount() : 0));
        trade->Show();
        return;
    }
    const int32_t levelBefore = AbilityLevel();  // the flow raises it only later
    Upgrade().Forget();
    if (const std::shared_ptr<::CustomGameAnalyticsSystem> analytics = ::CustomGameAnalyticsSystem::Find()) {
        analytics->PlayerAbilityClaim(levelBefore, QuorVella::CenterLevelManager::CenterLevel,
                                      ::CustomGameAnalyticsSystem::CurrentMapId(),
                                      QuorVella::DayNightCycle::DayCounter);
    }
}

// Expects a step to be left, which OnUpgradeClick checks first, because the optional step is
// dereferenced without another test.
Engine::Task<void> AbilityUIController::Upgrade() {
    _isUpgrading = true;
    if (AbilityUpgradeButton* const button = upgradeButton.Get()) {
        button->SetLoadingImage(true);
    }
    // The card and its step are kept here because the level rises halfway through, after which
    // _lastUI and _activeLevel point to the next step. The card is held as a reference and looked
    // up again after each wait, since it may be gone by then.
    const Engine::Ref<AbilityUI>                       bought = _lastUI;
    const std::optional<QuorVella::PlayerAbilityLevel> step = _activeLevel();
    try {
        if (AbilityUI* const card = bought.Get(); card != nullptr && abilityUIAnimation.Get() != nullptr) {
            Engine::Task<void> scroll = abilityUIAnimation.Get()->ScrollingTheTargetAsync(
                card->gameObject()->GetComponent<Engine::RectTransform>(), ScrollSeconds);
            co_await Engine::Owned(this, scroll);
        }
        // Payment comes after the scroll, so the check made at the click may be out of date and
        // the result of ConsumePlayerCoin decides. A cost of 0 skips the wallet altogether.
        if (step->cost >= 1) {
            CurrencyManager* const wallet = CurrencyManager::Instance();
            if (wallet == nullptr || !wallet->ConsumePlayerCoin(step->cost)) {
                Engine::Debug::LogWarning(fmt::format("AbilityUIController: the wallet did not take the {0} "
                                                      "player coins of the next ability step; "
                                                      "nothing is bought.",
                                                      step->cost));
                // This return bypasses the EndUpgrade at the bottom, so the button has to be
                // released here.
                EndUpgrade();
                co_return;
            }
        }
        if (AbilityUI* const card = bought.Get()) {
            Engine::Task<void> lit = card->ActivateAsync();
            co_await Engine::Owned(this, lit);
        }
        if (PlayerAbilityManager* const manager = abilityManager.Get()) {
            manager->SetStat(*step);
            manager->SetUsersStat();
        } else {
            Engine::Debug::LogError(
                "AbilityUIController has no PlayerAbilityManager; the bought step changes no stat.");
        }
        if (Managers::AchievementManager* const bridge = Managers::AchievementManager::Instance()) {
            bridge->NotifyAchievementProgression(AchievementProgressionType::PlayerAbilityLevel, 1);
        }
        // Going from 3 to 4 makes index 4 the next step, so SetLastUI and the alert must come
        // after this write to see the new position.
        SetPlayerAbilityLevel(AbilityLevel() + 1);
        ++AbilityRunRecord::Current().abilityUpgrades;
        SetLastUI();
        if (AbilityUI* const next = _lastUI.Get()) {
            const std::optional<QuorVella::PlayerAbilityLevel> nextStep = _activeLevel();
            SetAlert(nextStep.has_value() && HasEnoughPlayerCoin(nextStep->cost));
            if (PlayerAbilityUIAnimation* const animation = abilityUIAnimation.Get()) {
                Engine::Task<void> scroll = animation->ScrollingTheTargetAsync(
                    next->gameObject()->GetComponent<Engine::RectTransform>(), ScrollSeconds);
                co_await Engine::Owned(this, scroll);
            }
        } else {
            _coinChange.Disconnect();
            SetAlert(false);
        }
        if (const AbilityUI* const card = bought.Get(); card != nullptr && card->HasRewardAnimation()) {
            if (PlayerAbilityRewardAnimation* const reward = rewardAnimation.Get()) {
                const auto data = _abilityDatas.find(step->type);
                reward->Initalize(*step, data != _abilityDatas.end() ? data->second : nullptr);
            }
            SetAlert(false);
        }
    } catch (const Engine::OperationCanceledException&) {
        // EndUpgrade is left out here, as it would touch texts and a button that are being torn
        // down. Other exceptions do release the button before they travel on.
        throw;  // the panel is going with its scene
    } catch (...) {
        EndUpgrade();
        throw;
    }
    EndUpgrade();
}

void AbilityUIController::EndUpgrade() {
    _isUpgrading = false;
    UpdateTexts();
    if (AbilityUpgradeButton* const button = upgradeButton.Get()) {
        button->SetLoadingImage(false);
    }
    // Must follow SetLoadingImage(false), which makes the button clickable again. On a finished
    // path SetMax then disables it; in the reverse order the button would stay clickable with
    // nothing to buy.
    UpdateButton();
}

}  // namespace PlayerAbilitySystem
