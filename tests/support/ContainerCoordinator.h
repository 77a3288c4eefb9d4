#pragma once

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"

#include <memory>

namespace TestSupport {

// A kit coordinator whose container is the one a fixture built and initialised itself: set
// `NextContainer` before adding the component, and reset it when the test ends.
class ContainerCoordinator final : public MetaKit::MetaKitCoordinator {
    ENGINE_COMPONENT("TestSupport.ContainerCoordinator")

public:
    static inline std::shared_ptr<MetaKit::SystemsContainer> NextContainer;

protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        std::shared_ptr<MetaKit::SystemsContainer> container = NextContainer;
        co_return container;
    }
};

}  // namespace TestSupport
