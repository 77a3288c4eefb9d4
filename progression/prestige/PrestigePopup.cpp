/*
 * Fills a card for one centre from that centre's save, plays its opening, and leads on to the
 * prestige confirmation or to loading the centre. SetPopupData should finish before Show, since it
 * sets the map id, the prestige level and the slider target that the buttons and the animation
 * use. The opening is a coroutine that can still be waiting when the next one starts, so a running
 * number tells the older one to stop.
 */
#include "progression/prestige/PrestigePopup.h"

#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "foundation/startup/CheckNetworkSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"
#include "progression/CenterLevelManager.h"
#include "progression/prestige/PrestigeConfirmPopup.h"
#include "shop/hud/TextUpdate.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <glm/vec3.hpp>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(PrestigePopup);

namespace {

// Stars and the prestige level only grow from 0.
int32_t ReadInt(const SavedData& document, const char* key) {
    // A centre without a stored value reads as 0 rather than failing.
    return document.FindCount(key, 0, SavedData::CounterLimit).value_or(0);
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool interactable) {
    if (Engine::Button* const control = button.Get()) {
        control->set_interactable(interactable);
    }
}

}  // namespace

void PrestigePopup::Reflect(Engine::Fields& fields) {
    AbstractPopup::Reflect(fields);
    fields.Field("background", background);
    fields.Field("canvasGroup", canvasGroup);
    fields.Field("_levelSlider", _levelSlider);
    fields.Field("stars", stars);
    fields.Field("_mapName", _mapName);
    fields.Field("_requirementText", _requirementText);
    fields.Field("_levelText", _levelText);
    fields.Field("_prestigeConfirmPopup", _prestigeConfirmPopup);
    fields.Field("_prestigeButton", _prestigeButton);
    fields.Field("_goButton", _goButton);
}

// Takes effect once per card, though SetPopupData calls it each time. The reserve makes room for
// one entry per star, the most a single opening adds.
void PrestigePopup::Init() {
    if (_isInitialized) {
        return;
    }
    // The systems are looked up when first used and again when they have gone.
    _sceneSystem.Get();
    _saveSystem.Get();
    _triggeredStars.clear();
    _triggeredStars.reserve(stars.size());
    _isInitialized = true;
}

Engine::Task<PrestigePopup*> PrestigePopup::SetPopupData(std::string mapId) {
    Init();
    if (Engine::Button* const control = _prestigeButton.Get()) {
        // The names are built before mapId is moved into FillAsync below; after the move its
        // content can no longer be relied on.
        control->gameObject()->set_name(mapId + PrestigeButtonSuffix);
    }
    if (Engine::Button* const control = _goButton.Get()) {
        control->gameObject()->set_name(mapId + GoButtonSuffix);
    }
    PrestigePopup* const filled = co_await Engine::Owned(this, FillAsync(std::move(mapId)));
    co_return filled;
}

// Gives this card once it is filled, and null when the network system, the connection or the save
// system is missing. Those exits come before any field is changed here, so the card keeps its
// earlier texts and map id.
Engine::Task<PrestigePopup*> PrestigePopup::FillAsync(std::string mapId) {
    const std::shared_ptr<CheckNetworkSystem> network = _network.Get();
    if (network == nullptr) {
        Engine::Debug::LogError(
            "PrestigePopup: no CheckNetworkSystem is running, so the card cannot be filled.");
        co_return nullptr;
    }
    // Each wait ends with the card, which may go with its scene meanwhile.
    const bool online = co_await Engine::Owned(this, network->CheckNetworkAndHandleUI());
    if (!online) {
        co_return nullptr;
    }
    const std::shared_ptr<SaveSystem> saves = _saveSystem.Get();
    if (saves == nullptr) {
        Engine::Debug::LogError("PrestigePopup: no SaveSystem is running, so the centre cannot be read.");
        co_return nullptr;
    }
    SaveDictionary content =
        co_await Engine::Owned(this, saves->GetLoadData(SaveSystem::MapCollection, mapId));
    // The data goes into a local document, so reading another centre leaves the running centre's
    // document alone.
    SavedData document;
    document.LoadData(std::move(content));

    const SceneSystem::Maps map = SceneSystem::GetMapEnumFromMapId(mapId);
    _selectedMapId = mapId;
    if (Engine::TextLabel* const name = _mapName.Get()) {
        name->set_text(SceneSystem::GetSceneNameFromMapsEnum(map));
    }
    _prestigeLevel = ReadInt(document, CenterLevelManager::PrestigeLevelKey);

    const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get();
    // The go button is off for the centre the player is already in. Without a scene system the
    // test is false and the button stays on; MapLoadAsync then logs the missing system.
    const bool                         isLoadedMap = scenes != nullptr && scenes->CurrentSceneId() == mapId;
    SetInteractable(_goButton, !isLoadedMap);

    // The level counts from 0 here and from 1 on screen, which is why the checks below seem to
    // differ from their texts: level 9 passes level > 8 and is shown as 10, the number in the
    // requirement. At level 8 the card shows 9 and the button stays off.
    const int32_t level =
        CenterLevelManager::FindLevelFromGainedStar(ReadInt(document, CenterLevelManager::GainedStarKey));
    Engine::TextLabel* const requirement = _requirementText.Get();
    const auto               setRequirement = [requirement](const std::string& text) {
        if (requirement != nullptr) {
            requirement->set_text(text);
        }
    };
    switch (_prestigeLevel) {
    case 0:
        SetInteractable(_prestigeButton, level > 8);
        setRequirement(level > 8 ? std::string() : fmt::format(ReachLevelText, 10));
        break;
    // The same rule for the second step: level 19 passes and is shown as 20.
    case 1:
        SetInteractable(_prestigeButton, level > 18);
        setRequirement(level > 18 ? std::string() : fmt::format(ReachLevelText, 20));
        break;
    // Prestige 2 is the last step, so the button is off whatever the level.
    case 2:
        SetInteractable(_prestigeButton, false);
        setRequirement(MaxPrestigeText);
        break;
    // Any other stored value leaves the button and the requirement as they were last set.
    default:
        break;
    }

    // The texts are indexed by prestige level: the one that matches is shown and updated, the
    // others are hidden. A level past the end hides them all.
    for (size_t i = 0; i < _levelText.size(); ++i) {
        TextUpdate* const text = _levelText[i].Get();
        if (text == nullptr) {
            continue;
        }
        const bool current = static_cast<int32_t>(i) == _prestigeLevel;
        text->gameObject()->SetActive(current);
        if (current) {
            text->UpdateText(std::to_string(level + 1));
        }
    }
    // The bar uses the same one-based level as the text, so level 9 gives 10 / BarLevels.
    // AnimateAsync reads the target when it starts the bar, so an opening that gets there before
    // this line runs to the earlier target.
    _currentSliderTarget = static_cast<float>(level + 1) / BarLevels;
    co_return this;
}

// The reset comes first so that the popup does not appear with the end state of its last opening.
void PrestigePopup::Show() {
    ResetAnimation();
    AbstractPopup::Show();
    Animate();
}

void PrestigePopup::ResetAnimation() {
    // Raising the number makes a coroutine still waiting on one of the tweens killed below find
    // itself outdated when it resumes, so it neither starts the next tween nor opens the buttons.
    ++_animation;
    _fade.Kill();
    _grow.Kill();
    _bar.Kill();
    if (Engine::Slider* const slider = _levelSlider.Get()) {
        slider->set_value(0.0f);
    }
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_alpha(0.0f);
        group->set_interactable(false);
    }
    if (Engine::Transform* const part = background.Get()) {
        part->set_localScale(glm::vec3(0.0f));
    }
    for (const Engine::Ref<Engine::Transform>& star : stars) {
        if (Engine::Transform* const part = star.Get()) {
            // Star tweens are not kept in a member as the other three are, so they are stopped
            // through their target; one left running would scale its star up again after the
            // reset.
            Tweening::DOKill(part);
            part->set_localScale(glm::vec3(1.0f));
        }
    }
}

void PrestigePopup::Animate() {
    AnimateAsync().Forget();
}

Engine::Task<void> PrestigePopup::AnimateAsync() {
    // Each run keeps its own number and compares it after each wait; a difference means a later
    // run or a reset now owns the card.
    const uint64_t animation = ++_animation;
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        _fade = Tweening::DOFade(group, 1.0f, FadeSeconds);
        co_await Engine::Owned(this, _fade.AsyncWaitForCompletion());
        // A newer opening (or a reset) took over while this one waited.
        if (animation != _animation) {
            co_return;
        }
    }
    if (Engine::Transform* const part = background.Get()) {
        _grow = Tweening::DOScale(part, 1.0f, GrowSeconds).SetEase(Tweening::Ease::OutBack);
    }

    _triggeredStars.clear();
    _starIndex = 0;
    Engine::Slider* const slider = _levelSlider.Get();
    if (slider != nullptr) {
        _starThreshold = stars.empty() ? 0.0f : slider->maxValue() / static_cast<float>(stars.size());
        // The tween's callback holds a Ref and checks it, because the card can be destroyed while
        // the tween still updates.
        const Engine::Ref<PrestigePopup> self(this);
        _bar = Tweening::DOValue(slider, _currentSliderTarget, SliderSeconds)
                   .SetEase(Tweening::Ease::OutSine)
                   .SetDelay(SliderDelay)
                   .OnUpdate([self] {
                       if (PrestigePopup* const popup = self.Get()) {
                           popup->OnSliderMoved();
                       }
                   });
        co_await Engine::Owned(this, _bar.AsyncWaitForCompletion());
        if (animation != _animation) {
            co_return;
        }
        // One more check at the resting value, in case no update reported it. Stars already lit
        // are not repeated, since _starIndex has moved past them.
        OnSliderMoved();
    }
    // Input opens last, after the bar has settled. A card without a slider skips the bar and still
    // gets here, so its buttons do not stay locked.
    if (Engine::CanvasGroup* const group = canvasGroup.Get()) {
        group->set_interactable(true);
    }
}

void PrestigePopup::OnSliderMoved() {
    const Engine::Slider* const slider = _levelSlider.Get();
    if (slider == nullptr || stars.empty()) {
        return;
    }
    const float step = slider->maxValue() / static_cast<float>(stars.size());
    // A loop, because one update can cross several thresholds. With a maximum of 1 and 4 stars the
    // step is 0.25: a move from 0.1 to 0.6 lights the stars at 0.25 and 0.5 and leaves 0.75 as the
    // next threshold.
    while (_starIndex < stars.size() && slider->value() >= _starThreshold) {
        const Engine::Ref<Engine::Transform>& star = stars[_starIndex];
        if (Engine::Transform* const part = star.Get()) {
            Tweening::DOScale(part, StarScale, StarSeconds).SetEase(Tweening::Ease::OutBack);
        }
        _triggeredStars.push_back(star);
        ++_starIndex;
        _starThreshold += step;
    }
}

void PrestigePopup::Prestige() {
    if (_selectedMapId.empty()) {
        Engine::Debug::LogWarning(
            "PrestigePopup: no centre has been filled in; there is nothing to prestige.");
        return;
    }
    // The confirmation gets the level to reach, not a step: a centre at 0 asks for 1. The clamp
    // keeps the request within MaxPrestigeLevel.
    const int32_t               level = std::clamp(_prestigeLevel + 1, 0, MaxPrestigeLevel);
    PrestigeConfirmPopup* const confirm = _prestigeConfirmPopup.Get();
    if (confirm == nullptr) {
        Engine::Debug::LogWarning("PrestigePopup on " + gameObject()->name() +
                                  " has no _prestigeConfirmPopup: set it to the confirmation.");
        return;
    }
    confirm->Init(_selectedMapId, level).Show();
}

// The connection is checked again, since it can have dropped after the card was filled; an offline
// player stays in the current scene.
Engine::Task<void> PrestigePopup::MapLoadAsync() {
    if (_selectedMapId.empty()) {
        co_return;
    }
    const std::shared_ptr<CheckNetworkSystem> network = _network.Get();
    if (network == nullptr) {
        Engine::Debug::LogError("PrestigePopup: no CheckNetworkSystem is running; the centre is not loaded.");
        co_return;
    }
    const bool online = co_await Engine::Owned(this, network->CheckNetworkAndHandleUI());
    if (!online) {
        co_return;
    }
    const std::shared_ptr<SceneSystem> scenes = _sceneSystem.Get();
    if (scenes == nullptr) {
        Engine::Debug::LogError("PrestigePopup: no SceneSystem is running; the centre is not loaded.");
        co_return;
    }
    // The scene system outlives this card, which goes with the scene it unloads.
    Engine::Task<void> load = scenes->SceneLoad(_selectedMapId);
    co_await load;
}

void PrestigePopup::OnUIEvent(std::string_view method, std::string_view /*argument*/) {
    if (method == "Prestige") {
        Prestige();
    } else if (method == "MapLoadAsync") {
        MapLoadAsync().Forget();
    } else if (method == "Hide") {
        Hide();
    }
}

}  // namespace QuorVella
