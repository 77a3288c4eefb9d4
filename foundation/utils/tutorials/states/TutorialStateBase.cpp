/*
 * Fills the two ids shared by the state records, either generated and copied from a tutorial or
 * taken over from the caller.
 */
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include "foundation/utils/tutorials/ITutorial.h"
#include "platform/engine/Random.h"

#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// Two records of one tutorial share _tutorialId but differ in _id.
TutorialStateBase::TutorialStateBase(const ITutorial& tutorial)
    : _id(Engine::Guid::NewGuidText()), _tutorialId(tutorial.Id()) {}

TutorialStateBase::TutorialStateBase(std::string id, std::string tutorialId)
    : _id(std::move(id)), _tutorialId(std::move(tutorialId)) {}

}  // namespace MetaKit::Tembu::UI::Tutorials::States
