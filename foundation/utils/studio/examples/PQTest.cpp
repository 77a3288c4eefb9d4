/*
 * Fills a priority queue with equally named items of random priority, then drains it to the log,
 * so the order shows only in the priorities.
 */
#include "foundation/utils/studio/examples/PQTest.h"

#include "foundation/events_and_popups/PriorityQueue.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <string>

namespace QuorVella::Examples {

ENGINE_REGISTER_COMPONENT(PQTest);

void PQTest::Reflect(Engine::Fields& fields) {
    fields.Field("randomCount", randomCount);
}

void PQTest::Start() {
    // The comparison is reversed to put larger numbers first: for x = 5 and y = 3 it gives -1, so
    // 5 comes out before 3.
    PriorityQueue<std::string, int> queue(
        [](const int& x, const int& y) { return y < x ? -1 : (x < y ? 1 : 0); });
    for (int i = 0; i < randomCount; ++i) {
        queue.Enqueue("test -- ", Engine::Random::Range(0, randomCount));
    }
    while (!queue.IsEmpty()) {
        const auto [item, priority] = queue.Dequeue();
        Engine::Debug::LogFormat("item named as {0}, priority: {1}", item, priority);
    }
}

}  // namespace QuorVella::Examples
