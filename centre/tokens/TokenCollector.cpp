/*
 * Gathers tokens into a carried stack and feeds them to an exchange, for the player and for NPC
 * carriers. Trigger contacts drive both halves: a token that is accepted is stored by Collect, and
 * touching an exchange starts ExchangeLoopAsync, which runs while there are tokens and a current
 * exchange, and which calls on the exchange only while the carrier waits. Tokens leave the stack
 * through TakeAt. Awake has to run first: it builds the storage and records the base capacity and
 * radius that later stat changes are computed from. Sounds and haptics are for the player alone.
 */
#include "centre/tokens/TokenCollector.h"

#include "centre/player/IWaitable.h"
#include "centre/player/PlayerController.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenExchange.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/tween/TransformShortcuts.h"
#include "rewards/achievements/AchievementManager.h"
#include "tutorials/TutorialSteps.h"

#include <algorithm>

namespace TokenAndMoneySystem {

using Collectables::Token;
using QuorVella::Systems::Haptic::HapticSystem;
using QuorVella::Systems::Haptic::HapticType;
using Quorvella::Systems::Sound::SoundManager;

ENGINE_REGISTER_COMPONENT(TokenCollector);

void TokenCollectorAnimationVariables::Reflect(Engine::Fields& fields) {
    fields.Field("StackParent", StackParent);
    fields.Field("Offset", Offset);
    fields.Field("Duration", Duration);
    fields.Field("JumpPower", JumpPower);
}

void TokenCollector::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("playerController", playerController);
    fields.Field("IWaitableRef", IWaitableRef);
    fields.Field("tokenMaxCapacity", tokenMaxCapacity);
    fields.Field("isNPC", isNPC);
    fields.Field("animationVariables", animationVariables);
    fields.Field("tokenCollectorCapsuleCol", tokenCollectorCapsuleCol);
}

void TokenCollector::Awake() {
    _tokenStorage = std::make_unique<TokenStack>(tokenMaxCapacity);
    // Kept apart from tokenMaxCapacity, which later includes the stat's extra slots.
    _baseCapacity = tokenMaxCapacity;
    if (tokenCollectorCapsuleCol.Get() == nullptr) {
        tokenCollectorCapsuleCol = GetComponent<Engine::CapsuleCollider>();
    }
    if (const Engine::CapsuleCollider* const capsule = tokenCollectorCapsuleCol.Get()) {
        // Taken before any stat or magnet changes the capsule; later radii are computed from this
        // value, so bonuses do not compound.
        _tokColOriginalRadius = capsule->radius();
    }
    if (Engine::GameObject* const carrier = IWaitableRef.Get()) {
        auto* const waitable = carrier->GetComponent<::IWaitable>();
        _iWaitable = waitable;
        // The interface pointer cannot tell whether its object still lives. The same object held
        // as a component reference can, and IsWaiting checks that one before it calls through the
        // pointer.
        _waitableOwner = dynamic_cast<Engine::Component*>(waitable);
    }
    _exchangeSound = GetComponent<Engine::AudioSource>();
}

void TokenCollector::Start() {
    const General::GameManager* const host = General::GameManager::Instance();
    if (host == nullptr) {
        return;
    }
    _soundManager = host->GetSystem<SoundManager>();
    // An NPC's _hapticSystem stays empty, which the null checks at its uses rely on.
    if (IsPlayer()) {
        _hapticSystem = host->GetSystem<HapticSystem>();
    }
}

void TokenCollector::OnEnable() {
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->AddListener(PlayerAbilityStatChangesEvent, this);
        _listening = true;
    }
}

void TokenCollector::OnDisable() {
    // A stopped routine cannot reach its own reset; left true, the flag would keep the exchange
    // sound silent after the next enabling.
    _makingSound = false;  // the engine stops the routine with the object
    // Removal happens only if OnEnable really found a bus and added the listener.
    if (!_listening) {
        return;
    }
    _listening = false;
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus != nullptr && bus->HasEvent(PlayerAbilityStatChangesEvent)) {
        bus->RemoveListener(PlayerAbilityStatChangesEvent, this);
    }
}

void TokenCollector::OnDestroy() {
    // The stack's tokens go back to their pools, bottom first, unless the scene goes with them.
    if (_tokenStorage == nullptr) {
        return;
    }
    // A scene that is unloaded or shut down destroys its pool manager before the player: the
    // stacked tokens then go with the scene, with no pool to return to and nothing to warn about.
    const General::GameManager* const host = General::GameManager::Instance();
    const bool                        scenePoolsGone =
        host == nullptr || host->GetSystem<Quorvella::Systems::Pool::PoolManager>() == nullptr;
    for (const Engine::Ref<Token>& ref : _tokenStorage->GetStorageItemsList()) {
        Token* const token = ref.Get();
        if (token == nullptr || token->IsDestroying()) {
            continue;
        }
        if (scenePoolsGone) {
            Engine::Destroy(token->gameObject());
            continue;
        }
        // Caught per token, so a type without a pool does not keep the rest of the stack from
        // being put away.
        try {
            token->Release();
        } catch (const std::exception& error) {
            Engine::Debug::LogWarningFormat("TokenCollector could not put a stacked token away: {}",
                                            error.what());
        }
    }
    _tokenStorage->GetStorageItemsList().clear();
}

void TokenCollector::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != PlayerAbilityStatChangesEvent) {
        return;
    }
    // The pointer form of any_cast yields null for another type instead of throwing, so a wrong
    // payload ends in the warning below.
    if (const ::Stat* const stat = std::any_cast<::Stat>(&eventData)) {
        UpdateStat(*stat);
    } else {
        Engine::Debug::LogWarning("TokenCollector: \"PlayerAbilityStatChanges\" carries no Stat; ignored.");
    }
}

void TokenCollector::OnTriggerEnter(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    // Checked before and apart from _canCollect: a carrier that may not collect can still exchange
    // what it holds.
    if (TokenExchange* const exchange = other->gameObject()->GetComponent<TokenExchange>()) {
        EnterExchange(exchange);
    }
    if (_canCollect) {
        ICollector<Token>::TriggerEnter(other, *this);
    }
}

void TokenCollector::OnTriggerExit(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    if (TokenExchange* const exchange = other->gameObject()->GetComponent<TokenExchange>()) {
        LeaveExchange(exchange);
    }
}

void TokenCollector::EnterExchange(TokenExchange* exchange) {
    _currentTokenExchange = exchange;
    // The current exchange must be set first, because the loop ends as soon as it finds none.
    // Entering with an empty stack still raises _onTokenBagEmpty.
    TryToExchangeToken();
    _onInteractTokenExchangeArea.Invoke(true);
}

void TokenCollector::LeaveExchange(TokenExchange* exchange) {
    // The exchange is told before the reference is cleared. A running ExchangeLoopAsync sees the
    // empty reference at its next check and ends.
    exchange->OnExitExchangeArea(this);
    _currentTokenExchange = nullptr;
    _onInteractTokenExchangeArea.Invoke(false);
}

TokenExchange* TokenCollector::CurrentTokenExchange() const {
    return _currentTokenExchange.Get();
}

bool TokenCollector::IsWaiting() const {
    return _iWaitable != nullptr && _waitableOwner.Get() != nullptr && _iWaitable->IsWaiting();
}

bool TokenCollector::IsMagnetActive() const {
    const QuorVella::Scripts::PlayerMovement::PlayerController* const player = playerController.Get();
    return player != nullptr && player->isMagnetActive;
}

// Up to 10 tokens the jump takes the configured Duration; above that it grows with the stack,
// whatever Duration is: 12 tokens give 12 / 3 * 0.05 = 0.2 s, 30 give 0.5 s.
float TokenCollector::JumpTimeFor(int32_t count) const {
    if (count <= 10) {
        return animationVariables.Duration;
    }
    return static_cast<float>(count) / 3.0f * 0.05f;
}

void TokenCollector::Collect(Token* token) {
    if (token == nullptr || token->IsCollected()) {
        return;
    }
    // Storing comes before Collected, so a token refused by a full stack stays on the floor with
    // its collider and physics untouched.
    if (!_tokenStorage->AddToStorage(Engine::Ref<Token>(token))) {
        return;
    }
    // Turns off the collider and gravity before the token is reparented and tweened, so physics
    // does not pull against the jump.
    token->Collected();
    ++QuorVella::CentreRunCounters::Current().tokensCollected;
    Engine::Transform* const moving = token->transform();
    moving->SetParent(animationVariables.StackParent.Get(), true);
    // Counted after the add, so the new token is included: with an Offset of 0.1 the first lands
    // at height 0.1 and the third at 0.3.
    const int32_t count = _tokenStorage->GetStorageCount();
    if (token->poolType == Quorvella::Systems::Pool::PoolType::PurpleJeton) {
        Managers::AchievementManager::Report(AchievementProgressionType::CollectVipToken, 1);
    }
    if (IsPlayer()) {
        if (IsMagnetActive()) {
            Managers::AchievementManager::Report(AchievementProgressionType::CollectTokenWithMagnet, 1);
        }
        if (SoundManager* const sounds = _soundManager.Get()) {
            sounds->PlaySound(CollectSound, 0.05f);
        }
        if (HapticSystem* const haptics = _hapticSystem.Get()) {
            haptics->Play(HapticType::Selection);
        }
    }
    tokenCollectDurationRegulator = JumpTimeFor(count);
    _targetPos = glm::vec3(0, animationVariables.Offset * static_cast<float>(count), 0);
    // The callback needs its own copy, since the next Collect overwrites _targetPos while this
    // jump may still be running. The transform is held as a reference because the token may be
    // destroyed before it lands.
    const glm::vec3                      landing = _targetPos;
    const Engine::Ref<Engine::Transform> movingRef(moving);
    Tweening::DOLocalJump(moving, landing, animationVariables.JumpPower, 1, tokenCollectDurationRegulator)
        .OnComplete([movingRef, landing]() {
            if (Engine::Transform* const landed = movingRef.Get()) {
                landed->set_localPosition(landing);
            }
        });
    Tweening::DOLocalRotate(moving, glm::vec3(0, 0, 180), tokenCollectDurationRegulator);
    _onItemAmountChange.Invoke();
}

void TokenCollector::TryToCollect(Token* token) {
    if (HasSpace()) {
        Collect(token);
    }
}

void TokenCollector::SetCollectorRadius(float radius) {
    // Zero is allowed. The check comes before the capsule lookup, so a negative radius throws even
    // when there is no capsule.
    if (radius < 0) {
        throw Engine::ArgumentOutOfRangeException("radius cannot be less than zero.");
    }
    if (Engine::CapsuleCollider* const capsule = tokenCollectorCapsuleCol.Get()) {
        capsule->set_radius(radius);
    }
}

void TokenCollector::UseStatRadius() {
    // The percentage is added on top of the original radius: 2.0 with 25 percent gives 2.5, and 0
    // percent gives the original back.
    SetCollectorRadius(_tokColOriginalRadius *
                       static_cast<float>(1.0 + _stat.CollectionRadiusPercent / 100.0));
}

void TokenCollector::ReturnOriginalRadius() {
    SetCollectorRadius(_tokColOriginalRadius);
}

float TokenCollector::Radius() const {
    const Engine::CapsuleCollider* const capsule = tokenCollectorCapsuleCol.Get();
    return capsule != nullptr ? capsule->radius() : 0.0f;
}

void TokenCollector::ChangeMaxCapacity(int32_t capacity) {
    tokenMaxCapacity = capacity;
    _baseCapacity = capacity;
    _tokenStorage->ChangeMaxCapacity(capacity);
    _onCapacityUpdate.Invoke();
}

void TokenCollector::AdjustStackCapacity(int32_t amount) {
    // Both values move together, so the stat's extra slots survive: base 10 with 5 extra and an
    // amount of 2 becomes base 12 and capacity 17.
    tokenMaxCapacity += amount;
    _baseCapacity += amount;
    _tokenStorage->IncreaseStorageCapacity(amount);
    _onCapacityUpdate.Invoke();
}

void TokenCollector::UpdateStat(const ::Stat& stat) {
    if (isNPC) {
        return;
    }
    _stat = stat;
    // Computed from the base, so a new stat replaces the old bonus instead of adding to it: base
    // 10 with 5 extra gives 15, and a later 8 gives 18, not 23. Tokens already above a lowered
    // capacity stay in the stack.
    tokenMaxCapacity = _baseCapacity + _stat.ExtraStackCapacity;
    _tokenStorage->ChangeMaxCapacity(tokenMaxCapacity);
    _onCapacityUpdate.Invoke();
    // An active magnet keeps its radius; the stat is stored all the same, so a later UseStatRadius
    // applies it.
    if (!IsMagnetActive()) {
        UseStatRadius();
    }
}

Token* TokenCollector::TakeAt(int32_t index) {
    // Storage reads by index without a check, so the range is tested here. It also covers
    // GetLastToken on an empty stack, which asks for index -1.
    if (index < 0 || index >= _tokenStorage->GetStorageCount()) {
        return nullptr;
    }
    Token* const token = _tokenStorage->GetItemFromStorageAt(index).Get();
    // Raised after the removal, so listeners read the lowered count. The tokens above the gap are
    // not moved here.
    _onItemAmountChange.Invoke();
    return token;
}

Token* TokenCollector::GetLastToken() {
    return TakeAt(_tokenStorage->GetStorageCount() - 1);
}

Token* TokenCollector::GetToken(int32_t index) {
    return TakeAt(index);
}

void TokenCollector::TryToExchangeToken() {
    // One loop at a time. A carrier who reaches another exchange while the loop is awaiting needs
    // no second one: the loop reads _currentTokenExchange afresh on each pass.
    if (_inExchange) {
        return;
    }
    _inExchange = true;
    ExchangeLoopAsync().Forget();
}

Engine::Task<void> TokenCollector::ExchangeLoopAsync() {
    while (HasItem() && _currentTokenExchange.Get() != nullptr) {
        // A moving carrier hands nothing over; the loop stays alive and looks again after
        // MovingPollMs.
        if (IsWaiting()) {
            if (IsPlayer()) {
                // _makingSound stays true while the routine runs, so further passes do not start a
                // second one on top of it.
                if (!_makingSound && _exchangeSound.Get() != nullptr && SoundManager::IsSoundsActive) {
                    StartCoroutine(ExchangeSoundRoutine());
                }
                if (HapticSystem* const haptics = _hapticSystem.Get()) {
                    haptics->Play(HapticType::Light);
                }
            }
            Engine::Task<void> exchange = _currentTokenExchange->ExchangeTokenAsync(this);
            co_await Engine::Owned(this, exchange);
        } else {
            Engine::Task<void> poll = Engine::Delay(MovingPollMs, destroyCancellationToken());
            co_await Engine::Owned(this, poll);
        }
    }
    // Cleared before the event, so a listener that refills the stack can start a new exchange. It
    // also ends the sound routine at its next check.
    _inExchange = false;
    // The loop also ends when the carrier leaves with tokens left, and that does not count as an
    // empty bag.
    if (!HasItem()) {
        _onTokenBagEmpty.Invoke();
    }
}

Engine::Routine TokenCollector::ExchangeSoundRoutine() {
    _makingSound = true;
    if (Engine::AudioSource* const source = _exchangeSound.Get()) {
        // Each run starts again from the default pitch, so the rise below begins anew after the
        // carrier has moved or the exchange has ended.
        source->set_pitch(_soundPitchData.DefaultPitch);
    }
    while (true) {
        if (!IsWaiting() || !_inExchange) {
            _makingSound = false;
            co_return;
        }
        if (Engine::AudioSource* const source = _exchangeSound.Get()) {
            source->PlayOneShot(source->clip());
            // The pitch climbs one step per play and then holds at MaxPitch.
            source->set_pitch(
                std::min(source->pitch() + _soundPitchData.PitchAmount, _soundPitchData.MaxPitch));
        }
        co_await Engine::WaitForSeconds{_soundPitchData.SoundDelay};
    }
}

void TokenCollector::CheckTutorials() {
    // The step completes only for the player and only once the whole stack is gone; a partial
    // exchange does not count.
    if (!IsPlayer() || HasItem()) {
        return;
    }
    Quorvella::Tutorial::CompleteSpecificTutorial(TokenExchangeTutorialId);
}

}  // namespace TokenAndMoneySystem
