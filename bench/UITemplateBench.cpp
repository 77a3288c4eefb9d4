// Cost of the UI template's recycling list: scrolling a long list from its first record to its
// last and back, one cell height per step, as a player's fling would move it frame by frame.
#include "bench/AllocationCounter.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui_template/recycling/ICell.h"
#include "ui_template/recycling/IRecyclableScrollRectDataSource.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/recycling/RecyclingSystem.h"

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// A cell that keeps the index it shows, as a light row would keep its texts.
class BenchCell final : public Engine::Behaviour, public Lirra::UI::ICell {
    ENGINE_COMPONENT("UITemplateBench.BenchCell")

public:
    std::string        Id() const override { return {}; }
    // Completes at once, so no animation work enters the measurement.
    Engine::Task<void> ShowInitialAnimation(int32_t /*index*/) override { co_return; }
    // Stays -1 until the data source first fills the cell.
    int32_t            index = -1;
};
ENGINE_REGISTER_COMPONENT(BenchCell);

class BenchSource final : public Lirra::UI::IRecyclableScrollRectDataSource {
public:
    explicit BenchSource(int32_t count) : _count(count) {}
    std::string PinnedRecordId() const override { return {}; }
    bool        IsPinnedCellSet() const override { return false; }
    int32_t     GetItemCount() const override { return _count; }
    int32_t     GetIndexOfItemWithId(const std::string& /*id*/) const override { return -1; }
    void        InitializeCellWithRecordAtIndex(Lirra::UI::ICell& cell, int32_t index) override {
        // The cast is unchecked and holds because the list's prototype carries a BenchCell;
        // another cell type there needs a change here too.
        static_cast<BenchCell&>(cell).index = index;
    }

private:
    int32_t _count;
};

// Adds the rectangle itself, so the object must not have one yet. The size is a delta on top of
// the anchors' span, which matters for the stretched viewport below.
Engine::RectTransform* Rect(Engine::GameObject* object, glm::vec2 size) {
    auto* const rect = object->AddComponent<Engine::RectTransform>();
    rect->set_sizeDelta(size);
    return rect;
}

// A list 400 × 600 of cells 100 high over N records: its pool is 10 cells.
void BM_RecyclingListScrollThrough(benchmark::State& state) {
    Engine::Runtime::Reset();
    const auto                count = static_cast<int32_t>(state.range(0));
    Engine::GameObject* const root = Engine::GameObject::Create("List");
    Rect(root, {400, 600});
    auto* const                  list = root->AddComponent<Lirra::UI::RecyclableScrollRect>();
    Engine::GameObject* const    viewport = Engine::GameObject::Create("Viewport", root->transform());
    Engine::RectTransform* const view = Rect(viewport, {0, 0});
    // Anchors at opposite corners with a zero size delta stretch the viewport over its parent,
    // giving it the root's 400 × 600.
    view->set_anchorMin({0, 0});
    view->set_anchorMax({1, 1});
    Engine::RectTransform* const content =
        Rect(Engine::GameObject::Create("Content", viewport->transform()), {400, 600});
    Engine::GameObject* const prototype = Engine::GameObject::Create("Prototype");
    Rect(prototype, {400, 100});
    prototype->AddComponent<BenchCell>();
    // The list must not start by itself, as its data source arrives only with the Initialize call
    // below, after the viewport, content and prototype are set.
    list->SelfInitialize = false;
    list->set_viewport(view);
    list->set_content(content);
    list->PrototypeCell.Reset(prototype->GetComponent<Engine::RectTransform>());
    Engine::Runtime::Step(1.0f / 60);
    list->Initialize(std::make_shared<BenchSource>(count));
    Engine::Runtime::Step(1.0f / 60);
    Engine::Runtime::Step(1.0f / 60);
    const Lirra::UI::RecyclingSystem* const recycling = list->Recycling();
    // Read once the list has been initialised and stepped, since the pool's size then marks the
    // top of the list: with 10 cells, the way back up ends when the item count is down to 10
    // again.
    const auto                              pool = static_cast<int32_t>(recycling->CellPool().size());

    int64_t        steps = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        // Down to the last record, then back up to the first.
        for (float step : {100.0f, -100.0f}) {
            // The item count, not the position, decides when to turn. With 100,000 records the way
            // down ends at 100,000 and the way up at the pool's size, so each pass begins where
            // the last one ended.
            while (step > 0 ? recycling->CurrentItemCount() < count : recycling->CurrentItemCount() > pool) {
                // Raising the content by one cell height brings later records into view; the
                // negative step brings earlier ones back.
                content->set_anchoredPosition(content->anchoredPosition() + glm::vec2(0, step));
                // The handler is called directly and no frame is stepped in the loop, so the time
                // is that of the move and the recycling, without the rest of an engine frame.
                list->OnValueChangedListener(glm::vec2(0, 0));
                ++steps;
            }
        }
    }
    Bench::ReportAllocationsPerIteration(state, "allocs_per_pass", before);
    state.counters["steps_per_pass"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
    // A pass goes through the records twice, down and up, so 100,000 records count as 200,000
    // items.
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(count));
    Engine::Runtime::Reset();
}
BENCHMARK(BM_RecyclingListScrollThrough)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
