#pragma once

#include "centre/tokens/Token.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/Poolable.h"

namespace ObjectPools {

// The pool of one token colour (RedJeton, GreenJeton, BlueJeton, OrangeJeton or PurpleJeton):
// each token it hands out learns the pool it came from before it is activated, so it finds its
// way back.
class JetonPool final : public Poolable<Collectables::Token> {
    ENGINE_COMPONENT("JetonPool")

public:
    void Reflect(Engine::Fields& fields) override;
    void OnObjectAcquired(Collectables::Token* token) override;

    Quorvella::Systems::Pool::PoolType poolType = Quorvella::Systems::Pool::PoolType::None;
};

}  // namespace ObjectPools
