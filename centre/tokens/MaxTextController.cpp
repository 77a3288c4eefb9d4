/*
 * Shows or hides an image depending on whether the token stack found under the object tagged
 * Player has space. Start subscribes one handler to both the capacity and the amount signal; the
 * handler asks the stack afresh each time, so it need not know which one fired.
 */
#include "centre/tokens/MaxTextController.h"

#include "centre/tokens/ITokenCollector.h"
#include "platform/engine/Color.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/UiShortcuts.h"

namespace UI {

using TokenAndMoneySystem::ITokenCollector;

ENGINE_REGISTER_COMPONENT(MaxTextController);

void MaxTextController::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("maxTextImage", maxTextImage);
}

void MaxTextController::Start() {
    const Engine::GameObject* const player = Engine::GameObject::FindWithTag("Player");
    ITokenCollector* const          collector =
        player != nullptr ? player->GetComponentInChildren<ITokenCollector>() : nullptr;
    if (collector == nullptr) {
        Engine::Debug::LogWarning(
            "MaxTextController found no token stack on the player; the mark stays hidden.");
        return;
    }
    _tokenCollector = collector;
    // The interface pointer cannot tell when its object is destroyed, so a handle to the same
    // object as a component is kept beside it and Collector() asks that first.
    _collectorOwner = dynamic_cast<Engine::Component*>(collector);
    _capacityToken = collector->OnCapacityUpdate().Subscribe([this]() { OnTokenAmountChange(); });
    _amountToken = collector->OnItemAmountChange().Subscribe([this]() { OnTokenAmountChange(); });
}

void MaxTextController::OnDisable() {
    imageAnimation.Kill();
}

void MaxTextController::OnDestroy() {
    // The subscribed lambdas capture this, so they must not outlive it; a stack that is already
    // gone needs no unsubscribing.
    if (ITokenCollector* const collector = Collector()) {
        collector->OnCapacityUpdate().Unsubscribe(_capacityToken);
        collector->OnItemAmountChange().Unsubscribe(_amountToken);
    }
    _tokenCollector = nullptr;
}

ITokenCollector* MaxTextController::Collector() const {
    return _collectorOwner.Get() != nullptr ? _tokenCollector : nullptr;
}

bool MaxTextController::IsShown() const {
    const Engine::Image* const image = maxTextImage.Get();
    return image != nullptr && image->gameObject()->activeSelf();
}

void MaxTextController::OnTokenAmountChange() {
    ITokenCollector* const collector = Collector();
    Engine::Image* const   image = maxTextImage.Get();
    if (collector == nullptr || image == nullptr) {
        return;
    }
    if (!collector->HasSpace()) {
        // Runs before the activation, so the image appears at alpha 0 and not for a moment at its
        // old alpha.
        StartAnimations();
        image->gameObject()->SetActive(true);
    } else if (IsShown()) {
        image->gameObject()->SetActive(false);
    }
}

void MaxTextController::StartAnimations() {
    Engine::Image* const image = maxTextImage.Get();
    if (image == nullptr) {
        return;
    }
    Engine::Color color = image->color();
    color.a = 0;
    image->set_color(color);
    // Stops a blink still running, or two fades would drive the same alpha.
    imageAnimation.Kill();
    // Odd loops fade in and even ones fade out, so the seventh ends at alpha 1 after 2.1 seconds;
    // an even number would end invisible.
    imageAnimation = Tweening::DOFade(image, 1.0f, BlinkTime).SetLoops(BlinkLoops, Tweening::LoopType::Yoyo);
}

}  // namespace UI
