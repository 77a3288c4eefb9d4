/*
 * Stamps each token a pool hands out with that pool's own type.
 */
#include "centre/tokens/JetonPool.h"

#include "platform/engine/ComponentFactory.h"

namespace ObjectPools {

ENGINE_REGISTER_COMPONENT(JetonPool);

void JetonPool::Reflect(Engine::Fields& fields) {
    Poolable<Collectables::Token>::Reflect(fields);
    fields.Field("poolType", poolType);
}

void JetonPool::OnObjectAcquired(Collectables::Token* token) {
    // Set before the base call, so whatever that triggers already sees the type.
    token->poolType = poolType;
    Poolable<Collectables::Token>::OnObjectAcquired(token);
}

}  // namespace ObjectPools
