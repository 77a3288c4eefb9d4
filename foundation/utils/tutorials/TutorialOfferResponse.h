#pragma once

#include <cstdint>

namespace MetaKit::Tembu::UI::Tutorials {

// The player's answer when a tutorial is offered.
enum class TutorialOfferResponse : int32_t {
    Accepted = 0,
    Declined = 1,
};

}  // namespace MetaKit::Tembu::UI::Tutorials
