#include "platform/backend/services/liveops/LocalServiceTransport.h"

#include "platform/engine/Errors.h"

#include <utility>

namespace Backend {
namespace {

HandlerTransport::Handler Checked(HandlerTransport::Handler handler) {
    if (!handler) {
        throw Engine::ArgumentNullException("A local service transport needs the service's handler.");
    }
    return handler;
}

}  // namespace

LocalServiceTransport::LocalServiceTransport(Handler handler)
    : HandlerTransport(Checked(std::move(handler))) {}

size_t LocalServiceTransport::DeliveredCount() const {
    return Delivered().size();
}

}  // namespace Backend
