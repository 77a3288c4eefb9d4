/*
 * Keeps a pile of bills as a stack of handles whose size is the count, with empty handles for
 * bills that are counted but have no object. The constructor takes the pool and rebuilds the pile
 * from the saved document; after that ExpectMoney announces bills, AddMoney lands them on top and
 * MoneyDumping takes them off again, each change writing the landed and pending total back.
 * PlaceCash turns a stack index into a position. The tween callbacks hold handles and not the pile
 * itself, because a bill or the pool may be gone when they run.
 */
#include "centre/tokens/MoneyBale.h"

#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/services/PoolManager.h"
#include "foundation/services/PoolType.h"
#include "foundation/services/Poolable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <utility>
#include <variant>

#include <fmt/format.h>

namespace TokenAndMoneySystem {
namespace {

// The most bills a pile restores: a million bills are five million cash, beyond any stretch of
// play left uncollected.
constexpr int64_t kMaxRestoredBills = 1'000'000;

}  // namespace

using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

MoneyBale::MoneyBale(std::vector<Engine::Ref<Engine::Transform>> placements, float layerSpacing,
                     std::weak_ptr<QuorVella::SaveSystem> saveSystem)
    : _layerSpacing(layerSpacing), _placements(std::move(placements)), _saveSystem(std::move(saveSystem)) {
    if (_placements.empty()) {
        Engine::Debug::LogError(
            "MoneyBale has no bill placements; every bill lies at the world origin. Give the token "
            "exchange its placements.");
    }
    const General::GameManager* const host = General::GameManager::Instance();
    if (PoolManager* const pools = host != nullptr ? host->GetSystem<PoolManager>() : nullptr) {
        _moneyPool = pools->AccessPoolWithType<Engine::Transform>(PoolType::Money);
    }
    if (_moneyPool.Get() == nullptr) {
        Engine::Debug::LogError(
            "MoneyBale found no Money pool in the scene's PoolManager; no bill is shown.");
    }
    // Must come last: it reads the placements and the pool, and without the pool it would restore
    // each bill as an empty handle.
    SpawnMoneyOnStart();
}

ObjectPools::Poolable<Engine::Transform>* MoneyBale::Pool() const {
    ObjectPools::Poolable<Engine::Transform>* const pool = _moneyPool.Get();
    // Covers both a destroyed pool component and one whose inner pool is not set, so callers need
    // only test the result for null.
    return pool != nullptr && pool->Pool != nullptr ? pool : nullptr;
}

int32_t MoneyBale::GetFloorCount(int32_t index) const {
    // At least 1, so that an empty placement list does not divide by zero.
    const int32_t placements = std::max<int32_t>(1, static_cast<int32_t>(_placements.size()));
    // With 4 placements, index 9 lies on floor 2, while index 230 would be floor 57 and is held at
    // 55.
    return std::min(index / placements, FLOOR_LIMIT);
}

bool MoneyBale::IsUpperItem(int32_t index) const {
    const int32_t placements = std::max<int32_t>(1, static_cast<int32_t>(_placements.size()));
    // With 4 placements, index 223 is on floor 55 and still shown; index 224 starts floor 56 and
    // is the first upper bill.
    return index / placements > FLOOR_LIMIT;
}

int32_t MoneyBale::VisibleCount() const {
    return static_cast<int32_t>(
        std::count_if(_moneyeStack.begin(), _moneyeStack.end(),
                      [](const Engine::Ref<Engine::Transform>& bill) { return bill.Get() != nullptr; }));
}

void MoneyBale::SpawnMoneyOnStart() {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.lock();
    QuorVella::SavedData* const document = saves != nullptr ? saves->MapSavedData() : nullptr;
    // With no save system or document the pile starts empty.
    if (document == nullptr) {
        return;
    }
    const int64_t stored = document->FindWholeNumber(MoneyOnCaseKey).value_or(0);
    // A count no play reaches (a damaged or edited save) would take the memory of a bill for each.
    const int64_t saved = std::clamp<int64_t>(stored, 0, kMaxRestoredBills);
    if (saved != stored) {
        Engine::Debug::LogWarning(
            fmt::format("MoneyBale: the saved \"{}\" of {} bills is outside 0 to {}; the pile "
                        "starts with {}",
                        MoneyOnCaseKey, stored, kMaxRestoredBills, saved));
    }
    ObjectPools::Poolable<Engine::Transform>* const pool = Pool();
    _moneyeStack.reserve(static_cast<size_t>(std::max<int64_t>(saved, 0)));
    for (int64_t i = 0; i < saved; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (pool == nullptr || IsUpperItem(index)) {
            // Never shown: counted only, with no object to hand out and take back.
            _moneyeStack.emplace_back();
            continue;
        }
        Engine::Transform* const bill = pool->Pool->Get();
        bill->gameObject()->SetActive(true);
        // The loop index equals the bill's place in the stack, because each pass adds exactly one
        // entry, shown or not.
        PlaceCash(bill, index);
        _moneyeStack.emplace_back(bill);
    }
}

void MoneyBale::AddMoney(Engine::Transform* bill) {
    // Read before the push, so it is the place the new bill is about to take.
    const int32_t index = ItemCount();
    // An announced bill moves from pending to landed and leaves the saved total unchanged: 10
    // landed and 3 pending become 11 and 2, still 13. A bill that was not announced raises the
    // total by one.
    if (_pending > 0) {
        --_pending;
    }
    if (bill != nullptr) {
        PlaceCash(bill, index);
    }
    // An upper bill is only counted here, since the jump begun in PlaceCash gives its object back
    // to the pool on landing. A null bill is counted too, so its cash is not lost.
    if (bill != nullptr && !IsUpperItem(index)) {
        _moneyeStack.emplace_back(bill);
    } else {
        _moneyeStack.emplace_back();
    }
    Save();
}

void MoneyBale::ExpectMoney(int32_t bills) {
    if (bills <= 0) {
        return;
    }
    _pending += bills;
    Save();
}

void MoneyBale::PlaceCash(Engine::Transform* bill, int32_t index) {
    const int32_t                  placements = static_cast<int32_t>(_placements.size());
    const Engine::Transform* const placement =
        placements > 0 ? _placements[static_cast<size_t>(index % placements)].Get() : nullptr;
    const glm::vec3 at = placement != nullptr ? placement->position() : glm::vec3(0, 0, 0);
    // Without placements each bill is a floor of its own, which agrees with IsUpperItem dividing
    // by 1 in that case.
    const int32_t   floor = placements > 0 ? index / placements : index;
    // The height comes from the floor alone, not from the placement: at a spacing of 0.1, floor 3
    // lies at y 0.3.
    const glm::vec3 target(at.x, _layerSpacing * static_cast<float>(std::min(floor, FLOOR_LIMIT)), at.z);
    const float     turn = Engine::Random::Range(80.0f, 100.0f);
    const Engine::Ref<Engine::Transform> billRef(bill);
    Tweening::Sequence                   jump = Tweening::DOJump(bill, target, 1.0f, 1, 0.5f);
    jump.OnStart([billRef, turn]() {
        if (Engine::Transform* const moving = billRef.Get()) {
            Tweening::DORotate(moving, glm::vec3(0, turn, 0), 0.15f);
        }
    });
    // Tests the unclamped floor, the same condition as IsUpperItem, so precisely the bills that
    // the stack holds as empty handles are released.
    if (floor > FLOOR_LIMIT) {
        const Engine::Ref<ObjectPools::Poolable<Engine::Transform>> pool = _moneyPool;
        jump.OnComplete([billRef, pool]() {
            ObjectPools::Poolable<Engine::Transform>* const owner = pool.Get();
            if (billRef.Get() != nullptr && owner != nullptr && owner->Pool != nullptr) {
                owner->Pool->Release(billRef);
            }
        });
    }
}

int32_t MoneyBale::MoneyDumping(glm::vec3 target) {
    if (_moneyeStack.empty()) {
        return 0;
    }
    int32_t                        taken = 0;
    Engine::Ref<Engine::Transform> visible;
    // With 4 placements and 226 bills, indices 225 and 224 are upper and 223 is not, so three
    // bills go and 15 cash is returned. Index 0 is never upper, so the loop always ends on a bill
    // of a shown floor.
    while (!_moneyeStack.empty()) {
        const int32_t index = ItemCount() - 1;
        visible = _moneyeStack.back();
        _moneyeStack.pop_back();
        ++taken;
        if (!IsUpperItem(index)) {
            break;
        }
    }
    // Count and cash are settled at once; the flight below is only for show, and a bill without an
    // object still pays.
    Save();

    if (Engine::Transform* const bill = visible.Get()) {
        // The bill may still be jumping onto the pile, and that tween would pull against the new
        // one.
        Tweening::Tweens::Kill(bill);
        const float turn = static_cast<float>(Engine::Random::Range(0, 180));
        Tweening::DOLocalRotate(bill, glm::vec3(0, turn, 0), CASH_JUMP_TIME);
        const Engine::Ref<ObjectPools::Poolable<Engine::Transform>> pool = _moneyPool;
        Tweening::DOJump(bill, target, BASE_JUMP_POWER, 1, CASH_JUMP_TIME).OnComplete([visible, pool]() {
            Engine::Transform* const landed = visible.Get();
            if (landed == nullptr) {
                return;
            }
            landed->gameObject()->SetActive(false);
            ObjectPools::Poolable<Engine::Transform>* const owner = pool.Get();
            if (owner != nullptr && owner->Pool != nullptr) {
                owner->Pool->Release(visible);
            }
        });
    }
    return taken * CashPerBill;
}

void MoneyBale::Save() const {
    const std::shared_ptr<QuorVella::SaveSystem> saves = _saveSystem.lock();
    QuorVella::SavedData* const document = saves != nullptr ? saves->MapSavedData() : nullptr;
    if (document != nullptr) {
        // Pending bills are included, so ExpectMoney must save as well as AddMoney.
        document->SetData(MoneyOnCaseKey, QuorVella::SaveValue(ItemCount() + _pending));
    }
}

}  // namespace TokenAndMoneySystem
