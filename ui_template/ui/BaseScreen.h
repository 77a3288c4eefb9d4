#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "ui_template/ui/IScreen.h"

namespace Engine {
class CanvasGroup;
}

namespace Lirra::UI {

// Base of the template's screens: a scene component whose visibility is the widget group on its
// own object, opacity 1 with touches taken when shown, opacity 0 letting touches through when
// hidden. Show, Hide and Refresh complete at once. A screen's object needs a CanvasGroup.
class BaseScreen : public Engine::Behaviour, public IScreen {
public:
    void Reflect(Engine::Fields& fields) override;

    std::string Name() const override = 0;
    // The engine's instance id of the screen's object.
    int Id() const override;
    // Takes the CanvasGroup of its object and hides the screen; throws InvalidOperationException
    // when the object has none.
    void               Initialize() override;
    Engine::Task<void> Show(IViewData* data) override;
    Engine::Task<void> Hide() override;
    Engine::Task<void> Refresh(IViewData* data) override;

    AbstractNavigator* ChildNavigator() const override { return childNavigator.Get(); }

    // The navigator inside this screen, set in the scene data; none when it has none.
    Engine::Ref<AbstractNavigator> childNavigator;

protected:
    Engine::CanvasGroup* Group() const;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

}  // namespace Lirra::UI
