/*
 * Presents a revealed reward and pays it out when the player claims it. The reveal event leads to
 * SetRewardPopup, which stores the reward, fills the texts and shows the popup; ClaimButton then
 * hands the stored reward to PayOutAsync, advances the saved spin counts and closes. A cash amount
 * is fixed while the text is made, so the sum paid is the sum shown. The _isOnShow flag joins the
 * two halves: Show sets it, and either Hide or a claim clears it. Payment may still be running
 * after the popup closes, so it works on its own copies.
 */
#include "progression/gacha/GatchaRewardPopup.h"

#include "centre/player/PlayerController.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/animation/Animations.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/InventoryManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/boosters/BoosterManager.h"
#include "rewards/skins/PendingSkinGrants.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>
#include <limits>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GatchaRewardPopup);

namespace {

void PlaySound(const char* name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

}  // namespace

// The keys are values of the total spin count at the time of the reveal, not positions on the
// reward road.
GatchaRewardPopup::GatchaRewardPopup()
    : spinToSkinMap{{2, "bunny"},       {18, "mexican_cactus"}, {42, "cattronaut"},
                    {58, "arcade_boy"}, {82, "cookieman"},      {98, "icecream_boy"}} {}

void GatchaRewardPopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("rewardDescriptionText", rewardDescriptionText);
    fields.Field("rewardDurationText", rewardDurationText);
    fields.Field("glowTransform", glowTransform);
    fields.Field("confettiEffect", confettiEffect);
}

void GatchaRewardPopup::Awake() {
    // From creation to destruction, so a reveal reaches the popup while it is hidden.
    if (EventManager* const bus = EventManager::Instance()) {
        bus->AddListener(SetGatchaRewardPopupEvent, this);
        _isListening = true;
    }
}

void GatchaRewardPopup::Start() {
    // A reveal can arrive between Awake and Start. Show has then already set the flag, and hiding
    // here would swallow that reward.
    if (!_isOnShow) {
        gameObject()->SetActive(false);
    }
}

void GatchaRewardPopup::Show() {
    // Raised before the object is activated, so that a Start running as a result does not hide the
    // popup again.
    _isOnShow = true;
    AbstractPopup::Show();
    gameObject()->SetActive(true);
}

void GatchaRewardPopup::Hide() {
    // Cleared however the popup is closed, so a late tap on the claim button finds nothing to
    // claim.
    _isOnShow = false;
    AbstractPopup::Hide();
}

void GatchaRewardPopup::OnDestroy() {
    // The glow turns endlessly and Hide leaves it running, so it has to be stopped here before its
    // transform goes.
    _glowTween.Kill();
    if (_isListening) {
        if (EventManager* const bus = EventManager::Instance()) {
            bus->RemoveListener(SetGatchaRewardPopupEvent, this);
        }
        _isListening = false;
    }
    AbstractPopup::OnDestroy();
}

void GatchaRewardPopup::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != SetGatchaRewardPopupEvent) {
        return;
    }
    // Another payload type gives null and is ignored. The reward is passed on by value, because
    // the event's data is only borrowed for the call.
    if (const GatchaReward* const reward = std::any_cast<GatchaReward>(&eventData)) {
        SetRewardPopup(*reward);
    }
}

void GatchaRewardPopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "ClaimButton") {
        ClaimButton();
    }
}

// Takes share percent of base and rounds it to whole multiples of CashStep. Base 400 with share 25
// is 100 before rounding. The product is formed in 64 bits, since a large cost times a percentage
// would not fit in 32.
int32_t GatchaRewardPopup::CashRewardAmount(int64_t base, int32_t share) {
    const int64_t cash = base * share / 100;
    int64_t       steps = cash / CashStep;
    const int64_t rest = cash % CashStep;
    // Rounds to the nearest step, and an exact half to the even count: 2.5 steps become 2, 3.5
    // become 4.
    if (rest * 2 > CashStep || (rest * 2 == CashStep && steps % 2 != 0)) {
        ++steps;
    }
    if (steps <= 0) {
        // Nothing to share (no upgrade yet, or a small one): a draw of 2 to 20 steps.
        steps = Engine::Random::Range(2, 21);
    }
    // Capped at the largest multiple of CashStep an int32_t can hold, so the cast cannot overflow
    // and the result remains a whole number of steps.
    return static_cast<int32_t>(std::min<int64_t>(steps * CashStep, INT32_MAX / CashStep * CashStep));
}

// The division drops the remainder, so cash below CashPerIcon shows no icon although it is still
// paid. MaxCashIcons bounds how many are made for a large sum.
int32_t GatchaRewardPopup::CashIconCount(int32_t cash) {
    return std::clamp(cash / CashPerIcon, 0, MaxCashIcons);
}

// A total of 18 gives "mexican_cactus"; 19 is not in the map and gives the default skin, for which
// GrantSkinAsync has nothing to grant.
std::string GatchaRewardPopup::SkinForTotalSpin(int32_t totalSpin) const {
    const auto found = spinToSkinMap.find(totalSpin);
    return found != spinToSkinMap.end() ? found->second : DefaultSkinName;
}

void GatchaRewardPopup::SetRewardPopup(GatchaReward reward) {
    if (reward.gatchaRewardType == GatchaRewardType::GatchaSkin) {
        // Replaces the skin name that came with the reward. It is done before the reward is
        // stored, so the description and the later claim use the same skin; the total is not
        // advanced until the claim.
        reward.skinName = SkinForTotalSpin(Engine::PlayerPrefs::GetInt(TotalSpinKey, 1));
    }
    _currentReward = std::move(reward);
    SetDurationLine(_currentReward.duration);
    const std::string description = Describe(_currentReward);
    if (Engine::TextLabel* const text = rewardDescriptionText.Get()) {
        text->SetText(description);
    }
    // The glow may still be turning from an earlier reward; a second tween on the same transform
    // is not started.
    if (Engine::Transform* const glow = glowTransform.Get(); glow != nullptr && !_glowTween.IsActive()) {
        _glowTween = Extensions::Animations::InfiniteLinearFastRotate(glow, glm::vec3(0, 0, 360), 5.0f);
    }
    // Comes after the texts are set, so the popup does not open with the previous reward's words.
    TriggerShow();
    if (Engine::ParticleSystem* const confetti = confettiEffect.Get()) {
        confetti->Play();
    }
    PlaySound("Reward");
}

void GatchaRewardPopup::SetDurationLine(int32_t duration) {
    Engine::TextLabel* const text = rewardDurationText.Get();
    if (text == nullptr) {
        return;
    }
    // The label's parent is switched with it, so whatever else sits under that parent disappears
    // too. An earlier reward may have hidden it, which is why the other branch switches it on
    // again.
    Engine::Transform* const parent = text->transform()->parent();
    if (duration <= 0) {
        text->SetText("");
        if (parent != nullptr) {
            parent->gameObject()->SetActive(false);
        }
        return;
    }
    if (parent != nullptr) {
        parent->gameObject()->SetActive(true);
    }
    text->SetText(fmt::format("{0}", duration));
}

// Makes the description and, for cash, also sets _earnedCashAmount. A second call for the same
// cash reward may draw a different amount, so it is called once per reveal and the result kept.
std::string GatchaRewardPopup::Describe(const GatchaReward& reward) {
    // Reset first, so a reward of another type does not inherit the cash of the one before.
    _earnedCashAmount = 0;
    switch (reward.gatchaRewardType) {
    case GatchaRewardType::GatchaToken:
        return fmt::format("Gatcha Token Earned: {0}", reward.rewardAmount);
    case GatchaRewardType::GatchaSkin:
        // Durations are in seconds and whole hours are shown: 86400 reads as 24, and 5400 as 1.
        return fmt::format("Gatcha Skin Unlocked: {0} for {1} hours", reward.skinName,
                           reward.duration / 3600);
    case GatchaRewardType::Cash: {
        const int64_t base = Engine::PlayerPrefs::GetInt(LastUpgradedMachineRemainingCostKey);
        // A reward with a random range draws its percentage from it; otherwise the fixed
        // percentage applies. A remaining cost of 2000 at 30 percent is 600 before rounding.
        const int32_t share = reward.randomRange
                                  ? Engine::Random::Range(reward.randomRange->min, reward.randomRange->max)
                                  : reward.percentage;
        _earnedCashAmount = CashRewardAmount(base, share);
        return std::to_string(_earnedCashAmount);
    }
    case GatchaRewardType::Booster:
        return fmt::format("Booster Earned: {0} with {1}% effect.", BoosterTypeName(reward.boosterType),
                           reward.percentage);
    case GatchaRewardType::ExtraBoosterBuff:
        return fmt::format("For Next Booster Earned: {0} with {1}% effect.",
                           BoosterTypeName(reward.boosterType), reward.percentage);
    }
    return {};
}

void GatchaRewardPopup::ClaimButton() {
    // One claim per reward: a second tap before the popup has closed pays nothing more.
    if (!_isOnShow) {
        return;
    }
    _isOnShow = false;
    PlaySound("Claim");
    // Not awaited, so closing does not wait for icons or the skin grant. Both arguments are
    // copied: the cash field is cleared on the next line, and a new reveal may replace
    // _currentReward meanwhile.
    PayOutAsync(_currentReward, _earnedCashAmount).Forget();
    _earnedCashAmount = 0;
    // Both count spins from 1; a damaged store's count is held where the next spin still counts.
    constexpr int32_t lastCount = std::numeric_limits<int32_t>::max() - 1;
    // The road index chooses the next reward and the total chooses skins. A missing count is taken
    // as 1 and saved as 2. No wrap is made here, so the index can pass the road's last entry.
    // Since the count read is at most one below the int32_t maximum, adding 1 cannot overflow.
    Engine::PlayerPrefs::SetInt(RoadIndexKey,
                                Engine::PlayerPrefs::GetIntWithin(RoadIndexKey, 1, 1, lastCount) + 1);
    Engine::PlayerPrefs::SetInt(TotalSpinKey,
                                Engine::PlayerPrefs::GetIntWithin(TotalSpinKey, 1, 1, lastCount) + 1);
    TriggerHide();
}

// Takes its arguments by value because a coroutine can resume after the caller's own variables
// have gone.
Engine::Task<void> GatchaRewardPopup::PayOutAsync(GatchaReward reward, int32_t cash) {
    CurrencyManager* const wallet = CurrencyManager::Instance();
    switch (reward.gatchaRewardType) {
    case GatchaRewardType::GatchaToken: {
        if (wallet != nullptr) {
            wallet->GrantGatchaToken(reward.rewardAmount);
        }
        const General::GameAssets* const assets = General::GameAssets::Instance();
        Engine::Transform* const         parent = assets != nullptr ? assets->imageTempParent.Get() : nullptr;
        for (int32_t i = 0; i < reward.rewardAmount; ++i) {
            CreateRewardIcon(parent);
        }
        break;
    }
    case GatchaRewardType::GatchaSkin: {
        PlaySound("CollectResource");
        Engine::Task<void> grant = GrantSkinAsync(reward.skinName, reward.duration);
        co_await Engine::Owned(this, grant);
        break;
    }
    case GatchaRewardType::Cash: {
        if (wallet != nullptr) {
            // The whole sum is credited before the first icon, so an interruption during the waits
            // costs icons and not money.
            wallet->GrantCash(cash);
        }
        const int32_t icons = CashIconCount(cash);
        for (int32_t i = 0; i < icons; ++i) {
            CreateRewardIcon(transform()->parent());
            // Waits between icons but not after the last: 3 icons take 2 waits, and the closing
            // event is not held back.
            if (i + 1 < icons) {
                Engine::Task<void> wait = Engine::Delay(CashIconIntervalMs, destroyCancellationToken());
                co_await Engine::Owned(this, wait);
            }
        }
        break;
    }
    case GatchaRewardType::Booster:
    case GatchaRewardType::ExtraBoosterBuff:
        ApplyBoosterReward(reward);
        break;
    }
    // Raised once the payment steps are over, also when GrantSkinAsync returned early.
    // GatchaMachinePopup listens for it to bring back its info button.
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(GatchaRewardEarnedEvent, reward);
    }
}

// Records the win first, asks the inventory second, and removes the record last. Every early
// return after the record is made leaves it in place, which is what makes a later attempt
// possible.
Engine::Task<void> GatchaRewardPopup::GrantSkinAsync(std::string skinName, int32_t duration) {
    using Quorvella::Systems::Inventory::InventoryManager;
    if (skinName.empty() || skinName == DefaultSkinName) {
        co_return;  // the starting skin is every player's already
    }
    const General::GameManager* const host = General::GameManager::Instance();
    InventoryManager* const inventory = host != nullptr ? host->GetSystem<InventoryManager>() : nullptr;
    // Ownership is asked only of an initialised inventory; before that the skin is treated as not
    // owned and goes through the grant.
    if (inventory != nullptr && inventory->IsInitialized() && inventory->HasItem(skinName)) {
        co_return;
    }
    // Kept as won until the grant has gone through, so a failed grant is made again at the next
    // start of the skins panel.
    QuorVella::SavedData* const document = SkinSystem::PendingSkinGrants::PlayerDocument();
    // Stored as a moment in UTC seconds, not a length: 3600 seconds won at 1,000,000 expires at
    // 1,003,600. A duration of 0 or less is stored as 0.
    const int64_t               expiresAt = duration > 0 ? Engine::WallClock::UtcNowSeconds() + duration : 0;
    if (document != nullptr) {
        SkinSystem::PendingSkinGrants::Add(*document, skinName, expiresAt);
    }
    // Checked after the record is added, so a win without an inventory is still remembered.
    if (inventory == nullptr) {
        Engine::Debug::LogError("GatchaRewardPopup found no InventoryManager; the skin \"" + skinName +
                                "\" is granted at the next start.");
        co_return;
    }
    try {
        Engine::Task<void> grant = inventory->GrantItemForAsync(skinName, duration);
        co_await Engine::Owned(this, grant);
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is not logged as an error; the pending record stays, as after a failure.
        co_return;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(fmt::format(
            "GatchaRewardPopup could not grant the skin \"{0}\"; it is granted at the next start: {1}",
            skinName, error.what()));
        co_return;
    }
    // Reached only when the grant has completed without an exception, so the record goes no
    // earlier than that.
    if (document != nullptr) {
        SkinSystem::PendingSkinGrants::Remove(*document, skinName);
    }
}

void GatchaRewardPopup::CreateRewardIcon(Engine::Transform* parent) {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::GameObject* const  icon = assets != nullptr ? assets->bigIconTemplate.Get() : nullptr;
    // Counts requests, including those where no template or parent is there to make an icon from.
    ++_createdIconCount;
    if (icon == nullptr || parent == nullptr) {
        return;
    }
    Engine::GameObject* const copy = Engine::Instantiate(icon, parent);
    // A copy takes over the template's active state, so it is switched on in case the template is
    // kept inactive.
    copy->SetActive(true);
    // The timed destroy is the icon's only clean-up; nothing here keeps a pointer to it.
    Engine::Destroy(copy, IconLifeSeconds);
}

// A Booster reward is spawned through the booster manager, while an ExtraBoosterBuff changes the
// player's own values directly. Each branch looks up just the object it needs, so a missing player
// does not stop a booster.
void GatchaRewardPopup::ApplyBoosterReward(const GatchaReward& reward) {
    if (reward.gatchaRewardType == GatchaRewardType::Booster) {
        const General::GameManager* const host = General::GameManager::Instance();
        auto* const boosters = host != nullptr ? host->GetSystem<Managers::BoosterManager>() : nullptr;
        if (boosters == nullptr) {
            Engine::Debug::LogWarning("GatchaRewardPopup: no booster manager to take the booster reward.");
            return;
        }
        boosters->SpawnBoosterForRewards(reward.boosterType, reward.duration, reward.percentage);
        return;
    }
    if (reward.gatchaRewardType == GatchaRewardType::ExtraBoosterBuff) {
        const General::GameManager* const                host = General::GameManager::Instance();
        Scripts::PlayerMovement::PlayerController* const player =
            host != nullptr ? host->PlayerController.Get() : nullptr;
        if (player == nullptr) {
            Engine::Debug::LogWarning("GatchaRewardPopup: no player to take the booster buff.");
            return;
        }
        // The percentage is passed on as it stands, and a booster type other than these two leaves
        // the player unchanged.
        if (reward.boosterType == BoosterType::Magnet) {
            player->IncreaseMagnetRadius(reward.percentage);
        } else if (reward.boosterType == BoosterType::Hoverboard) {
            player->IncreaseHoverboardSpeed(reward.percentage);
        }
    }
}

}  // namespace QuorVella
