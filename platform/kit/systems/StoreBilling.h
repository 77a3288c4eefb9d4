#pragma once

#include "platform/kit/systems/StoreType.h"

#include <memory>

namespace MetaKit {

class IStoreBilling;

// The process's billing per app store, as a device has one store app. The game's boot registers
// the store stand-in under StoreType::Android, so an economy system built with that store type
// (as the start-up coordinator builds it) finds it. A store nobody registered has no billing:
// real-money purchases then fail and prices read "???".
class StoreBilling {
public:
    // Replaces whatever was registered for the store.
    static void                           Register(StoreType store, std::shared_ptr<IStoreBilling> billing);
    static void                           Unregister(StoreType store);
    static std::shared_ptr<IStoreBilling> Find(StoreType store);
    static void                           Clear();
};

}  // namespace MetaKit
