/*
 * Plays the level-up popup, the in-app review popup and the new-device banner from their shipped
 * prefabs in a small map scene, and checks what is visible at chosen moments. The fixture copies
 * the prefabs and token images into the test's content, loads the scene, and listens for
 * "PopUpOnHide" on the scene's event bus. Time moves forward when a test steps frames, so the
 * checks sit just before and just after each expected change. Further tests show a popup again or
 * destroy it in mid-play, to see that old animations neither linger nor touch what is gone.
 * Changing a duration in a popup means reworking the step lengths here.
 */
#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/InAppReviewPopUp.h"
#include "foundation/events_and_popups/LevelUpPopUp.h"
#include "foundation/events_and_popups/NewDevicePopUp.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace StockPopupsTests {
namespace {

using QuorVella::EventManager;
using QuorVella::UIManager;
using QuorVella::Scripts::Core::UI::AbstractPopup;
using QuorVella::Scripts::Core::UI::InAppReviewPopUp;
using QuorVella::Scripts::Core::UI::LevelUpPopUp;
using QuorVella::Scripts::Core::UI::NewDevicePopUp;

// The length of one step at 60 frames a second. StepSeconds turns seconds into frames with it, and
// the tolerances are given as multiples of it.
constexpr float Frame = 1.0f / 60.0f;

// A plain queued popup, to have something on show through the queue.
class QueuedPopup final : public AbstractPopup {
    ENGINE_COMPONENT("StockPopupsTests.QueuedPopup")

public:
    int32_t     Priority() const override { return 0; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return "Queued"; }
};

// Notes every popup "PopUpOnHide" is raised with.
struct HideEar final : QuorVella::IEventListener {
    std::vector<AbstractPopup*> heard;
    void                        OnEvent(std::string_view /*eventType*/, const std::any& eventData) override {
        // The cast needs the exact type AbstractPopup*. An event raised with a derived pointer,
        // such as LevelUpPopUp*, would throw std::bad_any_cast here.
        heard.push_back(std::any_cast<AbstractPopup*>(eventData));
    }
};

// A map scene with the bus, the joystick, the host with the popup queue, and the main camera.
constexpr const char* MapScene = R"({"objects": [
    {"name": "EventManager", "components": [{"type": "EventManager"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
     "children": [{"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]}]},
    {"name": "Host", "components": [{"type": "GameManager", "fields": {
        "joystick": {"ref": "Canvas/Joystick", "component": "Joystick"},
        "systemRefs": [{"ref": "Host/UI", "component": "UIManager"}]}}],
     "children": [{"name": "UI", "components": [{"type": "UIManager"}]}]},
    {"name": "MainCamera", "transform": {"rotation": [30, 45, 0]},
     "components": [{"type": "Camera"}]},
    {"name": "GameAssets", "components": [{"type": "GameAssets", "fields": {
        "MainCam": {"ref": "MainCamera", "component": "Camera"}}}]}]})";

class StockPopupsTest : public TestSupport::EngineFixture {
protected:
    // The order matters: the files must be written before the scene is loaded, and the bus, host
    // and queue come from that scene, so the listener is added last.
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"InAppReviewPopUp", "LevelUpPopUp", "NewDevicePopUp"}) {
            CopyShipped(std::string("prefabs/UI/") + name + ".json");
        }
        for (const char* token : {"Default", "Green", "Blue", "Orange"}) {
            CopyShipped(std::string("resources/UI/Tokens/") + token + "Token.json");
        }
        WriteContent("scenes/map01.json", MapScene);
        Engine::SceneManager::LoadSceneNow("map01");
        host = General::GameManager::Instance();
        ASSERT_NE(host, nullptr);
        queue = host->GetSystem<UIManager>();
        ASSERT_NE(queue, nullptr);
        ASSERT_TRUE(queue->IsInitialized());
        EventManager::Instance()->AddListener(UIManager::PopUpOnHide, &ear);
    }

    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, so the bus may be missing
        // or may not know the event yet. The ear is a member of the fixture, so it is taken off
        // the bus before the fixture goes away.
        if (EventManager* const bus = EventManager::Instance();
            bus != nullptr && bus->HasEvent(UIManager::PopUpOnHide)) {
            bus->RemoveListener(UIManager::PopUpOnHide, &ear);
        }
        EngineFixture::TearDown();
    }

    // Copies a file of the game's content (a path below content/) into the test's content.
    void CopyShipped(const std::string& path) {
        std::ifstream file(std::filesystem::path(ARCADE_CONTENT_DIR) / path);
        ASSERT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        WriteContent(path, text.str());
    }

    // An instance of the shipped prefab and its component.
    template <class T>
    static T* Spawn(const std::string& name) {
        const std::shared_ptr<Engine::Prefab> prefab = Engine::Prefab::Load("UI/" + name);
        // ASSERT macros work in void functions only, so this one notes the failure and returns
        // null; callers must check the result before using it.
        EXPECT_NE(prefab, nullptr) << name;
        if (prefab == nullptr) {
            return nullptr;
        }
        Engine::GameObject* const root = Engine::Instantiate(*prefab);
        // Prefabs start inactive, so when a test later finds the popup active, it was the show
        // call that switched it on.
        EXPECT_FALSE(root->activeSelf()) << name << " waits switched off until it is shown";
        T* const component = root->GetComponent<T>();
        EXPECT_NE(component, nullptr) << name;
        return component;
    }

    // Adding a half rounds to the nearest whole frame. Cutting off instead could lose one: 0.1 s
    // might come to 5.9999 frames and be stepped as 5.
    static void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds / Frame + 0.5f)); }

    // The scene's objects, not owned by the fixture; they are valid until the engine is torn down.
    General::GameManager* host = nullptr;
    UIManager*            queue = nullptr;
    HideEar               ear;
};

// Reads x alone, which stands for the whole scale as long as parts are scaled evenly on all axes.
// The reference must be set.
float ScaleOf(const Engine::Ref<Engine::Transform>& part) {
    return part->localScale().x;
}

// How far apart two angles in degrees are, the short way round.
float AngleGap(float a, float b) {
    // For 350 and 10 the difference is 340, and the smaller of 340 and 20 is 20. Without this,
    // 359.99 and 0 would look almost a full turn apart.
    const float gap = std::fmod(std::abs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

// ---- The level-up popup ----

TEST_F(StockPopupsTest, LevelUpCountsOnAsTheStarsPeakAndHidesItselfAtTheEnd) {
    LevelUpPopUp* const popup = Spawn<LevelUpPopUp>("LevelUpPopUp");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->levelUpLevelText && popup->levelUpPopupStars && popup->background);
    // Scales that are neither the start nor the end value, so the 0 and 1 checked after
    // SetProperties must have been written by it.
    popup->background->set_localScale(glm::vec3(0.7f));
    popup->levelUpPopupStars->set_localScale(glm::vec3(0.3f));

    popup->SetProperties(4);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->levelUpLevelText->text(), "4");
    EXPECT_EQ(popup->TargetLevel(), 4);
    EXPECT_EQ(ScaleOf(popup->background), 0.0f);
    EXPECT_EQ(ScaleOf(popup->levelUpPopupStars), 1.0f);

    // The text turns in the very step where the stars reach their largest size, 1.05 s in.
    float elapsed = 0.0f;
    // Steps one frame at a time to catch the exact frame in which the text changes. The 3 s limit
    // ends the loop if it never does.
    while (popup->levelUpLevelText->text() == "4" && elapsed < 3.0f) {
        StepFrames(1);
        elapsed += Frame;
    }
    EXPECT_EQ(popup->levelUpLevelText->text(), "5");
    EXPECT_FLOAT_EQ(ScaleOf(popup->levelUpPopupStars), LevelUpPopUp::SwellScale);
    // The parts of the sum are the stages before the peak, 1.05 s together. Two frames of slack
    // cover the rounding to whole steps.
    EXPECT_NEAR(elapsed, 0.4f + 0.25f + 0.4f, 2 * Frame);
    EXPECT_FLOAT_EQ(ScaleOf(popup->background), 1.0f);
    EXPECT_TRUE(ear.heard.empty());

    // The sequence lasts 3.15 s; it hides the popup once, raising "PopUpOnHide" with it.
    StepSeconds(3.15f - elapsed - 0.1f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ear.heard, std::vector<AbstractPopup*>{popup});
    EXPECT_EQ(ScaleOf(popup->background), 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(popup->levelUpPopupStars), 1.0f);
    EXPECT_EQ(popup->levelUpLevelText->text(), "5");
    // A further second shows that no second hide follows.
    StepSeconds(1.0f);
    EXPECT_EQ(ear.heard.size(), 1u);
}

TEST_F(StockPopupsTest, LevelUpPlaysBesideAQueuedPopupWithoutTouchingTheQueue) {
    Engine::GameObject* const queuedObject = Engine::GameObject::Create("Queued");
    auto* const               queued = queuedObject->AddComponent<QueuedPopup>();
    // This object is built in code, not from a prefab, so its root has to be set by hand before it
    // can be shown.
    queued->popupRoot.Reset(queuedObject);
    queued->TriggerShow();
    ASSERT_EQ(queue->ActiveUI(), queued);
    ASSERT_EQ(host->PauseCount(), 1);
    ASSERT_EQ(host->JoystickRequestCount(), 1);

    LevelUpPopUp* const popup = Spawn<LevelUpPopUp>("LevelUpPopUp");
    ASSERT_NE(popup, nullptr);
    popup->SetProperties(9);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(queuedObject->activeSelf()) << "both are on screen";
    // At 1.2 s the stars have passed their peak at 1.05 s, so the 9 has already turned into 10.
    StepSeconds(1.2f);
    EXPECT_EQ(popup->levelUpLevelText->text(), "10") << "a held pause request does not stop the animation";
    // Brings the total to 3.4 s, past the 3.15 s at which the level-up popup hides itself.
    StepSeconds(2.2f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ear.heard, std::vector<AbstractPopup*>{popup});

    EXPECT_EQ(queue->ActiveUI(), queued);
    EXPECT_EQ(queue->Count(), 1);
    EXPECT_TRUE(queuedObject->activeSelf());
    // Still one pause and one joystick request, both from the queued popup: the level-up popup
    // added none and, on hiding, gave back none that was not its own.
    EXPECT_EQ(host->PauseCount(), 1);
    EXPECT_EQ(host->JoystickRequestCount(), 1);
}

TEST_F(StockPopupsTest, LevelUpShownAgainMidPlayHidesOnlyAtTheEndOfTheNewPlay) {
    LevelUpPopUp* const popup = Spawn<LevelUpPopUp>("LevelUpPopUp");
    ASSERT_NE(popup, nullptr);
    popup->SetProperties(2);
    // The second play starts at 2.0 s. The next check comes 3.5 s after the first start but 1.5 s
    // into the new play, so a leftover hide from the first would show. Another 1.8 s makes 3.3 s
    // of the new play, past its end.
    StepSeconds(2.0f);
    popup->SetProperties(3);
    EXPECT_EQ(popup->levelUpLevelText->text(), "3");
    EXPECT_EQ(ScaleOf(popup->background), 0.0f);

    // The first play would have hidden the popup 3.15 s after it began.
    StepSeconds(1.5f);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->levelUpLevelText->text(), "4");
    EXPECT_TRUE(ear.heard.empty());
    StepSeconds(1.8f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ear.heard.size(), 1u);
}

TEST_F(StockPopupsTest, ALevelUpPopupDestroyedMidPlayIsLeftAlone) {
    LevelUpPopUp* const popup = Spawn<LevelUpPopUp>("LevelUpPopUp");
    ASSERT_NE(popup, nullptr);
    popup->SetProperties(5);
    StepSeconds(0.5f);
    Engine::Destroy(popup->gameObject());
    Engine::LogCapture log;
    // Runs to 4 s after the start, beyond the 3.15 s at which the popup would have hidden itself
    // and raised the event.
    StepSeconds(3.5f);
    EXPECT_TRUE(ear.heard.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

// ---- The in-app review popup ----

class ReviewPopupTest : public StockPopupsTest {
protected:
    void SetUp() override {
        StockPopupsTest::SetUp();
        popup = Spawn<InAppReviewPopUp>("InAppReviewPopUp");
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->canvasGrp && popup->closeButton && popup->glowEffect && popup->stars &&
                    popup->background && popup->icon && popup->rateUsButton);
    }

    // The stars are left out: once open they pulse between 1 and 1.1, so a check for a scale of
    // exactly 1 would not hold for them.
    std::vector<Engine::Ref<Engine::Transform>> GrowingParts() const {
        return {popup->glowEffect, popup->background, popup->icon, popup->rateUsButton};
    }

    // Every part where the opening starts.
    void ExpectReset() const {
        EXPECT_EQ(popup->canvasGrp->alpha(), 0.0f);
        EXPECT_EQ(popup->closeButton->alpha(), 0.0f);
        EXPECT_FALSE(popup->closeButton->interactable());
        EXPECT_EQ(ScaleOf(popup->stars), 0.0f);
        // Compared through AngleGap because Euler angles are read back from a rotation, where the
        // same half turn may appear as 180 or -180.
        EXPECT_NEAR(AngleGap(popup->stars->eulerAngles().z, 180.0f), 0.0f, 1e-3f);
        for (const auto& part : GrowingParts()) {
            EXPECT_EQ(ScaleOf(part), 0.0f) << part->gameObject()->name();
        }
    }

    InAppReviewPopUp* popup = nullptr;
};

TEST_F(ReviewPopupTest, ShownThroughTheQueueItResetsThenOpensInOrder) {
    popup->TriggerShow();
    ASSERT_EQ(queue->ActiveUI(), popup);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    ExpectReset();

    // The window fades in first, over 0.25 s; nothing grows meanwhile.
    StepSeconds(0.2f);
    EXPECT_GT(popup->canvasGrp->alpha(), 0.0f);
    EXPECT_LT(popup->canvasGrp->alpha(), 1.0f);
    EXPECT_EQ(ScaleOf(popup->background), 0.0f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(popup->canvasGrp->alpha(), 1.0f);
    EXPECT_GT(ScaleOf(popup->background), 0.0f);
    EXPECT_EQ(ScaleOf(popup->stars), 0.0f) << "the stars wait 0.4 s";

    // The close button becomes usable once the "rate us" button has grown (0.25 + 0.8 s).
    StepSeconds(0.7f);
    EXPECT_FALSE(popup->closeButton->interactable());
    StepSeconds(0.1f);
    EXPECT_TRUE(popup->closeButton->interactable());
    EXPECT_FLOAT_EQ(ScaleOf(popup->rateUsButton), 1.0f);

    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(popup->closeButton->alpha(), 1.0f);
    for (const auto& part : GrowingParts()) {
        EXPECT_FLOAT_EQ(ScaleOf(part), 1.0f) << part->gameObject()->name();
    }
    EXPECT_NEAR(AngleGap(popup->stars->localEulerAngles().z, 0.0f), 0.0f, 1e-3f);
    ASSERT_TRUE(popup->LoopTween().IsPlaying()) << "the stars pulse once grown";

    // The pulse swings between 1 and 1.1 without end.
    float smallest = 2.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        StepFrames(1);
        smallest = std::min(smallest, ScaleOf(popup->stars));
        largest = std::max(largest, ScaleOf(popup->stars));
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, InAppReviewPopUp::PulseScale, 0.01f);
    EXPECT_TRUE(popup->LoopTween().IsPlaying());
}

TEST_F(ReviewPopupTest, ShownAgainItResetsEveryPartAndStopsThePreviousPulse) {
    popup->TriggerShow();
    StepSeconds(3.0f);
    // Keeps a handle to the first pulse, since LoopTween gives another tween after the popup is
    // shown again.
    const Tweening::Tween firstPulse = popup->LoopTween();
    ASSERT_TRUE(firstPulse.IsPlaying());

    popup->TriggerHide();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(ear.heard, std::vector<AbstractPopup*>{popup});
    popup->TriggerShow();
    ASSERT_EQ(queue->ActiveUI(), popup);
    ExpectReset();
    EXPECT_FALSE(firstPulse.IsActive());
    // No pulse exists yet at this point: a new one starts when the stars have finished growing in
    // the new opening.
    EXPECT_FALSE(popup->LoopTween().IsActive());

    StepSeconds(3.0f);
    EXPECT_TRUE(popup->closeButton->interactable());
    EXPECT_TRUE(popup->LoopTween().IsPlaying());
    EXPECT_FALSE(popup->LoopTween() == firstPulse);
    // The count covers the whole tween system, so a stray tween from the earlier showing would
    // raise it above one.
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 1) << "only the new pulse is left";
}

TEST_F(ReviewPopupTest, ShownAgainWhileOpeningOnlyTheNewOpeningPlays) {
    // Calls Show directly, without the queue and without hiding in between, so the second call has
    // to stop the running opening itself.
    popup->Show();
    StepSeconds(0.6f);
    popup->Show();
    ExpectReset();

    // The first opening would have made the close button usable 1.05 s after it began.
    StepSeconds(0.6f);
    EXPECT_FALSE(popup->closeButton->interactable());
    EXPECT_EQ(ScaleOf(popup->stars), 0.0f) << "the first opening's stars do not grow on";
    StepSeconds(0.5f);
    EXPECT_TRUE(popup->closeButton->interactable());
    StepSeconds(1.5f);
    EXPECT_TRUE(popup->LoopTween().IsPlaying());
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 1) << "one pulse, not one per opening";
}

TEST_F(ReviewPopupTest, DestroyedWhileOpeningItsOpeningEnds) {
    popup->TriggerShow();
    // Stops in the middle of the 0.25 s fade, with the rest of the opening still to come.
    StepSeconds(0.1f);
    Engine::LogCapture log;
    Engine::Destroy(popup->gameObject());
    StepSeconds(3.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 0);
    // Destroying the popup that is on show must also take it out of the queue, or the queue would
    // go on holding a dead entry.
    EXPECT_EQ(queue->Count(), 0);
}

// ---- The new-device banner ----

class BannerTest : public StockPopupsTest {
protected:
    void SetUp() override {
        StockPopupsTest::SetUp();
        banner = Spawn<NewDevicePopUp>("NewDevicePopUp");
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(banner->deviceIcon && banner->tokenIcon && banner->deviceName && banner->deviceProfit &&
                    banner->iconBackground && banner->descBackground);
        // The prefab carries the four token images: default, green, blue, orange.
        ASSERT_EQ(banner->tokenSpriteList.size(), 4u);
        for (const std::shared_ptr<Engine::Sprite>& sprite : banner->tokenSpriteList) {
            ASSERT_NE(sprite, nullptr);
        }
        EXPECT_EQ(banner->tokenSpriteList[1]->name(), "GreenToken");
        device = Engine::GameObject::Create("Device")->transform();
        // Off the origin on all three axes, so a banner that failed to follow the device could not
        // pass by chance.
        device->set_position(glm::vec3(3.0f, 1.0f, -2.0f));
        banner->targetTra.Reset(device);
        icon = Engine::Sprite::Create("RacerIcon", Engine::Rect{0, 0, 128, 128});
    }

    float StripX() const { return banner->descBackground->anchoredPosition().x; }
    bool  Active() const { return banner->gameObject()->activeSelf(); }

    NewDevicePopUp*                 banner = nullptr;
    Engine::Transform*              device = nullptr;
    std::shared_ptr<Engine::Sprite> icon;
};

TEST_F(BannerTest, TokenIdsPickTheirImageByExactMatch) {
    struct Case {
        const char* tokenType;
        size_t      index;
    };
    // Numbers 01 to 07 count as known ids. A number outside them (00, 08), a missing zero, other
    // capitals, a stray space or an extra digit all fall back to index 0, the default image.
    const std::vector<Case> cases = {
        {"green_token_01", 1},  {"green_token_03", 1},  {"green_token_07", 1},
        {"blue_token_01", 2},   {"blue_token_05", 2},   {"blue_token_07", 2},
        {"orange_token_02", 3}, {"orange_token_07", 3}, {"Green_token_03", 0},
        {"green_token_08", 0},  {"green_token_00", 0},  {"green_token_3", 0},
        {"GREEN_TOKEN_03", 0},  {" green_token_03", 0}, {"green_token_03 ", 0},
        {"green_token_030", 0}, {"red_token_01", 0},    {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewDevicePopUp::TokenIndex(c.tokenType), c.index) << '"' << c.tokenType << '"';
        EXPECT_EQ(banner->CheckTokenType(c.tokenType), banner->tokenSpriteList[c.index]) << c.tokenType;
    }
}

TEST_F(BannerTest, AShortImageListGivesNoImageAndSaysWhatIsMissing) {
    // Leaves the default and green images. Green's index 1 still works, while orange's index 3
    // lies past the end and must give null and a warning instead of reading beyond the list.
    banner->tokenSpriteList.resize(2);
    Engine::LogCapture log;
    EXPECT_EQ(banner->CheckTokenType("green_token_02"), banner->tokenSpriteList[1]);
    EXPECT_EQ(banner->CheckTokenType("orange_token_02"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "tokenSpriteList"));
}

TEST_F(BannerTest, OnItsFirstFrameItFloatsAboveTheDeviceFacingTheCamera) {
    banner->SetUIInfoVending(icon, "Snacks", "+$3");
    EXPECT_TRUE(Active());
    // The placement is made by the frame step, so the position is read after one frame. The device
    // is at height 1 and the banner at 6, which is 5 above it.
    StepFrames(1);
    const glm::vec3 position = banner->transform()->position();
    EXPECT_NEAR(position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(position.y, 6.0f, 1e-5f);
    EXPECT_NEAR(position.z, -2.0f, 1e-5f);
    const glm::quat camera = General::GameAssets::Instance()->MainCam->transform()->rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(banner->transform()->rotation(), camera)), 1.0f, 1e-5f);
    // The scene turns the camera by 30 and 45 degrees, so w is about cos 15 * cos 22.5 = 0.89.
    // Without a turn it would be 1, and a banner that never rotated would pass the check above.
    EXPECT_LT(std::abs(camera.w), 0.99f) << "the scene's camera is turned, so facing it is a real turn";
}

TEST_F(BannerTest, ARunFillsOpensHoldsClosesAndSwitchesTheBannerOff) {
    // Clears the image and sets an odd scale so that the checks below see what the call writes,
    // not what the prefab came with.
    banner->tokenIcon->set_sprite(nullptr);
    banner->iconBackground->set_localScale(glm::vec3(0.6f));
    banner->SetUIInfoArcade(icon, "blue_token_02", "Racer", "+$5");
    EXPECT_TRUE(Active());
    EXPECT_EQ(banner->tokenIcon->sprite(), banner->tokenSpriteList[2]);
    EXPECT_EQ(banner->deviceIcon->sprite(), icon);
    EXPECT_EQ(banner->deviceName->text(), "Racer");
    EXPECT_EQ(banner->deviceProfit->text(), "+$5");
    EXPECT_EQ(ScaleOf(banner->iconBackground), 0.0f);
    EXPECT_EQ(StripX(), banner->descStartAnchoredPos);
    EXPECT_EQ(banner->descBackground->anchoredPosition().y, 0.0f);

    // The icon grows first, then the strip slides open.
    StepSeconds(0.5f + Frame);
    EXPECT_FLOAT_EQ(ScaleOf(banner->iconBackground), 1.0f);
    EXPECT_LT(StripX(), (banner->descStartAnchoredPos + banner->descEndAnchoredPos) / 2)
        << "the strip has just begun";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(StripX(), banner->descEndAnchoredPos);

    // It holds 1.5 s, then closes in 1 s and switches off, 3.5 s after it began.
    StepSeconds(1.4f);
    EXPECT_FLOAT_EQ(StripX(), banner->descEndAnchoredPos);
    EXPECT_FLOAT_EQ(ScaleOf(banner->iconBackground), 1.0f);
    // About 3.3 s in, the banner is closing but still on; the next 0.3 s crosses the end at 3.5 s.
    StepSeconds(0.9f);
    EXPECT_TRUE(Active());
    StepSeconds(0.3f);
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(StripX(), banner->descStartAnchoredPos);
    EXPECT_EQ(ScaleOf(banner->iconBackground), 0.0f);
}

TEST_F(BannerTest, AVendingRunKeepsTheTokenImage) {
    // A vending run is given no token type, so it must leave the image alone; the orange one is
    // put in first to make a change visible.
    banner->tokenIcon->set_sprite(banner->tokenSpriteList[3]);
    banner->SetUIInfoVending(icon, "Snacks", "+$3");
    EXPECT_EQ(banner->tokenIcon->sprite(), banner->tokenSpriteList[3]);
    EXPECT_EQ(banner->deviceIcon->sprite(), icon);
    EXPECT_EQ(banner->deviceName->text(), "Snacks");
    EXPECT_EQ(banner->deviceProfit->text(), "+$3");
}

TEST_F(BannerTest, ASecondRunPlaysAlongsideAndTheFirstStillSwitchesTheBannerOff) {
    banner->SetUIInfoVending(icon, "Snacks", "+$3");
    // The second run begins 2.0 s into the first. At 3.6 s the first run's end switches the banner
    // off, although the second is then 1.6 s old and would last until 5.5 s.
    StepSeconds(2.0f);
    banner->SetUIInfoArcade(icon, "green_token_01", "Claw", "+$8");
    EXPECT_EQ(ScaleOf(banner->iconBackground), 0.0f);
    EXPECT_EQ(banner->deviceName->text(), "Claw");
    StepSeconds(1.6f);
    EXPECT_FALSE(Active()) << "the first run ends 3.5 s after it began";
    StepSeconds(1.2f);
    EXPECT_FALSE(Active());
    // Reaches 5.8 s, after the second run's own end, to show that it does not bring the banner
    // back.
    StepSeconds(1.0f);
    EXPECT_FALSE(Active());
    EXPECT_EQ(ScaleOf(banner->iconBackground), 0.0f);
}

// The banner's component goes while its parts stay, so what the run would still do shows.
TEST_F(BannerTest, ABannerDestroyedDuringItsHoldEndsItsRunWithoutClosing) {
    // The parts are copied out first because the banner's members must not be read once it has
    // been destroyed.
    Engine::GameObject* const                object = banner->gameObject();
    const Engine::Ref<Engine::Transform>     iconPart = banner->iconBackground;
    const Engine::Ref<Engine::RectTransform> strip = banner->descBackground;
    const float                              open = banner->descEndAnchoredPos;
    banner->SetUIInfoVending(icon, "Snacks", "+$3");
    // In the middle of the hold, which lasts from 1.0 s to 2.5 s, so closing and switching off are
    // the steps still ahead.
    StepSeconds(1.5f);
    Engine::LogCapture log;
    // Destroys the component, not its object. The object therefore stays active and the strip
    // stays open, as nothing is left to close them.
    Engine::Destroy(banner);
    StepSeconds(4.0f);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, open);
    EXPECT_FLOAT_EQ(iconPart->localScale().x, 1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(BannerTest, ABannerDestroyedWhileOpeningStopsWhereItStands) {
    Engine::GameObject* const            object = banner->gameObject();
    const Engine::Ref<Engine::Transform> iconPart = banner->iconBackground;
    banner->SetUIInfoVending(icon, "Snacks", "+$3");
    StepSeconds(0.25f);
    Engine::Destroy(banner);
    // Gives the destruction one frame to take effect before the scale is noted as the value it
    // must keep.
    StepFrames(1);
    const float stoppedAt = iconPart->localScale().x;
    EXPECT_GT(stoppedAt, 0.0f);
    // The limit lies above 1, so a growth that briefly passes its final size is accepted too.
    EXPECT_LT(stoppedAt, 1.1f);
    StepSeconds(4.0f);
    EXPECT_TRUE(object->activeSelf());
    // Compared exactly, since a single further write by a leftover tween would change the value.
    EXPECT_EQ(iconPart->localScale().x, stoppedAt);
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 0);
}

TEST_F(BannerTest, AWholeBannerDestroyedMidRunLeavesNothingRunning) {
    banner->SetUIInfoArcade(icon, "orange_token_04", "Claw", "+$8");
    // The icon has finished growing and the strip is sliding open, so a tween is in flight when
    // the whole object is destroyed together with its parts.
    StepSeconds(0.7f);
    Engine::LogCapture log;
    Engine::Destroy(banner->gameObject());
    StepSeconds(4.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    EXPECT_EQ(Tweening::Tweens::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace StockPopupsTests
