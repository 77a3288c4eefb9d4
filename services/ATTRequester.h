#pragma once

#include "platform/engine/Behaviour.h"

namespace Quorvella::ATT {

// The boot splash's tracking-permission requester. Only the other mobile platform has a
// tracking-permission dialog; here a request just removes the requester's scene object.
class ATTRequester final : public Engine::Behaviour {
    ENGINE_COMPONENT("ATTRequester")

public:
    // Destroys this requester's scene object (at the end of the frame); nothing is shown.
    void Request();
    // Only a warning that the dialog was asked for on a platform without it. Nothing calls it.
    void RequestAuthorizationTracking();
};

}  // namespace Quorvella::ATT
