// Frame cost of the engine core and dispatch cost of the event bus.
#include "foundation/events_and_popups/EventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/input/InputScript.h"

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

struct CountingListener : QuorVella::IEventListener {
    int64_t heard = 0;
    void    OnEvent(std::string_view, const std::any&) override { ++heard; }
};

// Dispatch of one event to N listeners; the bus walks its list in place and allocates nothing.
void BM_EventDispatch(benchmark::State& state) {
    Engine::Runtime::Reset();
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<QuorVella::EventManager>();
    std::vector<CountingListener> listeners(static_cast<size_t>(state.range(0)));
    for (auto& listener : listeners) {
        bus->AddListener("TokenCollected", &listener);
    }
    const std::any payload = 7;
    for (auto _ : state) {
        bus->TriggerEvent("TokenCollected", payload);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Runtime::Reset();
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(16)->Arg(256);

class Spinner : public Engine::Behaviour {
    ENGINE_COMPONENT("BenchSpinner")
public:
    float angle = 0;
    void  Update() override { angle += 1.0f; }
};

// One frame of a scene with N objects of M components each.
void BM_FrameStep(benchmark::State& state) {
    Engine::Runtime::Reset();
    const auto objects = state.range(0);
    const auto components = state.range(1);
    for (int64_t i = 0; i < objects; ++i) {
        Engine::GameObject* object = Engine::GameObject::Create("o");
        for (int64_t c = 0; c < components; ++c) {
            object->AddComponent<Spinner>();
        }
    }
    Engine::Runtime::Step(1.0f / 60.0f);
    for (auto _ : state) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * objects * components);
    Engine::Runtime::Reset();
}
BENCHMARK(BM_FrameStep)->Args({100, 1})->Args({100, 8})->Args({1000, 4});

// Reading a script of N wait steps whose last entry fails to parse, so the entry is counted too:
// linear in N (the reported complexity), a script of 300 000 steps in well under a second.
void BM_InputScriptParse(benchmark::State& state) {
    std::string text = "[";
    for (int64_t i = 0; i < state.range(0); ++i) {
        text += R"({"wait": 1}, )";
    }
    text += R"({"wait": 1e400}])";
    for (auto _ : state) {
        try {
            Engine::InputScript::Parse(text, "bench.json");
        } catch (const Engine::ContentException& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InputScriptParse)->RangeMultiplier(3)->Range(10'000, 270'000)->Complexity(benchmark::oN);

}  // namespace
