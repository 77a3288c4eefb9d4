// The token road's cost: a frame of a map whose floor holds many registered tokens, a full stack
// exchanging at the token exchange while its bills pile up, and the cash pile's adds and takes.
// The world is built in code: the bus, the map's host with its pool directory and token registry,
// a red token pool and a bill pool, a floor, the exchange with its pile, and a carrier that stands
// still with its stack.
#include "bench/AllocationCounter.h"
#include "centre/core/MoneyPool.h"
#include "centre/player/IWaitable.h"
#include "centre/tokens/JetonPool.h"
#include "centre/tokens/MoneyBale.h"
#include "centre/tokens/Token.h"
#include "centre/tokens/TokenCollector.h"
#include "centre/tokens/TokenExchange.h"
#include "centre/tokens/TokenManager.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/PoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MemoryPreferencesStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kit/core/MetaKitCoordinator.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Collectables::Token;
using Quorvella::Systems::Pool::PoolManager;
using Quorvella::Systems::Pool::PoolType;

// Frames advance by this fixed simulated step, not by real time, so frame counts stand for
// durations: 30 frames are half a second and 90 are a second and a half.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A carrier that always stands still.
class StandingCarrier final : public Engine::Behaviour, public IWaitable {
    ENGINE_COMPONENT("Bench.StandingCarrier")

public:
    bool IsWaiting() const override { return true; }
    // The value is dropped, so nothing that writes the flag through the interface can set the
    // carrier moving during a measurement.
    void set_IsWaiting(bool /*value*/) override {}
};

class TokenWorld {
public:
    // Builds the whole world and runs its first frames. `poolSize` sizes the red token pool only,
    // so a benchmark passes the number of tokens it will have out at once; the bill pool has a
    // size of its own.
    explicit TokenWorld(int poolSize) {
        Engine::Debug::SetConsoleEnabled(false);
        Engine::Debug::SetLevel(Engine::LogLevel::Error);
        // The state reset from here on belongs to the process, and one process runs all the
        // benchmarks. Clearing it and seeding the random numbers with the same value gives each
        // world the same start, whichever ran before it.
        MetaKit::MetaKitCoordinator::ResetInstanceForTests();
        Engine::PlayerPrefs::UseStore(std::make_shared<Engine::MemoryPreferencesStore>());
        Engine::Random::InitState(1);
        Engine::Runtime::Reset();

        Engine::GameObject::Create("EventManager")->AddComponent<QuorVella::EventManager>();
        Engine::GameObject* const hostObject = Engine::GameObject::Create("GameManager");
        // The host stays inactive while its children are added and wired. It is switched on only
        // after the pools' templates and sizes, the directory and the system references are set,
        // so its components first become active with their fields filled.
        hostObject->SetActive(false);
        Engine::GameObject* const poolsObject =
            Engine::GameObject::Create("PoolManager", hostObject->transform());
        auto* const               pools = poolsObject->AddComponent<PoolManager>();
        Engine::GameObject* const registryObject =
            Engine::GameObject::Create("TokenManager", hostObject->transform());
        auto* const registry = registryObject->AddComponent<QuorVella::TokenManager>();

        Engine::GameObject* const redObject =
            Engine::GameObject::Create("RedJetonPool", poolsObject->transform());
        Engine::GameObject* const tokenTemplate =
            Engine::GameObject::Create("Template", redObject->transform());
        // This is the object the pool copies, not a token in play, so it stays inactive.
        tokenTemplate->SetActive(false);
        tokenTemplate->AddComponent<Engine::Rigidbody>();
        tokenTemplate->AddComponent<Engine::BoxCollider>()->set_size(glm::vec3(0.6f, 0.15f, 0.6f));
        // BM_ExchangeFullStack waits for count * 4 bills, so this 4 and that factor must change
        // together.
        tokenTemplate->AddComponent<Token>()->moneyCount = 4;
        auto* const red = redObject->AddComponent<ObjectPools::JetonPool>();
        red->poolType = PoolType::RedJeton;
        red->poolObject = tokenTemplate->GetComponent<Token>();
        red->maxCount = poolSize;

        Engine::GameObject* const moneyObject =
            Engine::GameObject::Create("MoneyPool", poolsObject->transform());
        Engine::GameObject* const billTemplate = Engine::GameObject::Create("Bill", moneyObject->transform());
        billTemplate->SetActive(false);
        auto* const money = moneyObject->AddComponent<ObjectPools::MoneyPool>();
        money->poolObject = billTemplate->transform();
        // Fixed, and well below the piles the benchmarks build: 100 exchanged tokens bring 400
        // bills, and BM_PileAddAndTake goes up to 2000.
        money->maxCount = 64;

        // RedPool finds its pool through this entry, by type; the pool must also carry the
        // matching component type, Token.
        pools->typeHolder = {{PoolType::RedJeton, red}, {PoolType::Money, money}};
        auto* const host = hostObject->AddComponent<General::GameManager>();
        // GameManager::GetSystem serves the static accessors below from these two references.
        host->systemRefs = {pools, registry};
        hostObject->SetActive(true);

        // The box is 0.2 thick and centred on the origin, so the tokens land on a surface at y =
        // 0.1. It reaches 100 units each way, far past the token grid, the carrier and the
        // exchange.
        Engine::GameObject::Create("Floor")->AddComponent<Engine::BoxCollider>()->set_size(
            glm::vec3(200, 0.2f, 200));

        Engine::GameObject* const exchangeObject = Engine::GameObject::Create("TokenExchange");
        exchangeObject->SetActive(false);
        // The exchange stands 60 units from the carrier, so the two triggers do not meet by
        // themselves; BM_ExchangeFullStack reports the entry and the exit by hand.
        exchangeObject->transform()->set_position(glm::vec3(30, 0, 0));
        auto* const exchangeBox = exchangeObject->AddComponent<Engine::BoxCollider>();
        exchangeBox->set_isTrigger(true);
        _exchangeCollider = exchangeBox;
        auto* const exchange = exchangeObject->AddComponent<TokenAndMoneySystem::TokenExchange>();
        // Six places in two rows of three: i = 4 gives column 1 and row 1, at (2.5, 0, 0.7) from
        // the exchange.
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject* const place = Engine::GameObject::Create("P", exchangeObject->transform());
            place->transform()->set_localPosition(
                glm::vec3(2.0f + 0.5f * static_cast<float>(i % 3), 0, 0.7f * static_cast<float>(i / 3)));
            exchange->placements.emplace_back(place->transform());
        }
        exchangeObject->SetActive(true);
        _exchange = exchange;

        Engine::GameObject* const carrier = Engine::GameObject::Create("Carrier");
        carrier->SetActive(false);
        carrier->transform()->set_position(glm::vec3(-30, 0, 0));
        carrier->AddComponent<StandingCarrier>();
        Engine::GameObject* const stackObject = Engine::GameObject::Create("Stack", carrier->transform());
        auto* const               capsule = stackObject->AddComponent<Engine::CapsuleCollider>();
        capsule->set_isTrigger(true);
        auto* const stack = stackObject->AddComponent<TokenAndMoneySystem::TokenCollector>();
        stack->IWaitableRef = carrier;
        // Far above the largest stack used here, 100 tokens, so capacity never limits an exchange.
        stack->tokenMaxCapacity = 1000;
        stack->animationVariables.StackParent = stackObject->transform();
        carrier->SetActive(true);
        _stack = stack;
        // The objects switched on above get two frames to start up before a benchmark uses them.
        Step(2);
    }

    // The scene goes first, while the coordinator and the preferences store its components may use
    // are still in place; the store is detached last.
    ~TokenWorld() {
        Engine::Runtime::Reset();
        MetaKit::MetaKitCoordinator::ResetInstanceForTests();
        Engine::PlayerPrefs::UseStore(nullptr);
    }
    // The world stands on process-wide state, so the destructor of a copy would reset the runtime
    // under the world still in use.
    TokenWorld(const TokenWorld&) = delete;
    TokenWorld& operator=(const TokenWorld&) = delete;

    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::Runtime::Step(kFrameSeconds);
        }
    }
    static ObjectPools::Poolable<Token>* RedPool() {
        return General::GameManager::Instance()->GetSystem<PoolManager>()->AccessPoolWithType<Token>(
            PoolType::RedJeton);
    }
    static QuorVella::TokenManager* Registry() {
        return General::GameManager::Instance()->GetSystem<QuorVella::TokenManager>();
    }
    // Tokens dropped on a grid of the floor, left to land and register.
    static void DropOnFloor(int count) {
        // Rows of 40, one unit apart: i = 85 lands at x = -15, z = -18. Tokens are 0.6 wide, so
        // neighbours keep a gap of 0.4 and settle without pushing each other.
        for (int i = 0; i < count; ++i) {
            Token* const token = RedPool()->Pool->Get();
            // Detached from the pool's hierarchy, so that the token lies in the scene as a loose
            // object; its world position is then set outright.
            token->transform()->SetParent(nullptr, true);
            token->transform()->set_position(
                glm::vec3(static_cast<float>(i % 40) - 20.0f, 0.2f, static_cast<float>(i / 40) - 20.0f));
        }
        // Nothing here checks that the tokens registered within these 90 frames; the caller
        // compares the registry's count.
        Step(90);
    }
    // Fills the stack straight from the pool, as the robots' direct pick-up does.
    void FillStack(int count) {
        // The tokens start five units from the carrier and are offered to the stack directly,
        // without a trigger contact. The caller steps frames afterwards to let them settle.
        for (int i = 0; i < count; ++i) {
            Token* const token = RedPool()->Pool->Get();
            token->transform()->set_position(glm::vec3(-30, 0.2f, 5));
            _stack->TryToCollect(token);
        }
    }

    TokenAndMoneySystem::TokenCollector* Stack() const { return _stack; }
    TokenAndMoneySystem::TokenExchange*  Exchange() const { return _exchange; }
    Engine::Collider*                    ExchangeCollider() const { return _exchangeCollider; }

private:
    // Borrowed pointers to components of the scene, valid only until the destructor resets the
    // runtime.
    TokenAndMoneySystem::TokenCollector* _stack = nullptr;
    TokenAndMoneySystem::TokenExchange*  _exchange = nullptr;
    Engine::Collider*                    _exchangeCollider = nullptr;
};

// A steady frame with N tokens lying on the floor, registered up to the registry's capacity (and
// the registry's value read once per frame, as a report would); also the heap allocations per frame.
void BM_FloorTokensFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TokenWorld world(count);
    TokenWorld::DropOnFloor(count);
    // Tokens beyond the registry's capacity are not expected to count, hence the minimum. Without
    // this check a failed drop would still give a figure, but for a lighter frame than the one
    // named.
    if (TokenWorld::Registry()->GetTokensCount() != std::min(count, QuorVella::TokenManager::Capacity)) {
        state.SkipWithError("the floor tokens did not register");
        return;
    }
    // Taken after the world is built and the tokens have landed, so the setup's allocations stay
    // out of the figure.
    const uint64_t before = Bench::AllocationCount();
    int64_t        value = 0;
    for (auto _ : state) {
        Engine::Runtime::Step(kFrameSeconds);
        value += TokenWorld::Registry()->GetLastTokensTotalValue();
    }
    benchmark::DoNotOptimize(value);
    Bench::ReportAllocationsPerIteration(state, "allocs_per_frame", before);
}
BENCHMARK(BM_FloorTokensFrame)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

// A stack of N tokens exchanged to the last bill on the pile: the frames from the carrier's entry
// until every token has landed, per token.
void BM_ExchangeFullStack(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    TokenWorld world(count);
    int64_t    frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.FillStack(count);
        TokenWorld::Step(30);
        // The pile is not emptied between iterations, so the end of each exchange is measured from
        // its present height. With 30 tokens the second iteration starts at 120 bills and ends at
        // 240.
        const int32_t billsBefore = TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap()->ItemCount();
        state.ResumeTiming();
        world.Stack()->OnTriggerEnter(world.ExchangeCollider());
        // The bill count alone ends this loop, so it depends on the stack holding all `count`
        // tokens and on each one paying four bills.
        while (TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap()->ItemCount() < billsBefore + count * 4) {
            Engine::Runtime::Step(kFrameSeconds);
            ++frames;
        }
        state.PauseTiming();
        // Leaving the exchange lets the next iteration's entry begin a new visit, after the stack
        // has been refilled away from it.
        world.Stack()->OnTriggerExit(world.ExchangeCollider());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
// The fixed iteration count bounds the growing pile: five rounds of 100 tokens end at 2000 bills.
BENCHMARK(BM_ExchangeFullStack)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bills added to the pile and taken off again, per bill; the pile is taller than its shown floors.
void BM_PileAddAndTake(benchmark::State& state) {
    const auto                            count = static_cast<int>(state.range(0));
    // No tokens are taken here, so a small red pool keeps the setup short.
    TokenWorld                            world(8);
    TokenAndMoneySystem::MoneyBale* const pile = TokenAndMoneySystem::TokenExchange::MoneyBaleOfMap();
    for (auto _ : state) {
        world.Exchange()->TransferMoney(count);
        int64_t cash = 0;
        // Draining until the pile reports itself empty, not for a set number of calls, makes each
        // iteration start from an empty pile.
        while (pile->HasItem()) {
            cash += pile->MoneyDumping(glm::vec3(0, 1, 0));
        }
        benchmark::DoNotOptimize(cash);
        state.PauseTiming();
        TokenWorld::Step(40);  // the jumps end and the bills go back to the pool
        state.ResumeTiming();
    }
    // One item covers both halves of a bill's way, its adding and its taking.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PileAddAndTake)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
