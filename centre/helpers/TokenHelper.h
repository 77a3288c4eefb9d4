#pragma once

#include "centre/helpers/BaseHelperAI.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <any>
#include <memory>
#include <string_view>
#include <vector>

namespace Collectables {
class Token;
}  // namespace Collectables

namespace Engine {
class Transform;
}  // namespace Engine

namespace FSM {
class FSMState;
}  // namespace FSM

namespace QuorVella {
class TokenManager;
}  // namespace QuorVella

namespace TokenAndMoneySystem {
class TokenCollector;
}  // namespace TokenAndMoneySystem

namespace Helpers {

// A robot that carries floor tokens to the exchange (its market). It picks a random token of the
// registry, walks to it, lets its stack pick it up and, when the floor is empty or its stack is
// full, walks to the market, where the stack exchanges its tokens once the robot stands still.
// A token it chose remembers it (selectedNpc), so that two robots never chase the same token and
// the token can clear the robot's choice when someone else takes it.
class TokenHelper : public BaseHelperAI, public QuorVella::IEventListener {
public:
    static constexpr const char* TokenExchangeAreaAvailableEvent = "TokenExchangeAreaAvailable";
    static constexpr float       LowestTokenHeight = -1.0f;      // below it a token fell through the floor
    static constexpr float       HighestKinematicHeight = 5.5f;  // above it a held token is stuck up high
    static constexpr float       PutBackHeight = 2.0f;           // where such a token is put back
    static constexpr float       ReachRadius = 10.0f;            // how far the floor may lie from a token
    static constexpr float       CollectAtOnceDistance = 1.0f;

    void Reflect(Engine::Fields& fields) override;
    // Listens for the market unless the scene set it, takes the registry, then builds the states.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    void ChooseAndGoToToken();
    void GoToToken();
    void GoToMarket();
    // Clears the choice; the token forgets this robot too.
    void DeselectToken();
    // The stack's exchange ended empty: the robot stops spending.
    void CheckTokenCount() { IsSpending = false; }
    void StartExchangeToken() { IsSpending = true; }
    void FinishExchangeToken() { IsSpending = false; }

    // The conditions of the state tables.
    bool HasFloorTokens() const;
    bool HasSpace() const;
    bool IsAtMarket() const;
    bool IsSelectedTokenGone() const;

    Collectables::Token*                 GetSelectedToken() const;
    TokenAndMoneySystem::TokenCollector* Collector() const { return tokenCollector.Get(); }

    Engine::Ref<TokenAndMoneySystem::TokenCollector> tokenCollector;
    Engine::Ref<Engine::Transform>                   marketTransform;  // the token exchange
    Engine::Ref<Collectables::Token>                 SelectedToken;
    bool                                             IsSpending = false;  // carrying tokens to the exchange
    bool                                             IsTokenSelected = false;

protected:
    void StartWalkingAnimation() override;
    void StopWalkingAnimation() override;
    void StopListeningForMarket();

    // The states every token robot shares: idle (index 0), walking and market.
    struct SharedStates {
        FSM::FSMState* idle = nullptr;
        FSM::FSMState* walking = nullptr;
        FSM::FSMState* market = nullptr;
    };
    static SharedStates AddSharedStates(std::vector<std::unique_ptr<FSM::FSMState>>& states);
    void                AddWalkingActions(FSM::FSMState& walking);

    Engine::Ref<QuorVella::TokenManager> _tokenManager;

private:
    bool                _listeningForMarket = false;
    bool                _bagEmptySubscribed = false;
    Engine::SignalToken _bagEmptyToken;
};

}  // namespace Helpers
