/*
 * Tests a swipe view of pages: UISystem shows screens through a ScrollNavigator, and a
 * ScrollSnapRect on the same object glides the content to the shown page. A test queues page
 * templates with Page and then calls Initialize, which builds the pages; after that it shows pages
 * by name or simulates drags. The end of a drag asks for a page, the page notes its Show, Hide or
 * Refresh in a shared journal, and the glide runs over the following frames. The container and the
 * journal are statics, so that components made by the engine can reach them.
 */
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/kit/core/MemoryLogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/ui/BaseScreen.h"
#include "ui_template/ui/ScrollNavigator.h"
#include "ui_template/ui/UISystem.h"
#include "ui_template/utils/ScrollRectNested.h"
#include "ui_template/utils/ScrollSnapRect.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace UITemplatePagingTests {
namespace {

using Lirra::UI::BaseScreen;
using Lirra::UI::IScreen;
using Lirra::UI::IViewData;
using Lirra::UI::ScrollNavigator;
using Lirra::UI::UISystem;
using Lirra::Utils::ScrollRectNested;
using Lirra::Utils::ScrollSnapRect;
using MetaKit::LogSeverity;
using ::testing::ElementsAre;

// One journal for all pages, in call order. SetUp, Initialize and TearDown clear it, so a test
// reads only what happened after its own set-up.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// AddComponent is given no arguments for PageCoordinator, so the container reaches it through this
// static.
std::shared_ptr<MetaKit::SystemsContainer>& KitContainer() {
    static std::shared_ptr<MetaKit::SystemsContainer> container;
    return container;
}

class PageCoordinator final : public MetaKit::MetaKitCoordinator {
protected:
    Engine::Task<std::shared_ptr<MetaKit::SystemsContainer>> CreateSystemsAsync() override {
        co_return KitContainer();
    }
};

class PageScreen : public BaseScreen {
    ENGINE_COMPONENT("UITemplatePagingTests.PageScreen")

public:
    void Reflect(Engine::Fields& fields) override {
        BaseScreen::Reflect(fields);
        // The pages on show are made from templates and are told apart by this reflected field. A
        // page with an empty screenName answers to "PageScreen" instead.
        fields.Field("screenName", screenName);
    }
    std::string        Name() const override { return screenName.empty() ? "PageScreen" : screenName; }
    Engine::Task<void> Show(IViewData* data) override {
        // Written before the base call, so the journal gives the order in which the calls arrive,
        // not the order in which they finish.
        Journal().push_back("show:" + Name());
        return BaseScreen::Show(data);
    }
    Engine::Task<void> Hide() override {
        Journal().push_back("hide:" + Name());
        return BaseScreen::Hide();
    }
    Engine::Task<void> Refresh(IViewData* data) override {
        Journal().push_back("refresh:" + Name());
        return BaseScreen::Refresh(data);
    }

    std::string screenName;
};
ENGINE_REGISTER_COMPONENT(PageScreen);

// A canvas with a scaler, the UISystem registered with the kit, and a swipe view of pages 1080
// wide (the screen's width) as the root navigator.
class SwipePagingTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        logger = std::make_shared<MetaKit::MemoryLogger>();
        // Filled before the coordinator is created, because CreateSystemsAsync returns whatever
        // the static holds when it runs.
        KitContainer() = std::make_shared<MetaKit::SystemsContainer>("paging-tests", nullptr, logger);
        Engine::GameObject::Create("Coordinator")->AddComponent<PageCoordinator>();

        _templates = Engine::GameObject::Create("Templates");
        // Inactive, so the templates below it are not live in the scene; only the pages made from
        // them are.
        _templates->SetActive(false);
        Engine::GameObject* const canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        system = canvas->AddComponent<UISystem>();
        system->Setup(logger);
        // The game object owns the UISystem. The empty deleter keeps the container's shared_ptr
        // from deleting it a second time.
        KitContainer()->Add(std::shared_ptr<UISystem>(system, [](UISystem*) {}));

        Engine::GameObject* const pages = Child(canvas, "Pages");
        view = pages->AddComponent<Engine::ScrollRect>();
        // With free movement, no inertia and no vertical axis, the content stands where the glide
        // or a test puts it.
        view->set_movementType(Engine::ScrollRect::MovementType::Unrestricted);
        view->set_inertia(false);
        view->set_vertical(false);
        content = Child(pages, "Content")->GetComponent<Engine::RectTransform>();
        view->set_content(content);
        snap = pages->AddComponent<ScrollSnapRect>();
        navigator = pages->AddComponent<ScrollNavigator>();
    }
    void TearDown() override {
        Journal().clear();
        EngineFixture::TearDown();
        // Released after the engine is torn down. Thanks to the empty deleter, dropping the
        // container's pointer to the UISystem then deletes nothing.
        KitContainer().reset();
    }

    // Anchors from (0,0) to (1,1) with a zero size delta stretch the object over its parent, so
    // "Pages" takes the canvas's width.
    static Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Create(name, parent->transform());
        auto* const               rect = object->AddComponent<Engine::RectTransform>();
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 1});
        rect->set_sizeDelta({0, 0});
        return object;
    }
    // Makes a template and returns it, not the page on show. Call it before Initialize, once for
    // each page and in page order, from left to right. Without a CanvasGroup the page fails its
    // own initialisation.
    PageScreen* Page(const std::string& name, bool withGroup = true) {
        Engine::GameObject* const object = Engine::GameObject::Create(name, _templates->transform());
        object->AddComponent<Engine::RectTransform>();
        if (withGroup) {
            object->AddComponent<Engine::CanvasGroup>();
        }
        auto* const page = object->AddComponent<PageScreen>();
        page->screenName = name;
        navigator->_screenTemplates.emplace_back(page);
        return page;
    }
    // Pages count from 0, so the default of 1 is the middle one of three. The ASSERT leaves only
    // this helper when it fails, not the test that called it.
    void Initialize(int startingPage = 1) {
        navigator->_startingPage = startingPage;
        Engine::Task<void> init = system->InitializeAsync();
        TestSupport::Await(init);
        ASSERT_TRUE(system->IsInitialized());
        Journal().clear();
    }
    void ThreePages() {
        Page("Left");
        Page("Middle");
        Page("Right");
        Initialize();
    }
    // Waits for the screen to be shown, not for the glide, which is still running on return;
    // Settle waits for that.
    IScreen* Show(const std::string& name) {
        Engine::Task<IScreen*> show = system->ShowScreen<PageScreen>(name, nullptr);
        return TestSupport::Await(show);
    }
    void Settle() {
        // The limit of 300 frames, 5 s, keeps a glide that never ends from hanging the test, so a
        // test that cares checks IsGliding afterwards.
        for (int frame = 0; frame < 300 && snap->IsGliding(); ++frame) {
            StepFrames(1);
        }
    }
    float ContentX() const { return content->anchoredPosition().x; }
    // A drag that moves the content `moved` units (positive: to the left) over `frames` frames.
    void Drag(float moved, int frames) {
        // The events go straight to the snap, so the content is moved by hand. The frames run
        // between begin and end, because the snap judges a drag by its time as well as its
        // distance: Drag(150, 12) takes 0.2 s and moves x from 0 to -150.
        Engine::PointerEventData data;
        data.delta = {-moved, 0};
        snap->OnBeginDrag(data);
        snap->OnDrag(data);
        StepFrames(frames);
        content->set_anchoredPosition({ContentX() - moved, 0});
        snap->OnEndDrag(data);
    }
    // Right after a drag this already names the new page, as the page is asked for within
    // OnEndDrag and no frame is needed.
    std::string Current() const {
        const IScreen* const current = navigator->CurrentActiveScreen();
        return current != nullptr ? current->Name() : "none";
    }

    std::shared_ptr<MetaKit::MemoryLogger> logger;
    UISystem*                              system = nullptr;
    Engine::ScrollRect*                    view = nullptr;
    Engine::RectTransform*                 content = nullptr;
    ScrollSnapRect*                        snap = nullptr;
    ScrollNavigator*                       navigator = nullptr;

private:
    Engine::GameObject* _templates = nullptr;
};

TEST_F(SwipePagingTest, ThreePagesAreLaidOutSideBySideInWholeUnitsOnTheStartingPage) {
    ThreePages();

    // A panel position is where the content must stand to show that page, so it is the page's own
    // x negated: the right page sits at 1080 and shows when the content is at -1080.
    EXPECT_THAT(snap->PanelPositions(),
                ElementsAre(glm::vec2(1080, 0), glm::vec2(0, 0), glm::vec2(-1080, 0)));
    ASSERT_EQ(content->transform()->childCount(), 3);
    const float xs[] = {-1080, 0, 1080};
    for (int i = 0; i < 3; ++i) {
        auto* const page =
            content->transform()->GetChild(i)->gameObject()->GetComponent<Engine::RectTransform>();
        EXPECT_EQ(page->anchoredPosition().x, xs[i]);
        EXPECT_EQ(page->rect().width, 1080.0f);
    }
    EXPECT_EQ(content->sizeDelta(), glm::vec2(3240, 0));
    EXPECT_EQ(ContentX(), 0.0f);
    EXPECT_EQ(snap->CurrentPanel(), 1);
    EXPECT_TRUE(snap->EnableSwipeControl());
    // Only an exact position matches: -1080 is panel 2, while 5 lies on no panel and gives -1.
    EXPECT_EQ(snap->GetTargetPanel({-1080, 0}), 2);
    EXPECT_EQ(snap->GetTargetPanel({5, 0}), -1);
}

struct DragCase {
    const char* what;
    int         fromPage;
    float       moved;   // content units, to the left when positive
    int         frames;  // of 1/60 s
    std::string shown;   // the page shown afterwards ("none": nothing was asked for)
};

TEST_F(SwipePagingTest, AnEndedDragAsksForTheNextThePreviousOrTheNearestPage) {
    ThreePages();
    // The same 150 units turn the page in 0.2 s but not in 0.4 s, and 90 units are too few even
    // when fast. A slow drag goes to the nearest page. From x = 0, a drag of 541 leaves 539 to
    // Right and 541 to Middle, so Right wins; 540 is a tie that stays on Middle.
    const std::vector<DragCase> cases = {
        {"fast, 150 to the left", 1, 150, 12, "Right"},
        {"slow, 150 to the left", 1, 150, 24, "Middle"},
        {"fast, only 90", 1, 90, 12, "Middle"},
        {"fast, a whole page", 1, 1080, 12, "Right"},
        {"fast, 150 to the right", 1, -150, 12, "Left"},
        {"fast, past the last page", 2, 150, 12, "none"},
        {"fast, before the first page", 0, -150, 12, "none"},
        {"slow, just past the middle", 1, 541, 30, "Right"},
        {"slow, exactly between two pages", 1, 540, 30, "Middle"},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on its own page with nothing shown. The hide matters: without it the
        // page left from the case before could pass for this drag's answer.
        snap->SetPanel(c.fromPage);
        Engine::Task<void> hide = navigator->HideScreen();
        TestSupport::Await(hide);
        Drag(c.moved, c.frames);
        EXPECT_EQ(Current(), c.shown);
    }
}

TEST_F(SwipePagingTest, TheGlideSnapsOntoThePageWithinHalfAUnitAndStopsTheView) {
    ThreePages();
    // Motion left in the view would work against the glide; it has to be zero once the page is
    // reached.
    view->set_velocity({300, 0});
    ASSERT_NE(Show("Left"), nullptr);
    EXPECT_TRUE(snap->IsGliding());
    StepFrames(1);
    EXPECT_GT(ContentX(), 0.0f);
    EXPECT_LT(ContentX(), 1080.0f);
    Settle();
    EXPECT_FALSE(snap->IsGliding());
    // Compared exactly: the last step must set the page's position, not just come close to it.
    EXPECT_EQ(ContentX(), 1080.0f);
    EXPECT_EQ(view->velocity(), glm::vec2(0, 0));
    EXPECT_EQ(snap->CurrentPanel(), 0);
}

TEST_F(SwipePagingTest, WithSwipeControlOffADragDoesNothing) {
    ThreePages();
    navigator->ToggleSwipeControls(false);
    EXPECT_FALSE(view->horizontal());
    // The same drag brings up "Right" when swiping is on.
    Drag(150, 12);
    EXPECT_EQ(Current(), "none");
}

TEST_F(SwipePagingTest, TheCurrentPageShownAgainIsRefreshedAndGlidedBackTo) {
    ThreePages();
    ASSERT_NE(Show("Middle"), nullptr);
    Settle();
    // Moves the content off its page without a drag, so only the repeated Show can bring it back
    // to 0.
    content->set_anchoredPosition({-300, 0});
    Journal().clear();

    ASSERT_NE(Show("Middle"), nullptr);
    EXPECT_THAT(Journal(), ElementsAre("refresh:Middle"));
    EXPECT_TRUE(logger->Contains(LogSeverity::Info, "Screen Middle is already visible.. refreshing."));
    Settle();
    EXPECT_EQ(ContentX(), 0.0f);
}

TEST_F(SwipePagingTest, HidingHidesTheCurrentPageAndWithNothingShownOnlySaysSo) {
    ThreePages();
    Engine::Task<void> nothing = navigator->HideScreen();
    TestSupport::Await(nothing);
    EXPECT_TRUE(
        logger->Contains(LogSeverity::Info, "There are no currently active screens under this navigator."));
    EXPECT_TRUE(Journal().empty());

    ASSERT_NE(Show("Right"), nullptr);
    Engine::Task<void> hide = navigator->HideScreen();
    TestSupport::Await(hide);
    EXPECT_THAT(Journal(), ElementsAre("show:Right", "hide:Right"));
    EXPECT_EQ(navigator->CurrentActiveScreen(), nullptr);
}

TEST_F(SwipePagingTest, TwoPagesOfOneClassEachShowTheirOwnScreen) {
    // Both pages are PageScreens; the swipe to the second shows the second, not the first.
    Page("First");
    Page("Second");
    Initialize(0);
    Drag(150, 12);
    EXPECT_EQ(Current(), "Second");
    // Starts with no frame run since the first swipe, so before the glide to "Second" has moved,
    // and must still lead back to "First".
    Drag(-150, 12);
    EXPECT_EQ(Current(), "First");
}

TEST_F(SwipePagingTest, APageThatFailsToInitialiseIsLoggedAndKept) {
    Page("Left");
    Page("Broken", false);
    // Initialize also asserts that the system is ready, so one broken page must not stop the
    // others.
    Initialize(0);
    EXPECT_EQ(navigator->Screens().size(), 2u);
    EXPECT_TRUE(logger->Contains(LogSeverity::Error, "Something went wrong trying initialize 'Broken', "));
}

TEST_F(SwipePagingTest, AContentChildWithoutAScreenFailsTheInitialisationNamingIt) {
    Page("Left");
    Child(content->gameObject(), "Decoration");
    // Called directly because the Initialize helper expects success. StepUntilDone leaves the
    // failed task to be examined here.
    Engine::Task<void> init = system->InitializeAsync();
    TestSupport::StepUntilDone(init);
    ASSERT_TRUE(init.IsFaulted());
    EXPECT_FALSE(system->IsInitialized());
    try {
        // Result throws the stored error. The IsFaulted check above makes sure there is one to
        // catch.
        init.Result();
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Decoration"));
    }
}

TEST_F(SwipePagingTest, ANestedVerticalListHandsSidewaysDragsToTheSwipeView) {
    Page("Left");
    PageScreen* const listPage = Page("List");
    // The list sits on the template and is copied with it.
    Engine::GameObject* const listObject = Child(listPage->gameObject(), "Rows");
    auto* const               list = listObject->AddComponent<ScrollRectNested>();
    list->set_horizontal(false);
    list->set_content(Child(listObject, "RowsContent")->GetComponent<Engine::RectTransform>());
    Initialize(1);
    // After one frame the copied list must have found the swipe view above it. The template itself
    // lies under "Templates", outside that view.
    StepFrames(1);
    auto* const copy =
        content->transform()->GetChild(1)->gameObject()->GetComponentInChildren<ScrollRectNested>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentScrollSnapRect.Get(), snap);

    struct Route {
        glm::vec2 delta;
        bool      routed;
    };
    // A drag goes to the parent only when it is more sideways than upright, so the even {20, 20}
    // stays with the list. The choice holds for one drag and is dropped at its end.
    for (const Route& route : {Route{{-30, 4}, true}, Route{{4, -30}, false}, Route{{20, 20}, false}}) {
        SCOPED_TRACE(route.delta.x);
        Engine::PointerEventData data;
        data.delta = route.delta;
        copy->OnBeginDrag(data);
        EXPECT_EQ(copy->RoutesToParent(), route.routed);
        copy->OnEndDrag(data);
        EXPECT_FALSE(copy->RoutesToParent());
    }

    // A sideways swipe from inside the list moves the pages.
    Engine::PointerEventData data;
    // Here the finger goes right, so the content moves by +150, in 6 frames or 0.1 s: a fast swipe
    // to the previous page.
    data.delta = {150, 0};
    copy->OnBeginDrag(data);
    copy->OnDrag(data);
    StepFrames(6);
    content->set_anchoredPosition({ContentX() + 150, 0});
    copy->OnEndDrag(data);
    EXPECT_EQ(Current(), "Left");
}

}  // namespace
}  // namespace UITemplatePagingTests
