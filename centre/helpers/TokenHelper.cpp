/*
 * Gives token robots their shared moves: choosing and claiming a floor token, walking to it, and
 * taking the load to the market. A claim has two sides, SelectedToken here and selectedNpc on the
 * token, and DeselectToken clears both; a new choice, a market trip and destruction all go through
 * it. IsSpending spans the exchange: GoToMarket raises it and the collector's bag-empty signal
 * lowers it. State tables are built from these moves and the conditions beside them.
 */
#include "centre/helpers/TokenHelper.h"

#include "centre/characters/FSMState.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/animation/Animator.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace Helpers {

using Collectables::Token;
using FSM::FSMState;

void TokenHelper::Reflect(Engine::Fields& fields) {
    BaseHelperAI::Reflect(fields);
    fields.Field("tokenCollector", tokenCollector);
    fields.Field("marketTransform", marketTransform);
}

// OnDisable keeps the market listener; the first valid transform or OnDestroy removes it.
void TokenHelper::Awake() {
    if (marketTransform.Get() == nullptr) {
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->AddListener(TokenExchangeAreaAvailableEvent, this);
            _listeningForMarket = true;
        }
    }
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        _tokenManager = host->GetSystem<QuorVella::TokenManager>();
    }
    AI::HumanAI::Awake();
}

// The flag keeps repeated enables from subscribing twice; without a collector it stays false and
// OnDisable has nothing to undo.
void TokenHelper::OnEnable() {
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get();
        stack != nullptr && !_bagEmptySubscribed) {
        _bagEmptyToken = stack->OnTokenBagEmpty().Subscribe([this]() { CheckTokenCount(); });
        _bagEmptySubscribed = true;
    }
}

void TokenHelper::OnDisable() {
    if (!_bagEmptySubscribed) {
        return;
    }
    _bagEmptySubscribed = false;
    if (TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get()) {
        stack->OnTokenBagEmpty().Unsubscribe(_bagEmptyToken);
    }
}

void TokenHelper::OnDestroy() {
    StopListeningForMarket();
    // A claim left on the token would make other robots refuse it.
    DeselectToken();
}

void TokenHelper::StopListeningForMarket() {
    if (!_listeningForMarket) {
        return;
    }
    _listeningForMarket = false;
    QuorVella::EventManager* const bus = QuorVella::EventManager::Instance();
    if (bus != nullptr && bus->HasEvent(TokenExchangeAreaAvailableEvent)) {
        bus->RemoveListener(TokenExchangeAreaAvailableEvent, this);
    }
}

void TokenHelper::OnEvent(std::string_view eventType, const std::any& eventData) {
    if (eventType != TokenExchangeAreaAvailableEvent || !_listeningForMarket) {
        return;
    }
    // The pointer form of any_cast gives null unless the payload is exactly Engine::Transform*; a
    // pointer to a const Transform is refused. A refused payload leaves the robot listening for
    // the next event.
    Engine::Transform* const* const market = std::any_cast<Engine::Transform*>(&eventData);
    if (market == nullptr || *market == nullptr) {
        Engine::Debug::LogWarning(
            "TokenHelper: \"TokenExchangeAreaAvailable\" carries no transform; ignored.");
        return;
    }
    marketTransform = *market;
    StopListeningForMarket();
}

Token* TokenHelper::GetSelectedToken() const {
    return SelectedToken.Get();
}

bool TokenHelper::HasFloorTokens() const {
    const QuorVella::TokenManager* const registry = _tokenManager.Get();
    return registry != nullptr && registry->GetTokensCount() > 0;
}

// Without a collector the robot counts as full, so the work condition built on this fails.
bool TokenHelper::HasSpace() const {
    const TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get();
    return stack != nullptr && stack->HasSpace();
}

// Compares the destination, not the robot's own position, with the market, so it can hold while
// the robot is still on its way. The limit 1e-10 applies to the squared distance, which means
// 0.00001 units: GoToMarket has to assign the market's position unchanged.
bool TokenHelper::IsAtMarket() const {
    const Engine::Transform* const market = marketTransform.Get();
    if (market == nullptr) {
        return false;
    }
    const glm::vec3 difference = DestinationPoint() - market->position();
    return glm::dot(difference, difference) < 1e-10f;
}

bool TokenHelper::IsSelectedTokenGone() const {
    return SelectedToken.Get() == nullptr;
}

void TokenHelper::ChooseAndGoToToken() {
    // A previous choice no longer holds its token for this robot.
    DeselectToken();
    QuorVella::TokenManager* const registry = _tokenManager.Get();
    Token* const                   token = registry != nullptr ? registry->GetRandomToken() : nullptr;
    // Stored before the claim is checked, so this may briefly point to a token another robot
    // holds. The ownership test in DeselectToken keeps that robot's claim intact.
    SelectedToken = token;
    if (token == nullptr) {
        return;
    }
    // Another robot's choice stays its own; this robot picks again on a later step.
    const TokenHelper* const chooser = token->selectedNpc.Get();
    if (token->IsCollected() || (chooser != nullptr && chooser != this)) {
        return;
    }
    token->selectedNpc = this;
    TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get();
    if (stack != nullptr) {
        stack->SetCanCollectToken(true);
    }

    glm::vec3                      position = token->transform()->position();
    const Engine::Rigidbody* const body = token->tokenRb.Get();
    const bool                     kinematic = body != nullptr && body->isKinematic();
    // A token at height -1.5, or a kinematic one at 6, is put at 2 with x and z kept. A
    // non-kinematic one at 6 is left where it is.
    if (position.y < LowestTokenHeight || (position.y > HighestKinematicHeight && kinematic)) {
        position.y = PutBackHeight;
        token->transform()->set_position(position);
    }

    Engine::NavMeshHit hit;
    if (!Engine::NavMesh::SamplePosition(position, hit, ReachRadius, Engine::NavMesh::AllAreas)) {
        // No floor near the token: the robot would never get there, so it takes it where it lies.
        if (stack != nullptr) {
            stack->TryToCollect(token);
        }
        return;
    }
    // The early returns above leave this false, which is how a state table knows that it has to
    // choose again.
    IsTokenSelected = true;
    GoToToken();
    if (stack != nullptr && glm::distance(transform()->position(), position) < CollectAtOnceDistance) {
        stack->TryToCollect(token);
    }
}

void TokenHelper::GoToToken() {
    Token* const token = SelectedToken.Get();
    if (token == nullptr) {
        return;
    }
    const glm::vec3 own = transform()->position();
    // Catches a token at, say, -0.8, which the limit of -1 in ChooseAndGoToToken lets pass. With
    // the robot at (3, 0, 4) the token moves to (3, 1, 4) and the destination becomes the robot's
    // own spot.
    if (token->transform()->position().y < -0.5f) {
        token->transform()->set_position(own + glm::vec3(0, 1, 0));
    }
    const glm::vec3 target = token->transform()->position();
    AssignDestination(glm::vec3(target.x, own.y, target.z));
}

void TokenHelper::GoToMarket() {
    TokenAndMoneySystem::TokenCollector* const stack = tokenCollector.Get();
    if (stack != nullptr) {
        stack->SetCanCollectToken(false);
        if (stack->HasItem()) {
            // Raised before the exchange call: if that call emptied the stack at once, the signal
            // would clear the flag first, and setting it afterwards would leave the robot spending
            // with nothing to end it.
            IsSpending = true;
            stack->TryToExchangeToken();
        }
    }
    if (const Engine::Transform* const market = marketTransform.Get()) {
        AssignDestination(market->position());
    }
    DeselectToken();
}

void TokenHelper::DeselectToken() {
    if (Token* const token = SelectedToken.Get(); token != nullptr && token->selectedNpc.Get() == this) {
        token->selectedNpc = nullptr;
    }
    SelectedToken = nullptr;
    IsTokenSelected = false;
}

void TokenHelper::StartWalkingAnimation() {
    if (Engine::Animator* const body = animator.Get()) {
        body->SetBool(Run, true);
    }
}

void TokenHelper::StopWalkingAnimation() {
    if (Engine::Animator* const body = animator.Get()) {
        body->SetBool(Run, false);
    }
}

// Idle has to be added first to keep index 0. The raw pointers stay valid while the caller's
// vector grows, because it moves the unique_ptrs and not the states they own.
TokenHelper::SharedStates TokenHelper::AddSharedStates(std::vector<std::unique_ptr<FSMState>>& states) {
    SharedStates shared;
    states.push_back(std::make_unique<FSMState>("idle"));
    shared.idle = states.back().get();
    states.push_back(std::make_unique<FSMState>("walking"));
    shared.walking = states.back().get();
    states.push_back(std::make_unique<FSMState>("market"));
    shared.market = states.back().get();
    return shared;
}

void TokenHelper::AddWalkingActions(FSMState& walking) {
    walking.AddActionOnEnter([this]() { StartWalking(); });
    walking.AddActionOnUpdate([this]() { MovementStackControl(); });
    walking.AddActionOnExit([this]() { StopWalking(); });
}

}  // namespace Helpers
