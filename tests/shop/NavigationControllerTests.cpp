/*
 * Drives the navigation arrow through the event bus in a small scene and checks which request it
 * serves, how it turns and scales, and what it drops. The fixture copies the arrow's shipped
 * prefab and the UI resources into its own content folder and writes the scene; LoadWorld loads it
 * and makes Player the game manager's player. A test then raises or cancels requests, steps frames
 * so timed switches can run, and reads the result through Shown, the scale helpers or the
 * controller's getters. Requests hold targets of the scene loaded last, so they have to be built
 * after LoadWorld.
 */
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "shop/NavigationController.h"
#include "shop/NavigationItem.h"
#include "shop/ShopRunCounters.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace {

using QuorVella::NavigationBackground;
using QuorVella::NavigationController;
using QuorVella::NavigationItem;
using Item = NavigationController::Item;

// The shipped arrow on a canvas, a player and four targets far from him, with the bus and the
// scene's host. Frames are 1/60 s.
class NavigationTest : public TestSupport::EngineFixture {
public:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        const std::filesystem::path real = ARCADE_CONTENT_DIR;
        std::filesystem::create_directories(_content / "prefabs" / "UI");
        std::filesystem::copy(real / "prefabs" / "UI" / "NavigationArrow.json",
                              _content / "prefabs" / "UI" / "NavigationArrow.json");
        std::filesystem::copy(real / "resources" / "UI", _content / "resources" / "UI",
                              std::filesystem::copy_options::recursive);
        WriteContent("scenes/navigation.json", kScene);
        LoadWorld();
    }

    // Each target lies 10 units from the origin on its own side: A at +z, B at +x, C at -x and D
    // at -z. The arrow comes from the copied prefab, under a canvas.
    static constexpr const char* kScene = R"({"objects": [
  {"name": "EventManager", "components": [{"type": "EventManager"}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Player"},
  {"name": "A", "transform": {"position": [0, 0, 10]}},
  {"name": "B", "transform": {"position": [10, 0, 0]}},
  {"name": "C", "transform": {"position": [-10, 0, 0]}},
  {"name": "D", "transform": {"position": [0, 0, -10]}},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"prefab": "UI/NavigationArrow", "name": "NavigationArrow"}]}]})";

    // A fresh scene and run figures.
    void LoadWorld() {
        QuorVella::ShopRunCounters::Reset();
        Engine::SceneManager::LoadSceneNow("navigation");
        _player = Engine::GameObject::Find("Player")->transform();
        General::GameManager::Instance()->PlayerTransform = Engine::Ref<Engine::Transform>(_player);
        _arrow = Engine::FindObjectOfType<NavigationController>();
        ASSERT_NE(_arrow, nullptr);
        StepFrames(1);
    }

    static Engine::Transform* Target(const char* name) { return Engine::GameObject::Find(name)->transform(); }
    static Item               Request(int32_t key, const char* target,
                                      NavigationBackground bg = NavigationBackground::Red) {
                      return std::make_shared<NavigationItem>(key, Target(target), nullptr, bg);
    }
    static void Raise(const Item& item) {
        QuorVella::EventManager::Instance()->TriggerEvent(NavigationController::NavigationAlertEvent, item);
    }
    static void Cancel(const Item& item) {
        QuorVella::EventManager::Instance()->TriggerEvent(NavigationController::CancelNavigationAlertEvent,
                                                          item);
    }
    // Rounds to the nearest frame, since a product a hair under a whole number would lose one if
    // cut off: 0.45 s gives 27 frames, 0.15 s gives 9.
    static void Seconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60.0f))); }

    // Folds three signs of an idle arrow into one answer: its object is inactive, it has no
    // target, or its active index is -1. Scale is not looked at, so an arrow shrunk near its
    // target still reports that target's name.
    std::string Shown() const {
        const Engine::GameObject* const arrow = _arrow->navigation.Get();
        const Engine::Transform* const  target = _arrow->Target();
        if (!arrow->activeSelf() || target == nullptr || _arrow->ActiveNavigationIndex() == -1) {
            return "none";
        }
        return target->gameObject()->name();
    }
    // How far apart two angles are on the circle, in degrees.
    static float AngleGap(float a, float b) {
        // Takes the shorter way round: 359.99 and 0 differ by 359.99, which the next line turns
        // into 0.01.
        const float gap = std::fmod(std::fabs(a - b), 360.0f);
        return std::min(gap, 360.0f - gap);
    }
    float PartScale() const { return _arrow->background.Get()->transform()->localScale().x; }
    float IconScale() const { return _arrow->icon.Get()->transform()->localScale().x; }

    Engine::Transform*    _player = nullptr;
    NavigationController* _arrow = nullptr;
};

// Each row gets a fresh world, plays its requests, lets 1.5 s pass and compares the target then
// shown. Key 0 goes before key 1; equal keys are served in order of arrival.
TEST_F(NavigationTest, RequestsAreServedByKeyThenByArrival) {
    struct RequestCase {
        const char* name;
        void (*play)(NavigationTest& t, std::vector<Item>& items);
        const char* shownAfter;
    };
    const RequestCase cases[] = {
        {"a key-1 request waits under key 0 and shows once key 0 is withdrawn",
         [](NavigationTest& t, std::vector<Item>& items) {
             items = {Request(0, "A"), Request(1, "B")};
             Raise(items[0]);
             Seconds(0.1f);
             Raise(items[1]);
             Seconds(1.0f);
             EXPECT_EQ(t.Shown(), "A");
             Cancel(items[0]);
         },
         "B"},
        {"a key-0 request takes the place of a key-1 target after closing it",
         [](NavigationTest&, std::vector<Item>& items) {
             items = {Request(1, "B"), Request(0, "A")};
             Raise(items[0]);
             Seconds(0.5f);
             Raise(items[1]);
         },
         "A"},
        {"two key-0 requests: the first served first, the second after it",
         [](NavigationTest& t, std::vector<Item>& items) {
             items = {Request(0, "A"), Request(0, "C")};
             Raise(items[0]);
             Raise(items[1]);
             Seconds(1.0f);
             EXPECT_EQ(t.Shown(), "A");
             Cancel(items[0]);
         },
         "C"},
        {"a hidden target is dropped for the next request",
         [](NavigationTest& t, std::vector<Item>& items) {
             items = {Request(1, "B"), Request(1, "D")};
             Raise(items[0]);
             Raise(items[1]);
             Seconds(0.5f);
             Engine::GameObject::Find("B")->SetActive(false);
             Seconds(0.5f);
             EXPECT_EQ(t._arrow->WaitingCount(1), 1u) << "the hidden request is dropped";
         },
         "D"},
        {"the shown target destroyed while a close runs: the next request follows",
         [](NavigationTest&, std::vector<Item>& items) {
             items = {Request(1, "B"), Request(0, "A")};
             Raise(items[0]);
             Seconds(0.5f);
             Raise(items[1]);  // B closes over 0.5 s
             // Lands 0.1 s into the 0.5 s close, so the arrow loses the very target it is closing.
             Seconds(0.1f);
             Engine::Destroy(Engine::GameObject::Find("B"));
         },
         "A"},
        {"a waiting target destroyed is passed over",
         [](NavigationTest&, std::vector<Item>& items) {
             items = {Request(0, "A"), Request(1, "B"), Request(1, "D")};
             Raise(items[0]);
             Raise(items[1]);
             Raise(items[2]);
             Seconds(0.5f);
             // B is next in line behind A at this point, so withdrawing A has to skip it and reach
             // D.
             Engine::Destroy(Engine::GameObject::Find("B"));
             Seconds(0.1f);
             Cancel(items[0]);
         },
         "D"},
        {"a cancellation heard during a switch is applied when it ends",
         [](NavigationTest& t, std::vector<Item>& items) {
             items = {Request(1, "B"), Request(0, "A")};
             Raise(items[0]);
             Seconds(0.5f);
             Raise(items[1]);  // B closes over 0.5 s
             Seconds(0.1f);
             Cancel(items[1]);
             // No frame is stepped after the cancellation, so the switch is still under way and
             // A's request still counted. Once the switch ends, A is dropped and B, whose request
             // was never withdrawn, shows again.
             EXPECT_TRUE(t._arrow->IsNavigationProcessing());
             EXPECT_EQ(t._arrow->WaitingCount(0), 1u) << "kept until the switch ends";
         },
         "B"},
        {"a key of 2 is refused and shows nothing",
         [](NavigationTest& t, std::vector<Item>& items) {
             items = {Request(2, "A")};
             Raise(items[0]);
             EXPECT_EQ(t._arrow->WaitingCount(0) + t._arrow->WaitingCount(1), 0u);
         },
         "none"},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows hide or destroy targets, so each needs the scene rebuilt before its requests look
        // them up.
        LoadWorld();
        std::vector<Item> items;
        c.play(*this, items);
        Seconds(1.5f);
        EXPECT_EQ(Shown(), c.shownAfter);
    }
}

TEST_F(NavigationTest, APreemptingRequestClosesTheShownTargetOverHalfASecond) {
    const Item low = Request(1, "B");
    const Item high = Request(0, "A");
    Raise(low);
    // Longer than the 0.6 s opening, so the parts are at full scale and the value under 1 further
    // down can come only from the close.
    Seconds(1.0f);
    ASSERT_EQ(Shown(), "B");
    ASSERT_TRUE(_arrow->IsOpen());
    Raise(high);
    Seconds(0.45f);
    EXPECT_TRUE(_arrow->IsClosing());
    EXPECT_EQ(Shown(), "B") << "the old target stays until the close ends";
    EXPECT_LT(PartScale(), 1.0f);
    Seconds(0.15f);
    EXPECT_FALSE(_arrow->IsNavigationProcessing());
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(_arrow->WaitingCount(1), 1u) << "the key-1 request still waits";
}

TEST_F(NavigationTest, TheArrowShowsTheRequestsIconOnItsColour) {
    const auto sprite = Engine::Sprite::Create("bad", Engine::Rect{0, 0, 10, 10});
    // No frame is stepped after this: the request is taken up inside the event call, and the
    // checks below read the result at once.
    Raise(std::make_shared<NavigationItem>(0, Target("A"), sprite, NavigationBackground::Orange));
    EXPECT_EQ(_arrow->icon.Get()->sprite(), sprite);
    EXPECT_EQ(_arrow->background.Get()->sprite(), _arrow->backgroundColors[0]);
    EXPECT_EQ(QuorVella::ShopRunCounters::Current().navigationTargets, std::vector<std::string>{"A"});
}

TEST_F(NavigationTest, TheArrowTurnsTowardsTheTargetSeenFromAbove) {
    // The origin lies 0.75 along -x from the player: targets are placed from it, at several heights.
    struct AngleCase {
        glm::vec3 target;
        float     angle;
    };
    // Angles grow from +z towards -x. For x = 9.25 the offset from the origin at -0.75 is 10,
    // straight along +x, giving 270; x = -10.75 gives an offset of -10 and 90. The last row is 10
    // along both axes, halfway between 270 and 360, so 315. The varied heights must change
    // nothing.
    const AngleCase cases[] = {
        {{-0.75f, 5.0f, 10.0f}, 0.0f},    {{9.25f, -2.0f, 0.0f}, 270.0f}, {{-10.75f, 0.0f, 0.0f}, 90.0f},
        {{-0.75f, 3.0f, -10.0f}, 180.0f}, {{9.25f, 0.0f, 10.0f}, 315.0f},
    };
    Raise(Request(0, "A"));
    for (const AngleCase& c : cases) {
        Target("A")->set_position(c.target);
        StepFrames(2);
        EXPECT_NEAR(_arrow->GetAngle(), c.angle, 0.01f) << c.target.x << "," << c.target.z;
        // The rotation may read back as just under 360 where 0 is meant, so it is compared on the
        // circle.
        EXPECT_LT(AngleGap(_arrow->backgroundTransform.Get()->localEulerAngles().z, c.angle), 0.01f);
    }
}

TEST_F(NavigationTest, ThePartsHideNearTheTargetAndOpenOverSixTenthsOfASecondAway) {
    Raise(Request(0, "A"));
    Seconds(1.0f);
    ASSERT_FLOAT_EQ(PartScale(), 1.0f);

    // Heights are ignored: 2 units away on the ground, 50 above.
    _player->set_position(glm::vec3(0.0f, 50.0f, 8.0f));
    // Measured from the player himself, with no frame in between: A is at z 10 and he is at z 8.
    // The 0.75 shift of the arrow's origin plays no part here, or the result would be about 2.14.
    EXPECT_FLOAT_EQ(_arrow->GetTargetDistance(), 2.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(PartScale(), 0.0f);
    EXPECT_FLOAT_EQ(IconScale(), 0.0f);
    EXPECT_FALSE(_arrow->IsOpen());
    EXPECT_EQ(Shown(), "A") << "near the target the arrow stays, scaled down";

    _player->set_position(glm::vec3(0.0f, 0.0f, 6.0f));  // 4 units
    // Six frames into the opening, IsOpen already answers true though the parts have not reached
    // full scale. The 0.6 s that follow bring the total to 0.7 s, past the end of it.
    Seconds(0.1f);
    EXPECT_TRUE(_arrow->IsOpen());
    EXPECT_GT(PartScale(), 0.0f);
    EXPECT_LT(PartScale(), 1.0f) << "still opening";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(PartScale(), 1.0f);
    EXPECT_FLOAT_EQ(IconScale(), 1.0f);
}

TEST_F(NavigationTest, AcceptsNoRequestsWhileDisabled) {
    _arrow->set_enabled(false);
    Raise(Request(0, "A"));
    Seconds(0.5f);
    EXPECT_EQ(Shown(), "none");
    // The request is refused outright, not kept for when the arrow is enabled.
    EXPECT_EQ(_arrow->WaitingCount(0), 0u);
}

}  // namespace
