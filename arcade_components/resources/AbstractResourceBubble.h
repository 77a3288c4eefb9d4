#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"

#include <string>

namespace TembuPavro::Arcade {

// A panel floating over a device or a character: one line per resource, written by its owner,
// and a progress bar.
class AbstractResourceBubble : public Engine::Behaviour {
public:
    using ResourceLines = Engine::Dictionary<std::string, std::string>;  // resource id -> text

    // `progress` fills the bar, from 0 to 1.
    virtual void SetResources(const ResourceLines& resources, float progress) = 0;
};

}  // namespace TembuPavro::Arcade
