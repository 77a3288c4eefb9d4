#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/async/Cancellation.h"
#include "platform/engine/async/Task.h"
#include "platform/tween/Tweener.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Image;
}  // namespace Engine

namespace QuorVella {

class CloudAnimation;

// The cloud transition that covers the screen during a map change: a layer of clouds over a
// background image, with the game icon in front. It lives in the boot scene, and its root object
// is kept across scene loads, since every map change closes it before the load and opens it after.
//
// When enabled it registers itself with the scene system. The scene system is built by the
// start-up coordinator a little after the boot scene loads, so until it can be found the
// controller tries again each frame. Enabling also starts the icon's endless pulse, which the
// opening transition stops.
//
// Each transition runs the clouds of StartAnimationList one after the other: a cloud's first move
// goes off the screen, its next one comes back, and so on. The closing transition reverses the
// list in place first (it stays reversed), so the clouds come back in the reverse order they left.
// Each transition also stops the background's fade of the transition before, so a fade that is
// still running can neither leave the background covering the screen nor let input through it.
//
// The transitions end with the controller: a flow waiting when it is destroyed ends with a
// cancellation.
class CloudAnimationController final : public Engine::Behaviour {
    ENGINE_COMPONENT("CloudAnimationController")

public:
    static constexpr int64_t CloudsStartDelayMs = 500;  // before the first cloud moves
    static constexpr int64_t CloudStaggerMs = 25;       // between two clouds
    static constexpr int64_t CompletionPollMs = 100;    // how often the landed clouds are counted

    static constexpr float BackgroundShowSeconds = 1.5f;
    static constexpr float BackgroundShowDelaySeconds = 0.5f;
    static constexpr float BackgroundHideSeconds = 1.0f;
    static constexpr float IconShowSeconds = 1.0f;
    static constexpr float IconShowDelaySeconds = 1.0f;
    static constexpr float IconHideSeconds = 1.0f;
    static constexpr float IconPulseScale = 0.95f;
    static constexpr float IconPulseSeconds = 0.5f;  // one way of the back-and-forth

    void Reflect(Engine::Fields& fields) override;
    // Keeps the transition's root object across scene loads.
    void Awake() override;
    // Registers with the scene system (or keeps trying, see Update) and starts the icon's pulse.
    void OnEnable() override;
    // Tries the registration again while the scene system is not there yet.
    void Update() override;

    // The closing transition: the clouds come in, the background and the icon appear.
    Engine::Task<void> LoadAnimation();
    // The opening transition: the clouds leave, the background and the icon disappear.
    Engine::Task<void> StartAnimation();
    // Runs the clouds of `list` in order and completes once every cloud has landed. A missing
    // cloud is skipped, and one destroyed during its move counts as landed, so a lost cloud cannot
    // hold the transition closed for good.
    Engine::Task<void> AnimationSequence(std::vector<Engine::Ref<CloudAnimation>> list);
    // Counts one landed cloud.
    void AnimationCompleteCounter() { ++_completedAnimationCount; }

    int32_t CompletedAnimationCount() const { return _completedAnimationCount; }
    // True once the scene system holds this controller as its transition.
    bool IsRegistered() const { return _registered; }

    std::vector<Engine::Ref<CloudAnimation>> StartAnimationList;
    Engine::Ref<Engine::Image>               _background;  // its alpha and input catching are animated
    Engine::Ref<Engine::Image>               _gameIcon;

private:
    bool               TryRegister();
    void               StartIconPulse();
    Engine::Task<void> RunClouds(std::vector<Engine::Ref<CloudAnimation>> list,
                                 Engine::CancellationToken                token);

    int32_t           _completedAnimationCount = 0;
    bool              _registered = false;
    Tweening::Tweener _iconPulse;
};

}  // namespace QuorVella
