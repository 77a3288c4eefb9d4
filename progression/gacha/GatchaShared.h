#pragma once

#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"

#include <any>
#include <cstdint>
#include <limits>

// What the gacha machine's components share: its device preferences, its sounds and its pool.
namespace QuorVella::GatchaShared {

inline constexpr const char* TokenAmountKey = "GatchaTokenAmountInGatchaMachine";
inline constexpr const char* SpinTriggerEvent = "GatchaMachineSpinTrigger";
inline constexpr const char* UpdateUIEvent = "UpdateGatchaUI";

// Tokens fed into the machine since its last spin.
// Tokens fed into the machine since its last spin. A spin takes a few, so a count below none or at
// the end of 32 bits (a damaged store) is held where the next token still counts.
inline int32_t TokensInMachine() {
    return Engine::PlayerPrefs::GetIntWithin(TokenAmountKey, 0, 0, std::numeric_limits<int32_t>::max() - 1);
}

inline void PlaySound(const char* name) {
    Quorvella::Systems::Sound::SoundManager::PlayInScene(name, 0.05f);
}

inline void Raise(const char* eventType, const std::any& payload = {}) {
    if (EventManager* const bus = EventManager::Instance()) {
        bus->TriggerEvent(eventType, payload);
    }
}

// The map's pool of gacha token models, or none.
inline ObjectPools::Poolable<Engine::Transform>* TokenPool() {
    const General::GameManager* const host = General::GameManager::Instance();
    auto* const pools = host != nullptr ? host->GetSystem<Quorvella::Systems::Pool::PoolManager>() : nullptr;
    if (pools == nullptr) {
        return nullptr;
    }
    try {
        return pools->AccessPoolWithType<Engine::Transform>(Quorvella::Systems::Pool::PoolType::GatchaToken);
    } catch (const Engine::ArgumentException&) {
        return nullptr;  // a scene without the pool: the tokens move without models
    }
}

}  // namespace QuorVella::GatchaShared
