#pragma once

#include <cstdint>

namespace TembuPavro::Arcade {

// A character that waits in the lines of a device (an exchanger or a checkout counter). The
// device moves it with these two calls; the character walks to the place itself, from the device's
// LinePlace and its own gap between neighbours. Implemented by scene components only: the device
// keys its requests by the component's instance id and notices its destruction.
class ILineQueueCharacter {
public:
    virtual ~ILineQueueCharacter() = default;

    // Its place in the line it has joined changed (0 is the head).
    virtual void RefreshQueueTurn(int32_t turn) = 0;
    // The place it is walking to, before it joins, changed.
    virtual void RefreshLineQueueRequest(int32_t queueIndex, int32_t turn) = 0;
};

}  // namespace TembuPavro::Arcade
