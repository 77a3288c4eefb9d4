/*
 * Drives one city button on the saga map. Init stores the id and pictures and leaves the city
 * closed; the chained setters then open it or fill its texts, passing level, description and icon
 * on to the info bar. Scene references that are not set are skipped, so a partly wired city still
 * works with what it has.
 */
#include "progression/saga/SagaMapCity.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "progression/saga/SagaMapInfoBar.h"

#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SagaMapCity);

void SagaMapCity::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("infoBar", infoBar);
    fields.Field("cityImage", cityImage);
    fields.Field("LockIcon", LockIcon);
    fields.Field("lockText", lockText);
    fields.Field("button", button);
    fields.Field("mapId", mapId);
}

SagaMapCity& SagaMapCity::Init(const std::string& id, std::shared_ptr<Engine::Sprite> enabledCityIcon,
                               std::shared_ptr<Engine::Sprite> disabledCityIcon,
                               std::function<void()>           onClick) {
    // A repeated Init would add a second click listener, so it returns early and the first id,
    // sprites and handler stay.
    if (_isInitialized) {
        return *this;
    }
    mapId = id;
    enabledCity = std::move(enabledCityIcon);
    disabledCity = std::move(disabledCityIcon);
    if (Engine::Button* const control = button.Get()) {
        control->gameObject()->set_name(mapId + SelectSuffix);
        // An empty handler is not added; the button keeps its name but gets no click action here.
        if (onClick) {
            control->onClick().AddListener(std::move(onClick));
        }
    } else {
        Engine::Debug::LogWarning("SagaMapCity on " + gameObject()->name() +
                                  " has no button: set it, or the centre cannot be chosen.");
    }
    _isInitialized = true;
    // Must follow the sprite assignments above, because SetStatus(false) puts disabledCity on the
    // image.
    SetStatus(false);
    return *this;
}

SagaMapCity& SagaMapCity::SetStatus(bool active) {
    // Recorded before the widgets are touched, so IsOpen is right even when none of them are set.
    _isOpen = active;
    if (Engine::GameObject* const lock = LockIcon.Get()) {
        lock->SetActive(!active);
    }
    if (SagaMapInfoBar* const bar = infoBar.Get()) {
        bar->gameObject()->SetActive(active);
    }
    if (Engine::Image* const image = cityImage.Get()) {
        // The sprite is shared, not moved, so the city can switch between both pictures any number
        // of times.
        image->set_sprite(active ? enabledCity : disabledCity);
    }
    return *this;
}

SagaMapCity& SagaMapCity::SetLevel(int32_t level) {
    if (SagaMapInfoBar* const bar = infoBar.Get()) {
        bar->SetLevel(level);
    }
    return *this;
}

SagaMapCity& SagaMapCity::SetDescription(const std::string& text) {
    if (SagaMapInfoBar* const bar = infoBar.Get()) {
        bar->SetDescription(text);
    }
    return *this;
}

SagaMapCity& SagaMapCity::SetStatusIconOnBar(std::shared_ptr<Engine::Sprite> icon) {
    if (SagaMapInfoBar* const bar = infoBar.Get()) {
        bar->SetStatusIcon(std::move(icon));
    }
    return *this;
}

// Independent of SetStatus: opening or closing the city leaves the button's interactability as it
// was last set here.
SagaMapCity& SagaMapCity::SetButtonInteractability(bool interactable) {
    if (Engine::Button* const control = button.Get()) {
        control->set_interactable(interactable);
    }
    return *this;
}

SagaMapCity& SagaMapCity::SetRequirementText(const std::string& lastMapName) {
    if (Engine::TextLabel* const text = lockText.Get()) {
        // For "Harbour" the label reads "Requirements:" and, on the next line, "Harbour Level 7".
        // The 7 is fixed text in RequirementTail, so it has to be edited there if the unlocking
        // level changes.
        text->set_text(std::string(RequirementHead) + lastMapName + RequirementTail);
    }
    return *this;
}

}  // namespace QuorVella
