/*
 * Runs the cloud transition of a map change by tweening the background and icon while a coroutine
 * sends the clouds off one by one. LoadAnimation and StartAnimation differ in their tweens and in
 * the list order, then both go through AnimationSequence into RunClouds, whose task ends when the
 * clouds have landed. Whether clouds come in or leave is not passed along: each cloud keeps that
 * itself, so the two transitions have to alternate. Registration with the scene system is separate
 * and is retried from Update.
 */
#include "foundation/save_and_scenes/CloudAnimationController.h"

#include "foundation/save_and_scenes/CloudAnimation.h"
#include "foundation/save_and_scenes/SceneSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Delay.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/TweenEnums.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CloudAnimationController);

void CloudAnimationController::Reflect(Engine::Fields& fields) {
    fields.Field("StartAnimationList", StartAnimationList);
    fields.Field("_background", _background);
    fields.Field("_gameIcon", _gameIcon);
}

void CloudAnimationController::Awake() {
    Engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void CloudAnimationController::OnEnable() {
    // Cleared on every enable, so a controller that was disabled hands itself to the scene system
    // again.
    _registered = false;
    TryRegister();
    StartIconPulse();
}

void CloudAnimationController::Update() {
    if (!_registered) {
        TryRegister();
    }
}

// Either lookup may come back null during start-up; the flag then stays false and Update asks
// again next frame.
bool CloudAnimationController::TryRegister() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    if (coordinator == nullptr) {
        return false;
    }
    const std::shared_ptr<SceneSystem> scenes = coordinator->GetSystem<SceneSystem>();
    if (scenes == nullptr) {
        return false;
    }
    scenes->SetCloudAnimationController(Engine::Ref<CloudAnimationController>(this));
    _registered = true;
    return true;
}

void CloudAnimationController::StartIconPulse() {
    // Ends the pulse of an earlier enable, so that two endless tweens never scale the same icon.
    _iconPulse.Kill();
    Engine::Image* const icon = _gameIcon.Get();
    if (icon == nullptr) {
        return;
    }
    _iconPulse = Tweening::DOScale(icon->transform(), IconPulseScale, IconPulseSeconds)
                     .SetEase(Tweening::Ease::InOutSine)
                     .SetLoops(-1, Tweening::LoopType::Yoyo);
}

Engine::Task<void> CloudAnimationController::LoadAnimation() {
    // With clouds A, B, C the first opening runs A, B, C; the closing and the opening after it run
    // C, B, A; the next closing turns the list back. This is a plain function, not a coroutine, so
    // the reversal and the tweens below are set up during the call itself.
    std::reverse(StartAnimationList.begin(), StartAnimationList.end());
    if (Engine::Image* const background = _background.Get()) {
        Tweening::DOKill(background);
        // Input is caught from the start, well before the delayed fade makes the background
        // visible.
        background->set_raycastTarget(true);
        Tweening::DOFade(background, 1.0f, BackgroundShowSeconds)
            .SetEase(Tweening::Ease::InSine)
            .SetDelay(BackgroundShowDelaySeconds);
    }
    if (Engine::Image* const icon = _gameIcon.Get()) {
        Tweening::DOScale(icon->transform(), 1.0f, IconShowSeconds)
            .SetEase(Tweening::Ease::OutBack)
            .SetDelay(IconShowDelaySeconds);
    }
    return AnimationSequence(StartAnimationList);
}

Engine::Task<void> CloudAnimationController::StartAnimation() {
    if (Engine::Image* const background = _background.Get()) {
        Tweening::DOKill(background);
        background->set_raycastTarget(true);
        // The fade completes a second later, when the image may be gone, so the callback holds a
        // handle rather than the pointer. Until then the background keeps catching input.
        const Engine::Ref<Engine::Image> faded(background);
        Tweening::DOFade(background, 0.0f, BackgroundHideSeconds)
            .SetEase(Tweening::Ease::InSine)
            .OnComplete([faded] {
                if (Engine::Image* const target = faded.Get()) {
                    target->set_raycastTarget(false);
                }
            });
    }
    if (Engine::Image* const icon = _gameIcon.Get()) {
        // Also ends the pulse.
        Tweening::DOKill(icon->transform());
        Tweening::DOScale(icon->transform(), 0.0f, IconHideSeconds).SetEase(Tweening::Ease::InBack);
    }
    return AnimationSequence(StartAnimationList);
}

Engine::Task<void>
CloudAnimationController::AnimationSequence(std::vector<Engine::Ref<CloudAnimation>> list) {
    return RunClouds(std::move(list), destroyCancellationToken());
}

// Both parameters are taken by value because the coroutine outlives its caller: its own copy of
// the list keeps the indices valid even if StartAnimationList is reversed meanwhile.
Engine::Task<void> CloudAnimationController::RunClouds(std::vector<Engine::Ref<CloudAnimation>> list,
                                                       Engine::CancellationToken                token) {
    _completedAnimationCount = 0;
    co_await Engine::Owned(this, Engine::Delay(CloudsStartDelayMs, token));

    // Which started clouds have landed; shared with the completion slots, which may outlive this
    // flow when it is cancelled.
    const auto                                  landed = std::make_shared<std::vector<char>>(list.size(), 0);
    // Filled in step with subscriptions and holding indices into list. If the middle one of three
    // clouds is missing, started is {0, 2} and subscriptions[1] belongs to list[2].
    std::vector<size_t>                         started;
    std::vector<Engine::SignalToken>            subscriptions;
    const Engine::Ref<CloudAnimationController> self(this);
    for (size_t i = 0; i < list.size(); ++i) {
        CloudAnimation* const cloud = list[i].Get();
        if (cloud == nullptr) {
            continue;
        }
        // Subscribed before the move starts, so its landing cannot be missed.
        subscriptions.push_back(cloud->OnAnimationComplete.Subscribe([self, landed, i] {
            (*landed)[i] = 1;
            if (CloudAnimationController* const controller = self.Get()) {
                controller->AnimationCompleteCounter();
            }
        }));
        started.push_back(i);
        cloud->AnimationStart();
        co_await Engine::Owned(this, Engine::Delay(CloudStaggerMs, token));
    }

    // True at once when no cloud was started, so an empty list ends right after the start delay.
    const auto allLanded = [&list, &landed, &started] {
        return std::all_of(started.begin(), started.end(),
                           [&](size_t i) { return (*landed)[i] != 0 || list[i].Get() == nullptr; });
    };
    // Ten clouds start from 500 to 725 ms; at 0.25 s per move the last lands near 975 ms, and the
    // poll notices within about another 100 ms.
    while (!allLanded()) {
        co_await Engine::Owned(this, Engine::Delay(CompletionPollMs, token));
    }

    // Without this, the next transition's landings would also run these slots and be counted more
    // than once.
    for (size_t k = 0; k < started.size(); ++k) {
        if (CloudAnimation* const cloud = list[started[k]].Get()) {
            cloud->OnAnimationComplete.Unsubscribe(subscriptions[k]);
        }
    }
}

}  // namespace QuorVella
