#include "platform/engine/ui/CanvasUpdater.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
struct UpdaterState {
    bool                        installed = false;
    std::vector<Ref<Component>> controllers;  // in the order they were enabled
};

UpdaterState& State() {
    static UpdaterState state;
    return state;
}

void RunPass() {
    for (Canvas* canvas : Canvas::AllEnabled()) {
        canvas->Refresh();
    }
    // Each layout root once, in the order its first controller was enabled.
    std::vector<Ref<RectTransform>>   roots;
    const std::vector<Ref<Component>> controllers = State().controllers;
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
