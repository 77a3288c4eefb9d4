#pragma once

#include "platform/engine/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
}  // namespace Engine

namespace ObjectPools {
template <class T>
class Poolable;
}  // namespace ObjectPools

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

namespace TokenAndMoneySystem {

// The map's cash pile beside the token exchange: bills in layers over the placements, bill i on
// placement i mod n and floor i / n. Floors above 55 are never shown: such a bill jumps onto floor
// 55 and goes back to the pool, but stays counted. The count is set in the map document as
// "MoneyOnCase" after every change (the save system mirrors the document once, at the end of the
// frame, in the same commit as the wallet's credit), so the pile comes back after a restart; bills
// of tokens that have left a stack but not landed yet are counted in it as well (their earnings
// are counted already), so a scene that ends meanwhile loses none.
class MoneyBale {
public:
    static constexpr int32_t     FLOOR_LIMIT = 55;
    static constexpr float       CASH_JUMP_TIME = 0.35f;
    static constexpr float       BASE_JUMP_POWER = 2.0f;
    static constexpr int32_t     CashPerBill = 5;
    static constexpr const char* MoneyOnCaseKey = "MoneyOnCase";

    // Takes the scene's Money pool and rebuilds the saved pile.
    MoneyBale(std::vector<Engine::Ref<Engine::Transform>> placements, float layerSpacing,
              std::weak_ptr<QuorVella::SaveSystem> saveSystem);

    // Puts the bill on the pile at the next index and saves the count.
    void AddMoney(Engine::Transform* bill);
    // Bills announced before they arrive (a token in flight): counted in the saved count from now;
    // each AddMoney that follows takes one of them.
    void ExpectMoney(int32_t bills);
    // Takes bills off the top towards the target and returns their cash: the top visible bill and
    // every upper one above it. 0 when the pile is empty.
    int32_t MoneyDumping(glm::vec3 target);

    bool    HasItem() const { return ItemCount() > 0; }
    int32_t ItemCount() const { return static_cast<int32_t>(_moneyeStack.size()); }
    int32_t PendingCount() const { return _pending; }
    int32_t GetFloorCount(int32_t index) const;
    bool    IsUpperItem(int32_t index) const;
    // Visible bill objects on the pile (upper ones are only counted).
    int32_t VisibleCount() const;
    void    PlaceCash(Engine::Transform* bill, int32_t index);
    void    SpawnMoneyOnStart();

private:
    void                                      Save() const;
    ObjectPools::Poolable<Engine::Transform>* Pool() const;

    float                                                 _layerSpacing;
    std::vector<Engine::Ref<Engine::Transform>>           _placements;
    std::vector<Engine::Ref<Engine::Transform>>           _moneyeStack;  // upper bills are kept as none
    std::weak_ptr<QuorVella::SaveSystem>                  _saveSystem;
    Engine::Ref<ObjectPools::Poolable<Engine::Transform>> _moneyPool;
    int32_t                                               _pending = 0;  // bills in flight from the exchange
};

}  // namespace TokenAndMoneySystem
