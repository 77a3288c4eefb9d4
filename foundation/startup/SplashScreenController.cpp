/*
 * Runs the splash as a chain of video signals: Awake subscribes and starts preparing, the prepared
 * signal starts playback, and the end of the video hands over to the loading screen and then to
 * the permission request. Focus changes stop and restart the same player through the saved
 * position.
 */
#include "foundation/startup/SplashScreenController.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/media/video/VideoPlayer.h"
#include "services/ATTRequester.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(SplashScreenController);

void SplashScreenController::Reflect(Engine::Fields& fields) {
    fields.Field("loadingScreen", loadingScreen);
    fields.Field("attRequester", attRequester);
}

void SplashScreenController::Awake() {
    Engine::VideoPlayer* const player = GetComponent<Engine::VideoPlayer>();
    if (player == nullptr) {
        // Without a video there is nothing to wait for.
        Engine::Debug::LogWarning(
            "SplashScreenController: no video player on the splash; going straight on.");
        OnSplashCompleted(nullptr);
        return;
    }
    _videoPlayer = Engine::Ref<Engine::VideoPlayer>(player);
    // Both signals are connected before Prepare, so neither can be missed.
    _prepared = player->prepareCompleted.SubscribeScoped(
        [this](Engine::VideoPlayer* prepared) { VideoPlayerSplashCompleted(prepared); });
    _ended = player->loopPointReached.SubscribeScoped(
        [this](Engine::VideoPlayer* ended) { OnSplashCompleted(ended); });
    player->Prepare();
}

void SplashScreenController::VideoPlayerSplashCompleted(Engine::VideoPlayer* player) {
    if (player != nullptr) {
        player->Play();
    }
}

void SplashScreenController::OnSplashCompleted(Engine::VideoPlayer* /*player*/) {
    // Disconnected first, so a further loop point cannot run the hand-over again.
    _ended.Disconnect();
    if (Engine::GameObject* const screen = loadingScreen.Get()) {
        screen->SetActive(true);
    }
    gameObject()->SetActive(false);
    if (Quorvella::ATT::ATTRequester* const requester = attRequester.Get()) {
        requester->Request();
    }
}

void SplashScreenController::OnApplicationFocus(bool hasFocus) {
    Engine::VideoPlayer* const player = _videoPlayer.Get();
    // After the hand-over this object is inactive, so regaining focus does not restart the video.
    if (player == nullptr || !gameObject()->activeInHierarchy()) {
        return;
    }
    if (!hasFocus) {
        // Read before Stop, so the saved position does not depend on what stopping does to the
        // player's time.
        _videoTime = player->time();
        player->Stop();
    } else {
        player->set_time(_videoTime);
        player->Play();
    }
}

}  // namespace QuorVella
