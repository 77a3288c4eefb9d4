/*
 * Tests the splash screen, which shows the build's version and a progress bar fed by the systems
 * container, and the showing and hiding of the teams screen. The splash fixture hands a container
 * of four systems to a coordinator through a static, and the container initialises them one after
 * another. Three of them wait on gates that the tests open, so the progress stands still until a
 * test moves it. The other one supplies the configuration, and the splash starts its progress only
 * once that is there.
 */
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/async/TaskCompletionSource.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/SlicedFilledImage.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/SystemsContainer.h"
#include "platform/tween/Tweens.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/screens/SplashScreen.h"
#include "ui_template/screens/TeamsScreen.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace SplashAndTeamsScreensTests {
namespace {

using Lirra::UI::Template::SplashScreen;
using Lirra::UI::Template::TeamsScreen;

// The build's configuration without the resource file.
class KnownResources final : public QuorVella::ResourcesSystem {
public:
    using ResourcesSystem::ResourcesSystem;

protected:
    // Never suspends: once the body runs, the configuration is set and the task is finished, so
    // this system needs no gate.
    Engine::Task<void> LoadConfigData() override {
        QuorVella::ConfigurationData configuration;
        configuration.ClientVersion = "1.4.2";
        configuration.BuildNumber = 57;
        SetConfigurationData(configuration);
        co_return;
    }
};

// A system whose initialisation waits until the test lets it finish, so the container's progress
// moves when the test says.
class GatedSystem final : public MetaKit::IGlobalSystem {
public:
    explicit GatedSystem(std::string name) : _name(std::move(name)) {}
    std::string        Name() const override { return _name; }
    // The gate is the only state. The system counts as initialised from the moment Open is called,
    // even if the coroutine waiting on the gate has yet to resume.
    bool               IsInitialized() const override { return _gate.IsCompleted(); }
    Engine::Task<void> InitializeAsync() override { return Wait(); }
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger&, std::exception_ptr) override {
        return Engine::Task<void>::CompletedTask();
    }
    Engine::Task<void> ShutdownAsync() override { return Engine::Task<void>::CompletedTask(); }
    void               Open() { _gate.SetResult(); }

private:
    // A member coroutine, which uses this when it resumes. The fixture's gates vector and the
    // container keep the system alive until then.
    Engine::Task<void>                 Wait() { co_await _gate.Task(); }
    std::string                        _name;
    Engine::TaskCompletionSource<void> _gate;
};

class SplashScreenTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* const object = Engine::GameObject::Create("Splash");
        object->AddComponent<Engine::CanvasGroup>();
        auto* const version = Engine::GameObject::Create("Version");
        version->transform()->SetParent(object->transform());
        versionText = version->AddComponent<Engine::TextLabel>();
        // A recognisable text, so a test can see that the splash has not written the label yet.
        versionText->set_text("as the scene set it");
        auto* const barObject = Engine::GameObject::Create("Bar");
        barObject->transform()->SetParent(object->transform());
        bar = barObject->AddComponent<Engine::SlicedFilledImage>();
        splash = object->AddComponent<SplashScreen>();
        splash->_versionText.Reset(versionText);
        splash->_loadingImage.Reset(bar);

        // Four systems: each one initialised is a quarter of the progress.
        container = std::make_shared<MetaKit::SystemsContainer>("splash-tests", nullptr,
                                                                std::make_shared<MetaKit::MemoryLogger>());
        for (const char* name : {"A", "B", "C"}) {
            gates.push_back(std::make_shared<GatedSystem>(name));
        }
        // The order counts. The walk waits at A first, so the configuration comes only after A
        // opens; B and C then hold the progress at 2 of 4, or 0.5.
        container->Add(gates[0]);
        container->Add(std::make_shared<KnownResources>(std::make_shared<MetaKit::MemoryLogger>()));
        container->Add(gates[1]);
        container->Add(gates[2]);
        // Set before the coordinator is created, which takes its container from this static.
        TestSupport::ContainerCoordinator::NextContainer = container;
        Engine::GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
    }
    void TearDown() override {
        // The container's walk ends, so nothing of it waits past the test.
        for (const std::shared_ptr<GatedSystem>& gate : gates) {
            // A gate that the test has opened is skipped, so no result is set twice.
            if (!gate->IsInitialized()) {
                gate->Open();
            }
        }
        StepFrames(2);
        EngineFixture::TearDown();
        // The static outlives the fixture; without the reset it would still hold this container
        // when the next test begins.
        TestSupport::ContainerCoordinator::NextContainer.reset();
    }

    // Counts every active tween, not just the bar's, so a test that starts others would upset the
    // expected numbers.
    int Tweens() const { return Tweening::Tweens::TotalActiveTweens(); }

    std::shared_ptr<MetaKit::SystemsContainer> container;
    std::vector<std::shared_ptr<GatedSystem>>  gates;
    SplashScreen*                              splash = nullptr;
    Engine::TextLabel*                         versionText = nullptr;
    Engine::SlicedFilledImage*                 bar = nullptr;
};

TEST_F(SplashScreenTest, TheBarWaitsForTheConfigurationThenFollowsEachChangeOfProgressOnce) {
    StepFrames(5);
    // The first system still initialises: no configuration yet.
    EXPECT_FALSE(splash->StartProgress());
    EXPECT_EQ(versionText->text(), "as the scene set it");
    EXPECT_EQ(bar->fillAmount(), 0.0f);

    gates[0]->Open();
    // With A open the walk passes A and the ungated KnownResources, then waits at B.
    StepFrames(2);
    EXPECT_EQ(versionText->text(), "V.1.4.2 - 57");
    EXPECT_TRUE(splash->StartProgress());
    StepFrames(1);
    EXPECT_FLOAT_EQ(splash->CurrentProgress(), 0.5f);  // the first two are done
    EXPECT_EQ(Tweens(), 1);
    StepFrames(12);  // 0.2 s: the 0.1 s fill is over
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_EQ(Tweens(), 0);
    StepFrames(10);  // unchanged: nothing more
    EXPECT_EQ(Tweens(), 0);

    // Two systems done within one frame: one animation, to where the progress is.
    gates[1]->Open();
    gates[2]->Open();
    StepFrames(2);
    // The progress went from 2/4 to 4/4. One tween for each finished system would count 2 here.
    EXPECT_EQ(Tweens(), 1);
    StepFrames(12);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
}

TEST_F(SplashScreenTest, TheFirstSceneChangeRemovesItWithABarNotYetFull) {
    // B and C stay closed, so the splash goes at half progress. TearDown opens them once it is
    // gone.
    gates[0]->Open();
    StepFrames(4);
    ASSERT_TRUE(splash->StartProgress());
    // The Ref reads null once the screen is destroyed, where the raw splash pointer would dangle.
    const Engine::Ref<SplashScreen> alive(splash);
    WriteContent("scenes/next.json", R"({"objects": []})");
    Engine::SceneManager::LoadScene("next");
    StepFrames(3);
    EXPECT_EQ(alive.Get(), nullptr);
    EXPECT_EQ(Tweens(), 0);
}

TEST(TeamsScreenTest, ItIsVisibleFromTheStartAndHidingOnlyStopsTouches) {
    // A plain TEST has no fixture to clean up around it, so the globals are reset at both ends.
    TestSupport::ResetGlobals();
    auto* const object = Engine::GameObject::Create("Teams");
    auto* const group = object->AddComponent<Engine::CanvasGroup>();
    auto* const teams = object->AddComponent<TeamsScreen>();
    teams->Initialize();
    EXPECT_EQ(teams->Name(), "TeamsScreen");
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_TRUE(teams->Show(nullptr).IsCompletedSuccessfully());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(teams->Hide().IsCompletedSuccessfully());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_EQ(group->alpha(), 1.0f);
    TestSupport::ResetGlobals();
}

}  // namespace
}  // namespace SplashAndTeamsScreensTests
