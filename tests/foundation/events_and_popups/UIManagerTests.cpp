#include "foundation/events_and_popups/AbstractPopup.h"
#include "foundation/events_and_popups/EventManager.h"
#include "foundation/events_and_popups/UIManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/SoundManager.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/media/audio/AudioSource.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/support/EngineFixture.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace UIManagerTests {
namespace {

using QuorVella::EventManager;
using QuorVella::IDisplayItem;
using QuorVella::UIManager;
using QuorVella::Scripts::Core::UI::AbstractPopup;
using Strings = std::vector<std::string>;

// What the popups and the bus told, in order: "show:A", "hide:A" (their OnShow and OnHide
// handlers) and "onhide:A" ("PopUpOnHide" heard on the bus).
Strings& Journal() {
    static Strings journal;
    return journal;
}

// Only the "show:" entries, the popups in the order they came on show.
Strings Shown() {
    Strings shown;
    for (const std::string& entry : Journal()) {
        if (entry.rfind("show:", 0) == 0) {
            shown.push_back(entry.substr(5));
        }
    }
    return shown;
}

class TestPopup final : public AbstractPopup {
    ENGINE_COMPONENT("UIManagerTests.TestPopup")

public:
    int32_t     Priority() const override { return priority; }
    bool        HideCurrencyPlus() const override { return hideCurrencyPlus; }
    std::string PopupId() const override { return gameObject()->name(); }

    int32_t priority = 0;
    bool    hideCurrencyPlus = false;
};

// Hears "PopUpOnHide" and can run an action while it is told.
struct HideEar final : QuorVella::IEventListener {
    std::function<void(AbstractPopup*)> action;
    void OnEvent(std::string_view /*eventType*/, const std::any& eventData) override {
        AbstractPopup* const popup = std::any_cast<AbstractPopup*>(eventData);
        Journal().push_back(std::string("onhide:") + popup->gameObject()->name());
        if (action) {
            action(popup);
        }
    }
};

// A map scene with the bus, the on-screen joystick, the host and the popup queue as its one system.
constexpr const char* MapScene = R"({"objects": [
    {"name": "EventManager", "components": [{"type": "EventManager"}]},
    {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick"}]},
    {"name": "Host", "components": [{"type": "GameManager", "fields": {
        "joystick": {"ref": "Joystick", "component": "Joystick"},
        "systemRefs": [{"ref": "Host/UI", "component": "UIManager"}, {"ref": "Host/Sound", "component": "SoundManager"}]}}],
     "children": [{"name": "UI", "components": [{"type": "UIManager"}]},
                  {"name": "Sound", "components": [{"type": "SoundManager", "fields": {
                      "soundList": [{"name": "ButtonClick", "clip": "Clips/ButtonClick"}]}}]}]}]})";

class UIManagerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        WriteContent("resources/Clips/ButtonClick.json",
                     R"({"type": "AudioClip", "fields": {"length": 0.5}})");
        WriteContent("scenes/map01.json", MapScene);
        Engine::SceneManager::LoadSceneNow("map01");
        host = General::GameManager::Instance();
        ASSERT_NE(host, nullptr);
        manager = host->GetSystem<UIManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->IsInitialized());
        bus = EventManager::Instance();
        bus->AddListener(UIManager::PopUpOnHide, &ear);
    }

    void TearDown() override {
        if (EventManager::Instance() != nullptr &&
            EventManager::Instance()->HasEvent(UIManager::PopUpOnHide)) {
            EventManager::Instance()->RemoveListener(UIManager::PopUpOnHide, &ear);
        }
        EngineFixture::TearDown();
        Journal().clear();
    }

    // A popup on its own object, which is also the object its Show activates.
    TestPopup* Popup(const std::string& name, int32_t priority, bool hideCurrencyPlus = false) {
        Engine::GameObject* const object = Engine::GameObject::Create(name);
        auto* const               popup = object->AddComponent<TestPopup>();
        popup->priority = priority;
        popup->hideCurrencyPlus = hideCurrencyPlus;
        popup->popupRoot.Reset(object);
        popup->OnShow().Subscribe([name] { Journal().push_back("show:" + name); });
        popup->OnHide().Subscribe([name] { Journal().push_back("hide:" + name); });
        object->SetActive(false);
        return popup;
    }

    bool JoystickVisible() const { return host->joystick->gameObject()->activeSelf(); }

    // Nothing held with the host any more.
    void ExpectHostReleased() const {
        EXPECT_EQ(host->PauseCount(), 0);
        EXPECT_EQ(host->JoystickRequestCount(), 0);
        EXPECT_TRUE(JoystickVisible());
        EXPECT_FALSE(manager->HoldsHostRequests());
    }

    // One pause and one joystick-hide request held.
    void ExpectHostHeld() const {
        EXPECT_EQ(host->PauseCount(), 1);
        EXPECT_EQ(host->JoystickRequestCount(), 1);
        EXPECT_FALSE(JoystickVisible());
    }

    General::GameManager* host = nullptr;
    UIManager*            manager = nullptr;
    EventManager*         bus = nullptr;
    HideEar               ear;
};

TEST_F(UIManagerTest, TheFirstPopupHidesTheJoystickPausesTheGameAndIsShown) {
    TestPopup* const a = Popup("A", 0);
    ExpectHostReleased();
    a->TriggerShow();
    EXPECT_EQ(Journal(), Strings{"show:A"});
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(manager->ActiveUI(), a);
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_TRUE(host->IsGamePaused());
    ExpectHostHeld();
    IDisplayItem* top = nullptr;
    EXPECT_TRUE(manager->TryGetTopDisplayItem(top));
    EXPECT_EQ(top, a);

    a->TriggerHide();
    EXPECT_EQ(Journal(), (Strings{"show:A", "hide:A", "onhide:A"}));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(manager->ActiveUI(), nullptr);
    EXPECT_FALSE(manager->TryGetTopDisplayItem(top));
    EXPECT_EQ(top, nullptr);
    ExpectHostReleased();
}

struct OrderCase {
    const char*                                  name;
    std::vector<std::pair<std::string, int32_t>> requests;  // raised in this order, none closed
    Strings                                      shown;     // on show in turn, closing until empty
};

class UIManagerOrderTest : public UIManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(UIManagerOrderTest, PopupsComeOnShowByPriorityWithTiesInHeapOrder) {
    std::map<std::string, TestPopup*> popups;
    for (const auto& [name, priority] : GetParam().requests) {
        popups[name] = Popup(name, priority);
    }
    for (const auto& [name, priority] : GetParam().requests) {
        popups[name]->TriggerShow();
        ExpectHostHeld();
    }
    for (int closes = 0; manager->Count() > 0 && closes < 20; ++closes) {
        ExpectHostHeld();
        bus->TriggerEvent(UIManager::HidePopup,
                          std::any(static_cast<AbstractPopup*>(popups.begin()->second)));
    }
    EXPECT_EQ(Shown(), GetParam().shown);
    ExpectHostReleased();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, UIManagerOrderTest,
    ::testing::Values(
        OrderCase{"ThreeEqual", {{"A", 0}, {"B", 0}, {"C", 0}}, {"A", "C", "B"}},
        OrderCase{"FourEqual", {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}}, {"A", "D", "C", "B"}},
        // The shop replaces the popup on show, which comes back when the shop closes.
        OrderCase{"ShopReplacesAndTheOtherComesBack", {{"A", 0}, {"Store", 100}}, {"A", "Store", "A"}},
        OrderCase{"ConsentReplacesTheShop",
                  {{"Store", 100}, {"Consent", 9999}, {"A", 0}},
                  {"Store", "Consent", "Store", "A"}},
        // An equal priority never replaces the popup on show.
        OrderCase{"EqualWaits", {{"Store", 100}, {"Offer", 100}}, {"Store", "Offer"}},
        OrderCase{"LowerWaits", {{"Daily", 2}, {"Token", 1}, {"Level", 0}}, {"Daily", "Token", "Level"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, AReplacedPopupIsHiddenWithItsEventAndShownAgainLater) {
    TestPopup* const a = Popup("A", 0);
    TestPopup* const store = Popup("Store", 100, true);
    a->TriggerShow();
    store->TriggerShow();
    EXPECT_EQ(Journal(), (Strings{"show:A", "hide:A", "onhide:A", "show:Store"}));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(manager->ActiveUI(), store);
    EXPECT_EQ(manager->Count(), 2);
    ExpectHostHeld();

    Journal().clear();
    store->TriggerHide();
    EXPECT_EQ(Journal(), (Strings{"hide:Store", "onhide:Store", "show:A"}));
    EXPECT_TRUE(a->gameObject()->activeSelf());
    ExpectHostHeld();
}

TEST_F(UIManagerTest, ARepeatedRequestIsWarnedAboutAndChangesNothing) {
    TestPopup* const a = Popup("A", 0);
    TestPopup* const b = Popup("B", 0);
    a->TriggerShow();
    b->TriggerShow();
    Engine::LogCapture log;
    a->TriggerShow();  // on show
    b->TriggerShow();  // waiting
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Pop-up object is already open!"));
    EXPECT_EQ(manager->Count(), 2);
    EXPECT_EQ(Journal(), Strings{"show:A"});
    ExpectHostHeld();
}

TEST_F(UIManagerTest, NoPopupIsWarnedAboutAndAPayloadOfAnotherTypeFailsTheRaiser) {
    Engine::LogCapture log;
    bus->TriggerEvent(UIManager::ShowPopup);
    bus->TriggerEvent(UIManager::ShowPopup, std::any(static_cast<IDisplayItem*>(nullptr)));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Pop-up object is null or empty!"));
    EXPECT_THROW(bus->TriggerEvent(UIManager::ShowPopup, std::any(5)), Engine::ArgumentException);
    EXPECT_EQ(manager->Count(), 0);
    ExpectHostReleased();

    // A popup travelling as its own type is taken as well.
    TestPopup* const a = Popup("A", 0);
    bus->TriggerEvent(UIManager::ShowPopup, std::any(static_cast<AbstractPopup*>(a)));
    EXPECT_EQ(manager->ActiveUI(), a);
}

TEST_F(UIManagerTest, HidePopupClosesThePopupOnShowWhicheverPopupAsks) {
    TestPopup* const a = Popup("A", 5);
    TestPopup* const b = Popup("B", 0);
    a->TriggerShow();
    b->TriggerShow();
    b->TriggerHide();  // b waits; a is on show
    EXPECT_EQ(Journal(), (Strings{"show:A", "hide:A", "onhide:A", "show:B"}));
    EXPECT_EQ(manager->ActiveUI(), b);

    b->TriggerHide();
    Engine::LogCapture log;
    b->TriggerHide();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No pop-up object is open!"));
    ExpectHostReleased();
}

TEST_F(UIManagerTest, TryHidePopupClosesThePopupWhereverItIs) {
    TestPopup* const top = Popup("Top", 9);
    TestPopup* const waiting = Popup("Waiting", 5);
    TestPopup* const low = Popup("Low", 1);
    TestPopup* const last = Popup("Last", 0);
    TestPopup* const stranger = Popup("Stranger", 3);
    for (TestPopup* popup : {top, waiting, low, last}) {
        popup->TriggerShow();
    }

    // A waiting popup is taken out and hidden; the popup on show and the host stay as they are.
    Journal().clear();
    manager->TryHidePopup(waiting);
    EXPECT_EQ(Journal(), (Strings{"hide:Waiting", "onhide:Waiting"}));
    EXPECT_EQ(manager->ActiveUI(), top);
    EXPECT_EQ(manager->Count(), 3);
    ExpectHostHeld();

    // One that is not queued: nothing at all.
    Journal().clear();
    Engine::LogCapture log;
    manager->TryHidePopup(stranger);
    manager->TryHidePopup(nullptr);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(log.Entries().empty());

    // The popup on show: as "HidePopup", and the rest still come out highest priority first.
    manager->TryHidePopup(top);
    EXPECT_EQ(Journal(), (Strings{"hide:Top", "onhide:Top", "show:Low"}));
    manager->HidePopUp();
    manager->HidePopUp();
    EXPECT_EQ(Shown(), (Strings{"Low", "Last"}));
    ExpectHostReleased();
}

// Pause and joystick requests are taken once when the queue fills and given back once when it
// empties, however often popups come and go in between.
TEST_F(UIManagerTest, HostRequestsReturnToZeroAcrossManyPopups) {
    std::vector<TestPopup*> popups;
    for (int i = 0; i < 6; ++i) {
        popups.push_back(Popup("P" + std::to_string(i), i % 3));
    }
    for (int round = 0; round < 3; ++round) {
        for (TestPopup* popup : popups) {
            popup->TriggerShow();
            ExpectHostHeld();
        }
        manager->TryHidePopup(popups[1]);
        manager->TryHidePopup(popups[4]);
        popups[0]->TriggerHide();
        popups[1]->TriggerShow();  // re-shown while others wait
        ExpectHostHeld();
        while (manager->Count() > 0) {
            ExpectHostHeld();
            manager->HidePopUp();
        }
        ExpectHostReleased();
    }
    EXPECT_FALSE(host->IsGamePaused());
}

// A "PopUpOnHide" listener that asks for the next popup while the last one is being closed: the
// queue is empty for a moment, yet the requests are neither taken twice nor given back early.
TEST_F(UIManagerTest, APopupRequestedWhileTheLastOneClosesKeepsOneRequestOfEach) {
    TestPopup* const first = Popup("First", 0);
    TestPopup* const chained = Popup("Chained", 0);
    ear.action = [chained](AbstractPopup* hidden) {
        if (hidden->gameObject()->name() == "First") {
            chained->TriggerShow();
        }
    };
    first->TriggerShow();
    first->TriggerHide();
    EXPECT_EQ(manager->ActiveUI(), chained);
    ExpectHostHeld();
    ear.action = nullptr;
    chained->TriggerHide();
    ExpectHostReleased();
}

TEST_F(UIManagerTest, ClearAllPopUpsHidesEveryPopupHighestFirstAndLetsTheGameGoOn) {
    for (const auto& [name, priority] :
         std::vector<std::pair<std::string, int32_t>>{{"Low", 0}, {"Mid", 2}, {"High", 100}}) {
        Popup(name, priority)->TriggerShow();
    }
    Journal().clear();
    manager->ClearAllPopUps();
    EXPECT_EQ(Journal(),
              (Strings{"hide:High", "onhide:High", "hide:Mid", "onhide:Mid", "hide:Low", "onhide:Low"}));
    EXPECT_EQ(manager->Count(), 0);
    ExpectHostReleased();
}

TEST_F(UIManagerTest, ReleaseHidesEveryPopupOnceStopsListeningAndLeavesTheHostRequests) {
    Popup("Low", 0)->TriggerShow();
    Popup("High", 100)->TriggerShow();
    Journal().clear();
    manager->ReleaseSystem();
    EXPECT_EQ(Journal(), (Strings{"hide:High", "onhide:High", "hide:Low", "onhide:Low"}));
    EXPECT_EQ(bus->ListenerCount(UIManager::ShowPopup), 0u);
    EXPECT_EQ(bus->ListenerCount(UIManager::HidePopup), 0u);
    EXPECT_FALSE(manager->IsInitialized());
    // The host goes away with the scene; its requests are left as they are.
    ExpectHostHeld();

    Journal().clear();
    Popup("Late", 0)->TriggerShow();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(UIManagerTest, APopupDestroyedOnShowMakesWayForTheNextAndTheLastLetsTheGameGoOn) {
    TestPopup* const a = Popup("A", 5);
    TestPopup* const b = Popup("B", 0);
    TestPopup* const c = Popup("C", 0);
    a->TriggerShow();
    b->TriggerShow();
    c->TriggerShow();

    // A waiting popup destroyed: it never comes on show.
    Engine::Destroy(c->gameObject());
    StepFrames(1);
    EXPECT_EQ(manager->Count(), 2);

    Journal().clear();
    Engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(Journal(), Strings{"show:B"});
    EXPECT_EQ(manager->ActiveUI(), b);
    ExpectHostHeld();

    Engine::Destroy(b->gameObject());
    StepFrames(1);
    EXPECT_EQ(manager->Count(), 0);
    ExpectHostReleased();
}

// A popup whose OnDestroy skips the base one leaves a dead entry; the queue drops it when it
// next looks and goes on as if the popup had closed.
class SilentPopup final : public AbstractPopup {
    ENGINE_COMPONENT("UIManagerTests.SilentPopup")

public:
    int32_t     Priority() const override { return 1; }
    bool        HideCurrencyPlus() const override { return false; }
    std::string PopupId() const override { return "Silent"; }
    void        OnDestroy() override {}
};

TEST_F(UIManagerTest, ADestroyedPopupThatDidNotSayGoodbyeIsDroppedAtTheNextRequest) {
    Engine::GameObject* const object = Engine::GameObject::Create("Silent");
    auto* const               silent = object->AddComponent<SilentPopup>();
    silent->popupRoot.Reset(object);
    TestPopup* const waiting = Popup("Waiting", 0);
    silent->TriggerShow();
    waiting->TriggerShow();
    Engine::DestroyImmediate(object);
    EXPECT_EQ(manager->Count(), 2);

    // The hide request finds the popup on show gone: the next one comes on show.
    Journal().clear();
    waiting->TriggerHide();
    EXPECT_EQ(Journal(), Strings{"show:Waiting"});
    EXPECT_EQ(manager->Count(), 1);
    waiting->TriggerHide();
    ExpectHostReleased();
}

TEST_F(UIManagerTest, AManagerDestroyedBeforeItsReleaseStopsListening) {
    Popup("A", 0)->TriggerShow();
    Engine::DestroyImmediate(manager);
    EXPECT_EQ(bus->ListenerCount(UIManager::ShowPopup), 0u);
    EXPECT_EQ(bus->ListenerCount(UIManager::HidePopup), 0u);
    EXPECT_EQ(Shown(), Strings{"A"});
    // Requests raised afterwards reach nobody.
    Popup("B", 0)->TriggerShow();
    EXPECT_EQ(Shown(), Strings{"A"});
}

TEST_F(UIManagerTest, APopupButtonPlaysTheClickThroughTheScenesSoundManager) {
    TestPopup* const popup = Popup("A", 0);
    auto* const      sound = host->GetSystem<Quorvella::Systems::Sound::SoundManager>();
    ASSERT_NE(sound, nullptr);
    Engine::AudioSource* const click = sound->soundList.at(0).source.Get();
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->isPlaying());
    popup->ButtonSoundPlay();
    EXPECT_TRUE(click->isPlaying());

    Engine::DestroyImmediate(sound);
    Engine::LogCapture log;
    popup->ButtonSoundPlay();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "found no SoundManager"));
}

}  // namespace
}  // namespace UIManagerTests
