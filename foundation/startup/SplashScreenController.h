#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

namespace Engine {
class GameObject;
class VideoPlayer;
}  // namespace Engine

namespace Quorvella::ATT {
class ATTRequester;
}  // namespace Quorvella::ATT

namespace QuorVella {

// The boot splash: plays the splash video while the start-up coordinator works and, when the video
// ends, switches the loading screen on and itself off and asks its tracking-permission requester
// for consent. Losing focus stops the video and coming
// back resumes it where it was.
class SplashScreenController final : public Engine::Behaviour {
    ENGINE_COMPONENT("SplashScreenController")

public:
    void Reflect(Engine::Fields& fields) override;
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

    void VideoPlayerSplashCompleted(Engine::VideoPlayer* player);
    void OnSplashCompleted(Engine::VideoPlayer* player);

    Engine::Ref<Engine::GameObject>           loadingScreen;
    Engine::Ref<Quorvella::ATT::ATTRequester> attRequester;  // optional

private:
    Engine::Ref<Engine::VideoPlayer> _videoPlayer;
    Engine::ScopedSignalConnection   _prepared;
    Engine::ScopedSignalConnection   _ended;
    double                           _videoTime = 0;
};

}  // namespace QuorVella
