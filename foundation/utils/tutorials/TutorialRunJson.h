#pragma once

#include "foundation/utils/tutorials/TutorialRun.h"

#include <string>
#include <string_view>

namespace MetaKit::Tembu::UI::Tutorials {

// The stored form of a tutorial run, so a run can be kept and continued later:
//   {"id", "tutorial_id", "states": [{"type", "id", "tutorial_id", "step_index", "animate",
//    "exception"}]}
// A state carries only the members its record has; "type" is the state type's name, which tells
// which record to read back. An error is stored as its message ("exception", left out when the
// record has none) and read back as an Engine::Exception with that message.
class TutorialRunJson {
public:
    static std::string Write(const TutorialRun& run);
    // Throws FormatException for text that is not a stored run, naming what is wrong.
    static TutorialRun Read(std::string_view text);
};

}  // namespace MetaKit::Tembu::UI::Tutorials
