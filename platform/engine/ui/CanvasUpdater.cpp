#include "platform/engine/ui/CanvasUpdater.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace Engine {

namespace {
// The lists one pass works on, copied from the live ones because a refresh may enable or disable
// canvases and controllers. Kept between frames, one set per nesting level (a pass may force
// another), so a steady frame allocates nothing.
struct PassBuffers {
    std::vector<Canvas*>            canvases;
    std::vector<Ref<Component>>     controllers;
    std::vector<Ref<RectTransform>> roots;
};

struct UpdaterState {
    bool                        installed = false;
    std::vector<Ref<Component>> controllers;  // in the order they were enabled
    std::deque<PassBuffers>     buffers;      // by nesting level; a deque keeps them in place
    size_t                      depth = 0;
};

UpdaterState& State() {
    static UpdaterState state;
    return state;
}

void RunPass() {
    UpdaterState& state = State();
    if (state.buffers.size() <= state.depth) {
        state.buffers.emplace_back();
    }
    PassBuffers& buffers = state.buffers[state.depth];
    struct Level {
        size_t& depth;
        explicit Level(size_t& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(state.depth);

    Canvas::AllEnabled(buffers.canvases);
    for (Canvas* canvas : buffers.canvases) {
        canvas->Refresh();
    }
    // Each layout root once, in the order its first controller was enabled.
    std::vector<Ref<RectTransform>>& roots = buffers.roots;
    std::vector<Ref<Component>>&     controllers = buffers.controllers;
    roots.clear();
    controllers.assign(state.controllers.begin(), state.controllers.end());
    for (const Ref<Component>& entry : controllers) {
        Component* controller = entry.Get();
        if (controller == nullptr || !controller->gameObject()->activeInHierarchy()) {
            continue;
        }
        RectTransform* root = LayoutRebuilder::LayoutRootOf(controller->GetComponent<RectTransform>());
        if (root != nullptr && std::none_of(roots.begin(), roots.end(),
                                            [&](const Ref<RectTransform>& r) { return r == root; })) {
            roots.emplace_back(root);
        }
    }
    for (const Ref<RectTransform>& root : roots) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(root.Get());
    }
}
}  // namespace

void CanvasUpdater::EnsureInstalled() {
    UpdaterState& state = State();
    if (state.installed) {
        return;
    }
    state.installed = true;
    Runtime::AddHook(FramePhase::Tweens, [] { RunPass(); });
}

void CanvasUpdater::RegisterLayoutController(Component* controller) {
    EnsureInstalled();
    auto& controllers = State().controllers;
    std::erase_if(controllers,
                  [&](const Ref<Component>& c) { return c.Get() == nullptr || c.Get() == controller; });
    controllers.emplace_back(controller);
}

void CanvasUpdater::UnregisterLayoutController(Component* controller) {
    std::erase_if(State().controllers,
                  [&](const Ref<Component>& c) { return c.Get() == nullptr || c.Get() == controller; });
}

void CanvasUpdater::ForceUpdateCanvases() {
    RunPass();
}

}  // namespace Engine
