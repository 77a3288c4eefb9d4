/*
 * Subscribes itself to the scene's bus for its whole lifetime and stores a copy of each stat in
 * arrival order.
 */
#pragma once

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Time.h"
#include "rewards/Stat.h"
#include "rewards/abilities/PlayerAbilityManager.h"

#include <any>
#include <string_view>
#include <vector>

namespace RewardsTests {

// Every "PlayerAbilityStatChanges" the scene's bus raises while it lives, with the unscaled time
// it arrived at.
class StatRecorder final : public QuorVella::IEventListener {
public:
    StatRecorder() {
        QuorVella::EventManager::Instance()->AddListener(
            PlayerAbilitySystem::PlayerAbilityManager::StatChangesEvent, this);
    }
    ~StatRecorder() override {
        // The null test lets the recorder outlive the bus; without it the removal could go through
        // a null pointer.
        if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
            bus->RemoveListener(PlayerAbilitySystem::PlayerAbilityManager::StatChangesEvent, this);
        }
    }
    void OnEvent(std::string_view, const std::any& eventData) override {
        // The cast needs the payload to hold exactly a Stat and throws std::bad_any_cast
        // otherwise, so nothing is recorded from another type.
        received.push_back({Engine::Time::unscaledTimeAsDouble(), std::any_cast<::Stat>(eventData)});
    }
    struct Received {
        double at;
        ::Stat stat;
    };
    std::vector<Received> received;
};

}  // namespace RewardsTests
