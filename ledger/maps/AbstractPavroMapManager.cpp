#include "ledger/maps/AbstractPavroMapManager.h"

#include "platform/kit/core/EngineLogger.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/SystemsContainer.h"

namespace TembuPavro::Core {

std::shared_ptr<MetaKit::ILogger> AbstractPavroMapManager::KitLogger() {
    if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
        return coordinator->Container()->SharedLogger();
    }
    return std::make_shared<MetaKit::EngineLogger>();
}

}  // namespace TembuPavro::Core
