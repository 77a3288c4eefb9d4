/*
 * Drives the loading screen as a two-stage poll in Update. The first stage looks for the
 * ResourcesSystem and its configuration, fills in the version and sets _startProgress; the second
 * follows the container's progress and animates the bar. Independently of both, the scene-change
 * signal connected in Start destroys the whole object.
 */
#include "ui_template/screens/SplashScreen.h"

#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/tween/Tweens.h"
#include "ui_template/utils/SlicedFilledImageExtensions.h"

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(SplashScreen);

void SplashScreen::Reflect(Engine::Fields& fields) {
    BaseScreen::Reflect(fields);
    fields.Field("_versionText", _versionText);
    fields.Field("_loadingImage", _loadingImage);
}

void SplashScreen::Start() {
    _startProgress = false;
    // The callback captures this, so the connection must end before the object does;
    // OnActiveSceneChanged and OnDestroy both cut it.
    _sceneChanged = Engine::SceneManager::activeSceneChanged.SubscribeScoped(
        [this](Engine::Scene, Engine::Scene) { OnActiveSceneChanged(); });
    if (Engine::SlicedFilledImage* const bar = _loadingImage.Get()) {
        bar->set_fillAmount(0);
    }
    _currentProgress = 0;
}

void SplashScreen::Update() {
    if (!_startProgress) {
        // Looked up each frame only until the kit has it; then kept.
        if (_cachedResourcesSystem == nullptr) {
            const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
            if (coordinator != nullptr && coordinator->Container() != nullptr) {
                _cachedResourcesSystem = coordinator->Container()->GetSystem<QuorVella::ResourcesSystem>();
                // Held weakly, so the splash screen does not keep the container alive; the second
                // stage simply idles once it has gone.
                _container = coordinator->Container();
            }
        }
        // An initialised system is not enough: the configuration is dereferenced below, so it must
        // be present too.
        if (_cachedResourcesSystem == nullptr || !_cachedResourcesSystem->IsInitialized() ||
            !_cachedResourcesSystem->ConfigurationData()) {
            return;
        }
        if (Engine::TextLabel* const version = _versionText.Get()) {
            const QuorVella::ConfigurationData& configuration = *_cachedResourcesSystem->ConfigurationData();
            version->set_text(
                fmt::format("V.{0} - {1}", configuration.ClientVersion, configuration.BuildNumber));
        }
        // Set even without a version label, so a missing label does not hold back the bar.
        // Progress is first read in the next frame.
        _startProgress = true;
        return;
    }
    const std::shared_ptr<MetaKit::SystemsContainer> container = _container.lock();
    if (container == nullptr) {
        return;
    }
    const float progress = container->Progress();
    // Starts one animation per changed value: going from 0 to 0.5 starts one, and further frames
    // at 0.5 start none.
    if (progress != _currentProgress) {
        _currentProgress = progress;
        if (Engine::SlicedFilledImage* const bar = _loadingImage.Get()) {
            Lirra::Utils::SlicedFilledImageExtensions::DOFillAmount(bar, progress, FillSeconds);
        }
    }
}

void SplashScreen::OnActiveSceneChanged() {
    // Cut first, so a second scene change before the object is gone does not run this again.
    _sceneChanged.Disconnect();
    if (Engine::SlicedFilledImage* const bar = _loadingImage.Get()) {
        // A running fill animation would otherwise go on writing to a bar that is being destroyed.
        Tweening::DOKill(bar);
    }
    Engine::Destroy(gameObject());
}

void SplashScreen::OnDestroy() {
    _sceneChanged.Disconnect();
}

float SplashScreen::Fill() const {
    const Engine::SlicedFilledImage* const bar = _loadingImage.Get();
    return bar != nullptr ? bar->fillAmount() : 0.0f;
}

std::string SplashScreen::VersionText() const {
    const Engine::TextLabel* const version = _versionText.Get();
    return version != nullptr ? version->text() : std::string();
}

}  // namespace Lirra::UI::Template
