#pragma once

#include <string>

namespace Engine {
class Transform;
}  // namespace Engine

namespace Quorvella::Tutorial {

// What the owners of the steps (devices, the player, managers) do with the gameplay tutorials.

// Raises "SetTargetTutorial" with {tutorialId, target} unless the tutorial is done; nothing when
// no tutorial system runs.
void AnnounceTarget(const std::string& tutorialId, Engine::Transform* target);

// The owner's side of a step: when the tutorial is not done yet, completes the element
// registered under the id and starts a re-check of every uncompleted tutorial. An element that
// is not in the scene is warned about (once per id) and nothing else happens. Answers whether
// the element was asked to complete.
bool CompleteSpecificTutorial(const std::string& tutorialId);

// The same for the energy devices' steps, which complete nothing while no tutorial is left.
bool CompletePendingTutorial(const std::string& tutorialId);

// Starts a re-check of every uncompleted tutorial without waiting; a failure is logged.
void RecheckTutorials();

}  // namespace Quorvella::Tutorial
