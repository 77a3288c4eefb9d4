/*
 * Ties a spawn point's time in the booster manager's list to its enabled state: OnEnable adds it
 * and OnDisable takes it out.
 */
#include "progression/boosters/BoosterSpawnPoint.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "progression/boosters/BoosterManager.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(BoosterSpawnPoint);

namespace {

BoosterManager* SceneManager() {
    const General::GameManager* const host = General::GameManager::Instance();
    return host != nullptr ? host->GetSystem<BoosterManager>() : nullptr;
}

}  // namespace

void BoosterSpawnPoint::Reflect(Engine::Fields& /*fields*/) {}

void BoosterSpawnPoint::OnEnable() {
    // Set before registering, so the manager already finds the point free when it is added.
    isAvailable = true;
    if (BoosterManager* const manager = SceneManager()) {
        manager->AddSpawnPoint(this);
    } else {
        Engine::Debug::LogWarning(
            "BoosterSpawnPoint: the scene has no BoosterManager in GameManager.systemRefs; "
            "no booster is placed here.");
    }
}

void BoosterSpawnPoint::OnDisable() {
    // Cleared before the manager lookup, so the point stops counting as free even when no manager
    // is found.
    isAvailable = false;
    if (BoosterManager* const manager = SceneManager()) {
        manager->RemoveSpawnPoint(this);
    }
}

}  // namespace Managers
