/*
 * Registers the requester with the engine's component factory and answers a request by destroying
 * the scene object it sits on, with no result reported.
 */
#include "services/ATTRequester.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Quorvella::ATT {

ENGINE_REGISTER_COMPONENT(ATTRequester);

void ATTRequester::Request() {
    Engine::Destroy(gameObject());
}

void ATTRequester::RequestAuthorizationTracking() {
    Engine::Debug::LogWarning(
        "ATTRequester: the app-tracking-transparency dialog was asked for on a platform that is not iOS.");
}

}  // namespace Quorvella::ATT
