#pragma once

#include "foundation/utils/tutorials/states/ITutorialState.h"

#include <string>

namespace MetaKit::Tembu::UI::Tutorials {
class ITutorial;
}  // namespace MetaKit::Tembu::UI::Tutorials

namespace MetaKit::Tembu::UI::Tutorials::States {

// What every state record holds: its id and its tutorial's id.
class TutorialStateBase : public ITutorialState {
public:
    const std::string& Id() const override { return _id; }
    const std::string& TutorialId() const override { return _tutorialId; }

protected:
    // A new record of `tutorial`, under a new GUID text.
    explicit TutorialStateBase(const ITutorial& tutorial);
    // A record read back from storage, under its stored ids.
    TutorialStateBase(std::string id, std::string tutorialId);

private:
    const std::string _id;
    const std::string _tutorialId;
};

}  // namespace MetaKit::Tembu::UI::Tutorials::States
