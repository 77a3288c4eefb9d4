#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "ui_template/ui/BaseScreen.h"

#include <memory>

namespace Engine {
class SlicedFilledImage;
class TextLabel;
}  // namespace Engine
namespace MetaKit {
class SystemsContainer;
}
namespace QuorVella {
class ResourcesSystem;
}

namespace Lirra::UI::Template {

// The template's loading screen for the start of a game, acting on its own outside any screen
// tree. From its first frame it waits for the kit's ResourcesSystem, then shows the build's
// version ("V.{0} - {1}") and fills its bar with the container's start-up progress, one 0.1 s
// animation per change. The first change of the active scene removes it, full bar or not.
class SplashScreen final : public BaseScreen {
    ENGINE_COMPONENT("SplashScreen")

public:
    static constexpr float FillSeconds = 0.1f;

    std::string Name() const override { return "SplashScreen"; }

    void Reflect(Engine::Fields& fields) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool  StartProgress() const { return _startProgress; }
    float CurrentProgress() const { return _currentProgress; }
    // The bar's fill amount and the version line as shown; 0 and "" without them.
    float       Fill() const;
    std::string VersionText() const;

    Engine::Ref<Engine::TextLabel>         _versionText;
    Engine::Ref<Engine::SlicedFilledImage> _loadingImage;

private:
    void OnActiveSceneChanged();

    bool                                        _startProgress = false;
    float                                       _currentProgress = 0;
    std::shared_ptr<QuorVella::ResourcesSystem> _cachedResourcesSystem;  // found once, then kept
    std::weak_ptr<MetaKit::SystemsContainer>    _container;
    Engine::ScopedSignalConnection              _sceneChanged;
};

}  // namespace Lirra::UI::Template
