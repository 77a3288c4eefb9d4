// Reusing pooled scene objects against making and destroying a copy each time.
//
// Baseline before the pool's constant-time double-release check (Release, one quiet machine):
// a take and return through a pool component cost 0.5 us per item at 20 items and 2.0 us at
// 1,000, as each return scanned the free queue. The cost per item should now be flat.
#include "foundation/services/GatchaTokenPool.h"
#include "foundation/services/ObjectPooling.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A template shaped like a pooled token: a root with a few children.
Engine::GameObject* MakeTemplate() {
    Engine::GameObject* const root = Engine::GameObject::Create("Token");
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject::Create("Part", root->transform());
    }
    root->SetActive(false);
    return root;
}

// Takes N objects from a pool that already holds them, then gives all N back.
void BM_PoolTakeReturn(benchmark::State& state) {
    Engine::Runtime::Reset();
    const auto                count = static_cast<int32_t>(state.range(0));
    Engine::GameObject* const original = MakeTemplate();
    Engine::GameObject* const host = Engine::GameObject::Create("Pool");
    host->SetActive(false);
    auto* const pool = host->AddComponent<ObjectPools::GatchaTokenPool>();
    pool->poolObject = original->transform();
    pool->maxCount = count;
    host->SetActive(true);

    std::vector<Engine::Transform*> out(static_cast<size_t>(count));
    for (auto _ : state) {
        for (auto& obj : out) {
            obj = pool->Pool->Get();
        }
        for (Engine::Transform* obj : out) {
            pool->Pool->Release(obj);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_PoolTakeReturn)->Arg(20)->Arg(200)->Arg(1000);

// The bare pool without callbacks: N objects taken, then all N given back; what is left is the
// pool's own bookkeeping, the free queue and the double-release check.
void BM_BarePoolTakeReturn(benchmark::State& state) {
    using QuorVella::Scripts::Optimization::ObjectPooling;
    Engine::Runtime::Reset();
    const auto                       count = static_cast<int32_t>(state.range(0));
    ObjectPooling<Engine::Transform> pool([] { return Engine::GameObject::Create("Item")->transform(); },
                                          nullptr, nullptr, std::nullopt, count, 100000);
    std::vector<Engine::Transform*>  out(static_cast<size_t>(count));
    for (auto _ : state) {
        for (auto& obj : out) {
            obj = pool.Get();
        }
        for (Engine::Transform* obj : out) {
            pool.Release(obj);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_BarePoolTakeReturn)->Arg(20)->Arg(1000);

// Makes N copies of the template, then destroys all N.
void BM_InstantiateDestroy(benchmark::State& state) {
    Engine::Runtime::Reset();
    const auto                count = static_cast<int32_t>(state.range(0));
    Engine::GameObject* const original = MakeTemplate();
    Engine::GameObject* const parent = Engine::GameObject::Create("Parent");

    std::vector<Engine::Transform*> out(static_cast<size_t>(count));
    for (auto _ : state) {
        for (auto& obj : out) {
            obj = Engine::Instantiate(original->transform(), parent->transform());
            obj->gameObject()->SetActive(true);
        }
        for (Engine::Transform* obj : out) {
            Engine::DestroyImmediate(obj->gameObject());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_InstantiateDestroy)->Arg(20)->Arg(200)->Arg(1000);

}  // namespace
