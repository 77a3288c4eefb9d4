#pragma once

#include "arcade_components/characters/ExchangeNPCBase.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <vector>

namespace TembuPavro::Arcade {

class ResourceExchanger;

// A buyer at the exchangers of the production floor, for ever: idles, queues at one of its
// exchangers (waiting while that one is not built), buys an amount of one of the goods the
// exchanger requests and walks home. An exchanger that requests nothing sends it back to idling
// where it stands, to choose again later.
class ResourceExchangeNPC final : public ExchangeNPCBase {
    ENGINE_COMPONENT("ResourceExchangeNPC")

public:
    enum class NPCState : int32_t {
        ChooseTargetExchange = 0,
        Travelling = 1,
        WaitingInLine = 2,
        WaitingIdleTime = 3,
        ExchangingResources = 4,
    };

    // Holds the character when its idle time is over, until released; nothing in the framework
    // calls it.
    void Pause(bool state) { _paused = state; }

    NPCState                                           CurrentState() const { return _currentState; }
    NPCState                                           NextState() const { return _nextState; }
    bool                                               Paused() const { return _paused; }
    ResourceExchanger*                                 CurrentExchangerTarget() const;
    const std::vector<Engine::Ref<ResourceExchanger>>& TargetExchangers() const { return _targetExchangers; }

protected:
    bool                   FindTargets() override;
    void                   LogMissingTargets() const override;
    Engine::Routine        NPCLoop() override;
    ResourceExchangerBase* CurrentExchanger() const override;

private:
    std::vector<Engine::Ref<ResourceExchanger>> _targetExchangers;
    Engine::Ref<ResourceExchanger>              _currenResourceExchangerTarget;
    NPCState                                    _currentState = NPCState::WaitingIdleTime;
    NPCState                                    _nextState = NPCState::WaitingIdleTime;
    bool                                        _paused = false;
};

}  // namespace TembuPavro::Arcade
