#pragma once

#include "foundation/utils/tutorials/TutorialStateType.h"
#include "foundation/utils/tutorials/states/TutorialStateBase.h"

#include <exception>
#include <string>
#include <utility>

namespace MetaKit::Tembu::UI::Tutorials::States {

// The run stopped on an error; Exception is that error, or null when the run met a state it
// does not know.
class TutorialError final : public TutorialStateBase {
public:
    TutorialError(const ITutorial& tutorial, std::exception_ptr exception)
        : TutorialStateBase(tutorial), _exception(std::move(exception)) {}
    TutorialError(std::string id, std::string tutorialId, std::exception_ptr exception)
        : TutorialStateBase(std::move(id), std::move(tutorialId)), _exception(std::move(exception)) {}

    TutorialStateType         Type() const override { return TutorialStateType::Error; }
    const std::exception_ptr& Exception() const { return _exception; }

private:
    const std::exception_ptr _exception;
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
