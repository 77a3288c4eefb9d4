// Update cost of the tween library against the number of playing tweens.
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of N endless tweens of transforms: half plain moves, a quarter rotations, a quarter
// sequences of a scale and a fade-like move, as a busy centre has them. The frame allocates nothing.
void BM_TweenUpdate(benchmark::State& state) {
    using namespace Tweening;
    Engine::Runtime::Reset();
    const auto count = state.range(0);
    // The sequences hold two tweens each: room for all of them, so the pools never grow.
    Tweens::SetTweensCapacity(static_cast<int>(2 * count), static_cast<int>(count));
    for (int64_t i = 0; i < count; ++i) {
        Engine::Transform* t = Engine::GameObject::Create("tweened")->transform();
        const float        offset = static_cast<float>(i % 7);
        switch (i % 4) {
        case 0:
        case 1:
            DOMove(t, glm::vec3(offset, 1.0f, 2.0f), 1.0f + offset * 0.1f).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            DORotate(t, glm::vec3(0.0f, 360.0f, 0.0f), 2.0f, RotateMode::FastBeyond360)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Incremental);
            break;
        default:
            Tweens::Sequence()
                .Append(DOScale(t, 1.2f, 0.3f).SetEase(Ease::OutBack))
                .Join(DOMoveY(t, 2.0f, 0.3f))
                .AppendInterval(0.1f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        }
    }
    Engine::Runtime::Step(1.0f / 60.0f);
    for (auto _ : state) {
        Engine::Runtime::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Engine::Runtime::Reset();
    Tweens::Clear();
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1250);

}  // namespace
