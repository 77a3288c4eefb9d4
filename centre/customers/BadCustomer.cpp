/*
 * Runs a troublemaker's visit, from his place in the line to his return to the pool. AssignMachine
 * announces him, and the visit then ends in one of three ways: Slap stops him, StopPlaying lets
 * him finish and damages the machine, or ImmediatelyReturnHome cuts the visit short. The flags
 * _isSlapped, _sentHome and _resultSent keep these endings apart, so that one visit gives at most
 * one result and a slapped customer breaks nothing. Leave gives him up, and ResetData clears the
 * flags for his next use.
 */
#include "centre/customers/BadCustomer.h"

#include "centre/core/ItemDropper.h"
#include "centre/devices/ArcadeMachines.h"
#include "centre/devices/DeviceMeshData.h"
#include "centre/devices/Machines.h"
#include "centre/devices/SecondSeatArcadeMachines.h"
#include "centre/interfaces/IRepairable.h"
#include "centre/queue/DeviceQueue.h"
#include "centre/tokens/Token.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/media/particles/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/tween/TransformShortcuts.h"
#include "progression/DayNightCycle.h"
#include "rewards/achievements/AchievementManager.h"
#include "services/CustomGameAnalyticsSystem.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

namespace Customers {

ENGINE_REGISTER_COMPONENT(BadCustomer);

using FSM::FSMState;
using FSM::FSMTransition;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

namespace {

// glm's quaternion constructor takes w first, so this is the identity rotation.
constexpr glm::quat NoRotation{1, 0, 0, 0};

// Looked up afresh on each call and null without a game manager, so callers have to test the
// result.
PoolManager* Pools() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<PoolManager>() : nullptr;
}

void PlaySound(const char* name, float cooldown) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, cooldown);
}

void PlayHaptic(QuorVella::Systems::Haptic::HapticType type) {
    const General::GameManager* const host = General::GameManager::Instance();
    if (auto* const haptics =
            host != nullptr ? host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>() : nullptr) {
        haptics->Play(type);
    }
}

}  // namespace

void BadCustomer::Reflect(Engine::Fields& fields) {
    BaseCustomerAI::Reflect(fields);
    fields.Field("warningSign", warningSign);
    fields.Field("textParticles", textParticles);
    fields.Field("stunnedStarParticle", stunnedStarParticle);
    fields.Field("cryEmojiParticle", cryEmojiParticle);
    fields.Field("hand", hand);
    fields.Field("iconForNavigation", iconForNavigation);
}

// The queue fields are filled in before the base OnEnable runs, so whatever that starts already
// finds his place and his permission to wait.
void BadCustomer::OnEnable() {
    // He takes a place in the line as every customer does.
    if (Queue::DeviceQueue* const queue = DeviceQueue()) {
        InPlayQueuePos = queue->LastCustomerPos();
        queue->set_CustomerCountCache(queue->CustomerCountCache() + 1);
    }
    CanWaitPlayQueue = true;
    BaseCustomerAI::OnEnable();
}

// The order of the names matters: Awake enters index 0, so arrival is the initial state. The raw
// pointers stay valid when the vector is returned, because the states live on the heap behind
// unique_ptr. The actions capture this, which works because the customer owns the states that hold
// them.
std::vector<std::unique_ptr<FSMState>> BadCustomer::GenerateStates() {
    std::vector<std::unique_ptr<FSMState>> states;
    for (const char* name : {"arrival", "walking", "queueing", "playing", "leaving"}) {
        states.push_back(std::make_unique<FSMState>(name));
    }
    FSMState* const arrival = states[0].get();
    FSMState* const walking = states[1].get();
    FSMState* const queueing = states[2].get();
    FSMState* const playing = states[3].get();
    FSMState* const leaving = states[4].get();

    walking->AddActionOnEnter([this]() { StartWalking(); });
    walking->AddActionOnExit([this]() { StopWalking(); });
    queueing->AddActionOnEnter([this]() { StartPlayQueue(); });
    playing->AddActionOnEnter([this]() { EnterPlaying(); });
    leaving->AddActionOnEnter([this]() { Leave(); });

    AddSharedTransitions({arrival, walking, queueing, playing, leaving});
    return states;
}

// He goes back to the pool he is filed under as a BaseCustomerAI. The pool component can be found
// while its inner Pool is still null, so both are tested; without either he is destroyed instead,
// with a warning.
void BadCustomer::Leave() {
    PoolManager* const                           pools = Pools();
    ObjectPools::Poolable<BaseCustomerAI>* const pool =
        pools != nullptr ? pools->AccessPoolWithType<BaseCustomerAI>(PoolType::BadCustomer) : nullptr;
    if (pool != nullptr && pool->Pool != nullptr) {
        pool->Pool->Release(Engine::Ref<BaseCustomerAI>(this));
    } else {
        Engine::Debug::LogWarning(
            "BadCustomer: no bad-customer pool in this scene; the customer is destroyed.");
        Engine::Destroy(gameObject());
    }
    ResetData();
}

void BadCustomer::AssignMachine(QuorVella::Machines* machine) {
    assignedMachines = Engine::Ref<QuorVella::Machines>(machine);
    CanPlay = true;
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->BadCustomerEntered(std::to_string(QuorVella::DayNightCycle::DayCounter));
    }
    PlaySound(BadGuySound, SoundCooldown);
    if (Engine::ParticleSystem* const sign = warningSign.Get()) {
        // The sign is moved above his head before it is shown, so its particles start from the
        // right place.
        sign->transform()->set_position(transform()->position() + glm::vec3(0, WarningHeight, 0));
    }
    ShowWarningSign(true);
}

// Showing activates the object before playing, since a particle system on an inactive object would
// not run. Hiding acts only on an active sign, so the slap and ResetData can both ask for it and
// the second request does nothing.
void BadCustomer::ShowWarningSign(bool show) {
    Engine::ParticleSystem* const sign = warningSign.Get();
    if (sign == nullptr) {
        return;
    }
    if (show) {
        sign->gameObject()->SetActive(true);
        sign->Play();
    } else if (sign->gameObject()->activeSelf()) {
        sign->Stop();
        sign->gameObject()->SetActive(false);
    }
}

void BadCustomer::StartPlaying(bool isArcade) {
    ExitPlayQueue();
    BaseCustomerAI::StartPlaying(isArcade);
}

// Runs on each entry of the player's collider; Slap decides whether the contact counts.
void BadCustomer::OnTriggerEnter(Engine::Collider* other) {
    if (other != nullptr && other->gameObject()->CompareTag("Player")) {
        Slap();
    }
}

// A slap counts once per visit, and only while he has a machine, is out of the queue and has not
// been sent home. There are two cases: at the machine the use is cancelled through the machine,
// and on the way there he is stopped and detached from it directly.
void BadCustomer::Slap() {
    QuorVella::Machines* const machine = assignedMachines.Get();
    if (_isSlapped || IsInPlayQueue || machine == nullptr || _sentHome) {
        return;
    }
    // Set before anything else because CancelCts below leads to StopPlaying, which reads this flag
    // to skip both the damage and the unslapped result.
    _isSlapped = true;
    TriggerDisableNavigation();
    ++QuorVella::CentreRunCounters::Current().badCustomersSlapped;
    Managers::AchievementManager::Report(AchievementProgressionType::BadCustomer, 1);
    // Both sides have to agree: he believes he is playing and the machine names him as its active
    // customer. Otherwise he is treated as still on his way.
    if (IsPlaying && machine->GetActiveCustomer() == this) {
        // The machine stops dropping and ends the use, which calls his StopPlaying.
        machine->CancelCts();
    } else {
        // Stopped on his way: he never reaches the machine, which is offered to the queue again.
        CanPlay = false;
        StopWalking();
        // He lets go of the machine before its status is checked; the local pointer still reaches
        // it for that call.
        assignedMachines = nullptr;
        machine->CheckMachineStatus();
    }
    SetAnimatorInteger(RunToIdle, 1);
    // Nobody awaits the animation, so it catches its own exceptions.
    SlapAnimationAsync().Forget();
    ReportResult(true);
}

// The first result of a visit wins and later calls are dropped until ResetData clears the flag.
// The flag is set even when no analytics system is found.
void BadCustomer::ReportResult(bool slapped) {
    if (_resultSent) {
        return;
    }
    _resultSent = true;
    if (const std::shared_ptr<CustomGameAnalyticsSystem> analytics = CustomGameAnalyticsSystem::Find()) {
        analytics->BadCustomerResult(slapped);
    }
}

// Plays the slap in two timed steps. After SlapHitDelayMs the hit lands with sound, haptics,
// tokens and text; after a further StunnedMs the stars stop, he may go home and he starts to cry.
// Both delays take the destroy token, so destroying him ends the sequence through the cancellation
// handler.
Engine::Task<void> BadCustomer::SlapAnimationAsync() {
    try {
        if (Engine::ParticleSystem* const stars = stunnedStarParticle.Get()) {
            stars->Play();
        }
        ShowWarningSign(false);
        Engine::Ref<Engine::GameObject> slapHand;
        if (const Engine::GameObject* const original = hand.Get()) {
            const glm::vec3     at = transform()->position();
            Engine::GameObject* made =
                Engine::Instantiate(original, glm::vec3(at.x, 1.5f, at.z + 1.0f), NoRotation);
            made->SetActive(true);
            // The full size is read from the original, because the copy is shrunk to zero next and
            // grows back to this scale in 0.1 seconds.
            const glm::vec3 scale = original->transform()->localScale();
            made->transform()->set_localScale(glm::vec3(0));
            Tweening::DOScale(made->transform(), scale, 0.1f).SetEase(Tweening::Ease::OutBack);
            slapHand = Engine::Ref<Engine::GameObject>(made);
        }
        co_await Engine::Owned(this, Engine::Delay(SlapHitDelayMs, destroyCancellationToken()));
        PlaySound(SlapSound, SoundCooldown);
        PlayHaptic(QuorVella::Systems::Haptic::HapticType::Heavy);
        // The hand is fetched through its reference again, since it may have been destroyed during
        // the delay.
        if (Engine::GameObject* const made = slapHand.Get()) {
            Tweening::DOScale(made->transform(), 0.0f, 0.25f)
                .SetDelay(1.0f)
                .SetEase(Tweening::Ease::InBack)
                .OnComplete([slapHand]() { Engine::Destroy(slapHand); });
        }
        DropToken();
        ShowTextEffect();
        co_await Engine::Owned(this, Engine::Delay(StunnedMs, destroyCancellationToken()));
        if (Engine::ParticleSystem* const stars = stunnedStarParticle.Get()) {
            stars->Stop();
        }
        CanReturnHome = true;
        ShowCryEffect();
    } catch (const Engine::OperationCanceledException&) {
        // He is going away.
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("A bad customer's slap failed: ") + error.what());
    }
}

// Returns the pointer it was given so that the call can be nested in the list insertion; null
// passes through unchanged.
Engine::Transform* BadCustomer::SetTokenPosition(Engine::Transform* token) const {
    if (token != nullptr) {
        token->set_position(transform()->position() + glm::vec3(0, WarningHeight, 0));
    }
    return token;
}

// Takes a few tokens of random colours from their pools, stacks them above his head and lets them
// jump out to a circle of radius 1.
void BadCustomer::DropToken() {
    PoolManager* const pools = Pools();
    if (pools == nullptr) {
        Engine::Debug::LogError(
            "BadCustomer: the scene's systems hold no PoolManager to take the slap's tokens from.");
        return;
    }
    static constexpr std::array<PoolType, 3> Colours{PoolType::RedJeton, PoolType::GreenJeton,
                                                     PoolType::BlueJeton};
    // The upper bound is exclusive, as the colour index below also relies on, so this gives 3 or 4
    // tokens.
    const int                                count = Engine::Random::Range(3, 5);
    std::vector<Engine::Transform*>          tokens;
    tokens.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PoolType colour = Colours[static_cast<size_t>(Engine::Random::Range(0, 3))];
        // A colour missing from the scene drops nothing; he still cries and walks home.
        try {
            auto* const holder = pools->AccessPoolWithType<Collectables::Token>(colour);
            if (holder == nullptr || holder->Pool == nullptr) {
                throw Engine::InvalidOperationException("the pool hands out no tokens");
            }
            Collectables::Token* const token = holder->Pool->Get();
            tokens.push_back(SetTokenPosition(token->transform()));
        } catch (const std::exception& error) {
            Engine::Debug::LogError("BadCustomer: no " + Quorvella::Systems::Pool::ToString(colour) +
                                    " token for the slap: " + error.what());
        }
    }
    // The spread is worked out from the tokens actually obtained: 4 land 90 degrees apart, 3 land
    // 120 apart. Their landing height is their own, set by SetTokenPosition, and not that of the
    // centre passed here.
    Quorvella::Core::ItemDropper::DropCircular(
        tokens, transform()->position() + glm::vec3(0, WarningHeight, 0), 1.0f, 0.25f);
}

// Shows one randomly chosen text. An empty list or an unset entry shows nothing.
void BadCustomer::ShowTextEffect() {
    if (textParticles.empty()) {
        return;
    }
    const auto index = static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(textParticles.size())));
    const Engine::GameObject* const original = textParticles[index].Get();
    if (original == nullptr) {
        return;
    }
    Engine::GameObject* const text = Engine::Instantiate(
        original, transform()->position() + glm::vec3(0, 2, 0) + glm::vec3(0, 0, -1), NoRotation);
    // Switched on explicitly, so the template itself can stay inactive in the scene.
    text->SetActive(true);
    // The copy is not pooled or kept anywhere, so its removal is scheduled here, 2.5 seconds
    // ahead.
    Engine::Destroy(text, 2.5f);
}

void BadCustomer::ShowCryEffect() {
    const Engine::GameObject* const original = cryEmojiParticle.Get();
    if (original == nullptr) {
        return;
    }
    Engine::GameObject* const cry =
        Engine::Instantiate(original, transform()->position() + glm::vec3(0, WarningHeight, 0), NoRotation);
    cry->SetActive(true);
    Engine::Destroy(cry, 2.0f);
}

// The name is taken by value because a coroutine keeps its parameters in its own frame, where they
// survive the wait below; a reference could dangle. The result and the damage come before that
// wait.
Engine::Task<void> BadCustomer::StopPlaying(std::string animationName, bool isArcade) {
    QuorVella::Machines* const machine = assignedMachines.Get();
    // A slapped customer has his result reported by Slap, and one sent home by
    // ImmediatelyReturnHome, so neither is reported as finished or damages the machine.
    if (machine != nullptr && !_isSlapped && !_sentHome) {
        ReportResult(false);
        // He played to the end: the machine is left broken, between -2 and -1 durability. A second
        // seat has no durability of its own, so the machine it belongs to takes the damage; any
        // other device without durability is spared.
        QuorVella::Machines* damaged = machine;
        if (const auto* const seat = dynamic_cast<const QuorVella::SecondSeatArcadeMachines*>(machine)) {
            damaged = seat->MainMachine();
        }
        // The cast gives null both for a device that cannot be repaired and for a seat without a
        // main machine, so neither case needs its own test.
        if (auto* const repairable = dynamic_cast<Quorvella::Interfaces::IRepairable*>(damaged)) {
            const float durability = repairable->CurrentDurability();
            // The bounds are amounts to take away: at a durability of 3 the loss lies between 4
            // and 5, which leaves -1 to -2.
            repairable->ReduceDurability(durability + 1.0f, durability + 2.0f);
        }
    }
    co_await Engine::Owned(this, BaseCustomerAI::StopPlaying(animationName, isArcade));
    if (isArcade) {
        IsPlaying = false;
    }
    CanReturnHome = true;
    TriggerDisableNavigation();
}

void BadCustomer::ImmediatelyReturnHome() {
    // Sent home on his way to or at his machine (the night came): his visit ends unslapped. Sent
    // home from the queue, he has no result to tell.
    if (!IsInPlayQueue && !_isSlapped && !_sentHome) {
        ReportResult(false);
    }
    // From here on Slap ignores him, and a StopPlaying that begins later does no damage and
    // reports nothing.
    _sentHome = true;
    ExitPlayQueue();
    BaseCustomerAI::ImmediatelyReturnHome();
    TriggerDisableNavigation();
}

// The item is kept as well as raised, since withdrawing the request later needs the same object.
void BadCustomer::TriggerEnableNavigation() {
    _navigationItem = std::make_shared<QuorVella::NavigationItem>(0, transform(), iconForNavigation,
                                                                  QuorVella::NavigationBackground::Red);
    Raise(QuorVella::NavigationController::NavigationAlertEvent, _navigationItem);
}

// Called from several endings of the visit and from ResetData, so it has to bear repetition. The
// member is emptied before the event is raised; a call made by a listener during the event
// therefore finds nothing left to withdraw.
void BadCustomer::TriggerDisableNavigation() {
    if (_navigationItem == nullptr) {
        return;
    }
    // Withdrawn once: a second cancel would only close and reopen the arrow.
    const std::shared_ptr<QuorVella::NavigationItem> item = std::move(_navigationItem);
    _navigationItem = nullptr;
    Raise(QuorVella::NavigationController::CancelNavigationAlertEvent, item);
}

// Flags left set would spoil the next visit of a pooled customer: with _isSlapped he could not be
// slapped again, and with _resultSent his new result would be dropped.
void BadCustomer::ResetData() {
    BaseCustomerAI::ResetData();
    _isSlapped = false;
    _sentHome = false;
    _resultSent = false;
    IsPlaying = false;
    ShowWarningSign(false);
    // Back to the pool: a request left behind would point at him again when he is reused.
    TriggerDisableNavigation();
}

}  // namespace Customers
