#include "platform/engine/ui/CanvasUpdater.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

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
    bool                            installed = false;
    std::vector<Ref<Component>>     controllers;          // in the order they were enabled
    std::vector<Ref<RectTransform>> roots;                // their layout roots, each once, in that order
    uint64_t                        structure = 0;        // Runtime::StructureVersion the roots were found at
    uint64_t                        marks = 0;            // LayoutRebuilder::Marks() at the last pass
    uint64_t                        canvasStructure = 0;  // Runtime::StructureVersion at the last refresh
    glm::vec3                       screen{0, 0, 0};      // the screen's width, height and dpi then
    bool                            relist = true;        // the controllers changed since
    std::deque<PassBuffers>         buffers;              // by nesting level; a deque keeps them in place
    size_t                          depth = 0;
};

UpdaterState& State() {
    static UpdaterState state;
    return state;
}

// Each layout root once, in the order its first controller was enabled.
void ListRoots(UpdaterState& state, PassBuffers& buffers) {
    std::vector<Ref<RectTransform>>& roots = state.roots;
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
}

// Refreshes the root canvases, then rebuilds the layout roots marked since the last pass (see
// LayoutRebuilder::MarkLayoutForRebuild), or all of them after a change of the object structure
// or of the controllers, or when forced. A pass in which nothing was marked or changed rebuilds
// nothing.
void RunPass(bool force) {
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

    // A canvas's size and scale follow the screen and the hierarchy; changes of its own settings
    // and of its scaler's refresh it at once.
    const uint64_t  structure = Runtime::StructureVersion();
    const glm::vec3 screen(float(Screen::width()), float(Screen::height()), Screen::dpi());
    if (force || structure != state.canvasStructure || screen != state.screen) {
        state.canvasStructure = structure;
        state.screen = screen;
        Canvas::AllEnabled(buffers.canvases);
        for (Canvas* canvas : buffers.canvases) {
            canvas->Refresh();
        }
    }
    const bool everything = force || state.relist || structure != state.structure;
    if (!everything && LayoutRebuilder::Marks() == state.marks) {
        return;
    }
    if (everything) {
        ListRoots(state, buffers);
        state.structure = structure;
        state.relist = false;
    }
    state.marks = LayoutRebuilder::Marks();
    // A rebuild may enable or disable controllers, so the pass walks a copy of the roots. Marks
    // made by a rebuild (the sizes it sets) are seen by the roots after it in this pass and by the
    // others in the next one, which settles once the sizes stop changing.
    std::vector<Ref<RectTransform>>& roots = buffers.roots;
    roots.assign(state.roots.begin(), state.roots.end());
    for (const Ref<RectTransform>& root : roots) {
        RectTransform* const rect = root.Get();
        if (rect != nullptr && (LayoutRebuilder::TakeMark(rect) || everything)) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        }
    }
}
}  // namespace

void CanvasUpdater::EnsureInstalled() {
    UpdaterState& state = State();
    if (state.installed) {
        return;
    }
    state.installed = true;
    Runtime::AddHook(FramePhase::Tweens, [] { RunPass(false); });
}

void CanvasUpdater::RegisterLayoutController(Component* controller) {
    EnsureInstalled();
    auto& controllers = State().controllers;
    std::erase_if(controllers,
                  [&](const Ref<Component>& c) { return c.Get() == nullptr || c.Get() == controller; });
    controllers.emplace_back(controller);
    State().relist = true;
}

void CanvasUpdater::UnregisterLayoutController(Component* controller) {
    std::erase_if(State().controllers,
                  [&](const Ref<Component>& c) { return c.Get() == nullptr || c.Get() == controller; });
    State().relist = true;
}

void CanvasUpdater::ForceUpdateCanvases() {
    RunPass(true);
}

}  // namespace Engine
