#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/UIInput.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/sample/UITemplateSample.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace UITemplateTests {

inline std::shared_ptr<MetaKit::SystemsContainer>& KitContainer() {
    static std::shared_ptr<MetaKit::SystemsContainer> container;
    return container;
}

// A coordinator whose container holds nothing of its own, as the sample scene finds the kit.
class SampleCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return KitContainer();
    }
};

// The shipped sample scene, loaded beside a coordinator with an initialised container, and run
// until its starter has shown the first screen. BeforeStart may change the scene's templates
// before anything is made from them.
class SampleSceneFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
        logger = std::make_shared<MetaKit::MemoryLogger>();
        KitContainer() = std::make_shared<MetaKit::SystemsContainer>("ui-template-tests", nullptr, logger);
        Engine::GameObject::Create("Coordinator")->AddComponent<SampleCoordinator>();
        Engine::SceneManager::LoadScene("ui_template_sample");
        BeforeStart();
        for (int frame = 0; frame < 60 && (Sample() == nullptr || !Sample()->IsStarted()); ++frame) {
            StepFrames(1);
        }
        ASSERT_NE(Sample(), nullptr);
        ASSERT_TRUE(Sample()->IsStarted());
        StepFrames(30);  // past the first tab's animation
    }
    void TearDown() override {
        EngineFixture::TearDown();
        KitContainer().reset();
    }
    virtual void BeforeStart() {}

    static Lirra::UI::Sample::UITemplateSample* Sample() {
        return Lirra::UI::Sample::UITemplateSample::Instance();
    }
    static void Tap(const std::string& control) {
        std::string failure;
        ASSERT_TRUE(Engine::UIInput::Click(control, &failure)) << failure;
        StepFrames(20);  // past the popups' open and close
    }

    std::shared_ptr<MetaKit::MemoryLogger> logger;
};

}  // namespace UITemplateTests
