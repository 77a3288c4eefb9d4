/*
 * Keeps one process-wide map from store type to shared billing object, filled at registration and
 * read at lookup. It is built on first use, so registration does not depend on static
 * initialisation order.
 */
#include "platform/kit/systems/StoreBilling.h"

#include "platform/engine/Errors.h"
#include "platform/kit/systems/IStoreBilling.h"

#include <map>

namespace MetaKit {
namespace {

std::map<StoreType, std::shared_ptr<IStoreBilling>>& Table() {
    static std::map<StoreType, std::shared_ptr<IStoreBilling>> table;  // looked up by store only
    return table;
}

}  // namespace

void StoreBilling::Register(StoreType store, std::shared_ptr<IStoreBilling> billing) {
    if (!billing) {
        throw Engine::ArgumentNullException("No billing given for the store.");
    }
    Table()[store] = std::move(billing);
}

void StoreBilling::Unregister(StoreType store) {
    Table().erase(store);
}

std::shared_ptr<IStoreBilling> StoreBilling::Find(StoreType store) {
    const auto found = Table().find(store);
    // The caller shares ownership, so a billing it already holds outlives Unregister and Clear.
    return found == Table().end() ? nullptr : found->second;
}

void StoreBilling::Clear() {
    Table().clear();
}

}  // namespace MetaKit
