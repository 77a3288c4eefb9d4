#pragma once

#include "centre/player/IWaitable.h"

#include <glm/vec3.hpp>

// Something that takes cash from the pile: collected bills fly to its pocket.
class ICashCollector : public IWaitable {
public:
    virtual glm::vec3 PocketPosition() const = 0;
};
