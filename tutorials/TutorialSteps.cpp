/*
 * Gives step owners free functions, so they need not hold the tutorial system. Each call looks up
 * the running system and gives up quietly when there is none. Completion then goes through the
 * registered element, and a re-check of the remaining tutorials is started without waiting for its
 * result.
 */
#include "tutorials/TutorialSteps.h"

#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/Transform.h"
#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialSystem.h"

#include <any>
#include <memory>
#include <vector>

namespace Quorvella::Tutorial {

void AnnounceTarget(const std::string& tutorialId, Engine::Transform* target) {
    const std::shared_ptr<Managers::TutorialSystem> system = Managers::TutorialSystem::Find();
    if (system == nullptr || system->IsTutorialCompleted(tutorialId)) {
        return;
    }
    if (QuorVella::EventManager* const bus = QuorVella::EventManager::Instance()) {
        bus->TriggerEvent(TutorialAbstract::SetTargetTutorialEvent,
                          std::vector<std::any>{std::any(tutorialId), std::any(target)});
    }
}

bool CompleteSpecificTutorial(const std::string& tutorialId) {
    const std::shared_ptr<Managers::TutorialSystem> system = Managers::TutorialSystem::Find();
    if (system == nullptr || system->IsTutorialCompleted(tutorialId)) {
        return false;
    }
    TutorialAbstract* const element = system->FindElement(tutorialId);
    if (element == nullptr) {
        system->WarnMissingElement(tutorialId);
        return false;
    }
    // The element completes before the re-check starts; in the other order the re-check could
    // still select the step that is just ending.
    element->CompleteTutorial();
    system->CheckAllUncompletedTutorials().Forget();
    return true;
}

bool CompletePendingTutorial(const std::string& tutorialId) {
    const std::shared_ptr<Managers::TutorialSystem> system = Managers::TutorialSystem::Find();
    // Stops before the element lookup, so no missing-element warning is logged when the
    // uncompleted list is absent or empty.
    if (system == nullptr || !system->UncompletedTutorials() || system->UncompletedTutorials()->IsEmpty()) {
        return false;
    }
    return CompleteSpecificTutorial(tutorialId);
}

void RecheckTutorials() {
    if (const std::shared_ptr<Managers::TutorialSystem> system = Managers::TutorialSystem::Find()) {
        system->CheckAllUncompletedTutorials().Forget();
    }
}

}  // namespace Quorvella::Tutorial
