/*
 * Ties a screen's visibility to one CanvasGroup: Initialize takes it from the screen's own object
 * and hides the screen, and Show and Hide then switch opacity and touch blocking together. All
 * three go through Group, which throws when no component is held, so Initialize has to run before
 * the others.
 */
#include "ui_template/ui/BaseScreen.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui_template/ui/AbstractNavigator.h"

#include <fmt/format.h>

namespace Lirra::UI {

void BaseScreen::Reflect(Engine::Fields& fields) {
    fields.Field("ChildNavigator", childNavigator);
}

int BaseScreen::Id() const {
    // Taken from the object, not from this component, so two screens on one object would share an
    // id and a navigator would treat them as the same screen.
    return gameObject()->GetInstanceID();
}

void BaseScreen::Initialize() {
    _canvasGroup.Reset(GetComponent<Engine::CanvasGroup>());
    Engine::CanvasGroup* const group = Group();
    group->set_alpha(0);
    group->set_blocksRaycasts(false);
}

Engine::Task<void> BaseScreen::Show(IViewData* /*data*/) {
    Engine::CanvasGroup* const group = Group();
    group->set_alpha(1);
    group->set_blocksRaycasts(true);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> BaseScreen::Hide() {
    Engine::CanvasGroup* const group = Group();
    group->set_alpha(0);
    group->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> BaseScreen::Refresh(IViewData* /*data*/) {
    return Engine::Task<void>::CompletedTask();
}

Engine::CanvasGroup* BaseScreen::Group() const {
    Engine::CanvasGroup* const group = _canvasGroup.Get();
    if (group == nullptr) {
        throw Engine::InvalidOperationException(
            fmt::format("The screen {0} on {1} has no CanvasGroup taken: it needs one on its object, "
                        "whose opacity and touch blocking are its visibility, and Initialize before use.",
                        Name(), gameObject()->name()));
    }
    return group;
}

}  // namespace Lirra::UI
