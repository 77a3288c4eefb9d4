/*
 * Answers which pool component serves a PoolType, from a map first and from the typeHolder records
 * on a miss. GetItem hands a miss to AddItem, which fills the map as it finds the record. A cached
 * type is not compared with typeHolder again.
 */
#include "foundation/services/PoolManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"

#include <fmt/format.h>

namespace Quorvella::Systems::Pool {

ENGINE_REGISTER_COMPONENT(PoolManager);

void PoolManager::PoolTypeHolder::Reflect(Engine::Fields& fields) {
    fields.Field("type", type);
    fields.Field("holder", holder);
}

void PoolManager::Reflect(Engine::Fields& fields) {
    QuorVella::BaseSystemAbstract::Reflect(fields);
    fields.Field("typeHolder", typeHolder);
}

void PoolManager::InitializeSystem() {
    if (_isInitialized) {
        return;
    }
    // Waiters stay registered: the callback is kept for anyone who reads it later.
    CompleteInitialization(false);
}

Engine::Component* PoolManager::GetItem(PoolType type) {
    const auto cached = _poolsWithType.find(type);
    if (cached != _poolsWithType.end()) {
        return cached->second.Get();
    }
    return AddItem(type);
}

Engine::Component* PoolManager::AddItem(PoolType type) {
    for (const PoolTypeHolder& record : typeHolder) {
        if (record.type == type) {
            // Assignment through operator[] replaces an entry that is already there, so a direct
            // AddItem call brings the cache back in line with typeHolder.
            _poolsWithType[type] = record.holder;
            return record.holder.Get();
        }
    }
    throw Engine::ArgumentException(fmt::format("Error: Missing Poolable item. Type is {}", type));
}

}  // namespace Quorvella::Systems::Pool
