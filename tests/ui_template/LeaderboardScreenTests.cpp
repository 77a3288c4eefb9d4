/*
 * Checks the leaderboard screen from its buttons down to the rows in the list, with providers
 * whose loads can be counted and made to fail. MakeScreen turns a description of categories and
 * boards into a data asset, builds the scene by hand, wires it and initializes the screen. Show
 * and Click then drive it as a player would, stepping frames so that loads and rows catch up. What
 * is on screen is judged by the list's data source, the active buttons and the log. The last test
 * takes a selection button alone, without a screen.
 */
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/engine/ui/layout/HorizontalLayoutGroup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TaskSupport.h"
#include "ui_template/leaderboards/LeaderboardDataAsset.h"
#include "ui_template/leaderboards/LeaderboardProvider.h"
#include "ui_template/leaderboards/LocalLeaderboardProvider.h"
#include "ui_template/leaderboards/screen/LeaderboardCategoryButton.h"
#include "ui_template/leaderboards/screen/LeaderboardScreen.h"
#include "ui_template/leaderboards/screen/LeaderboardScrollController.h"
#include "ui_template/leaderboards/screen/LeaderboardSelectionButton.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"
#include "ui_template/recycling/RecyclableScrollRect.h"
#include "ui_template/recycling/RecyclingSystem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace LeaderboardScreenTests {
namespace {

using Lirra::Leaderboards::LeaderboardCategoryButton;
using Lirra::Leaderboards::LeaderboardDataAsset;
using Lirra::Leaderboards::LeaderboardProvider;
using Lirra::Leaderboards::LeaderboardScreen;
using Lirra::Leaderboards::LeaderboardScrollController;
using Lirra::Leaderboards::LeaderboardSelectionButton;
using Lirra::Leaderboards::LeaderboardSubCategoryButton;
using Lirra::Leaderboards::LocalLeaderboardProvider;
using Lirra::UI::RecyclableScrollRect;
using ::testing::ElementsAre;

// A bar button as a scene lays one out: an image that is the button, and its name label.
template <class T>
T* MakeButton(const std::string& name, Engine::Transform* parent = nullptr) {
    // The image, the button and the label are assigned by hand, standing in for the references a
    // scene would hold. The label sits on a child object, apart from the image.
    Engine::GameObject* const object = Engine::GameObject::Create(name, parent);
    object->AddComponent<Engine::RectTransform>()->set_sizeDelta({200, 80});
    auto* const button = object->AddComponent<T>();
    button->_buttonImage.Reset(object->AddComponent<Engine::Image>());
    button->_button.Reset(object->AddComponent<Engine::Button>());
    Engine::GameObject* const label = Engine::GameObject::Create("Label", object->transform());
    label->AddComponent<Engine::RectTransform>();
    button->_name.Reset(label->AddComponent<Engine::TextLabel>());
    return button;
}

// Rows owned by "<id>-0", "<id>-1", ...; a load fails while `fail` is set.
class TestProvider final : public LeaderboardProvider {
public:
    // Loads the row prefab at once, so the content path has to be set before a provider is made.
    TestProvider(std::string id, int rows) : rowCount(rows) {
        _leaderboardId = std::move(id);
        LeaderboardItem = Engine::Prefab::Load("UI/Template/LeaderboardRow");
    }
    Engine::Task<void> Initialize() override {
        // Counted before the failure check, so a failed attempt counts as a load too.
        ++loads;
        if (fail) {
            // Thrown inside a coroutine, the exception ends up in the returned task and reaches
            // whoever awaits it.
            throw Engine::IOException("the backend is unreachable");
        }
        // The rows are built aside and moved into place at the end, so the provider never holds a
        // half-made list.
        Records records;
        for (int i = 0; i < rowCount; ++i) {
            auto record = std::make_shared<LocalLeaderboardProvider::LocalLeaderboardRecord>();
            // Owner ids carry the board id, so "global-0" in the list tells which board a row came
            // from.
            record->set_OwnerId(_leaderboardId + "-" + std::to_string(i));
            record->set_Username(_leaderboardId + " player " + std::to_string(i));
            record->set_Rank(std::to_string(i + 1));
            records.push_back(std::move(record));
        }
        _records = std::move(records);
        co_return;
    }

    int  rowCount;
    int  loads = 0;
    bool fail = false;
};

using Boards = std::vector<std::pair<std::string, std::vector<std::shared_ptr<TestProvider>>>>;

// A leaderboard screen laid out as a scene would: a category bar holding one placed (inactive)
// category button and a horizontal layout, a sub-category bar, the button templates kept in an
// inactive holder, and a list viewport of 900 x 600 for rows 120 high.
class LeaderboardScreenTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Points the engine at the real content folder, where the row prefab used by TestProvider
        // is found.
        Engine::Application::SetContentPath(ARCADE_CONTENT_DIR);
    }

    // Builds the whole scene and leaves the screen initialized but not shown. The references are
    // all wired before Initialize is called at the end, because that is where the asset is checked
    // and the category buttons are chosen.
    LeaderboardScreen* MakeScreen(const Boards& boards) {
        auto asset = std::make_shared<LeaderboardDataAsset>();
        for (const auto& [name, providers] : boards) {
            LeaderboardDataAsset::Category category;
            category.CategoryName = name;
            for (const auto& provider : providers) {
                // The board id doubles as the sub-category name, which is why the buttons read
                // "global" or "regional".
                category.SubCatagories.push_back({provider->LeaderboardId(), provider});
            }
            asset->Catagories.push_back(std::move(category));
        }
        Engine::GameObject* const root = Engine::GameObject::Create("LeaderboardScreen");
        root->AddComponent<Engine::RectTransform>()->set_sizeDelta({1080, 1920});
        root->AddComponent<Engine::CanvasGroup>();
        screen = root->AddComponent<LeaderboardScreen>();
        screen->_leaderboardDataAsset = asset;

        Engine::GameObject* const bar = Engine::GameObject::Create("Categories", root->transform());
        screen->_leaderboardCategoryRectTransform.Reset(bar->AddComponent<Engine::RectTransform>());
        layout = bar->AddComponent<Engine::HorizontalLayoutGroup>();
        // Starts disabled so that a test can tell whether the screen turned it on: it stays off
        // for one category and comes on for two.
        layout->set_enabled(false);
        placed = MakeButton<LeaderboardCategoryButton>("PlacedCategory", bar->transform());
        // Starts hidden for the same reason; the screen shows it when there is a single category.
        placed->gameObject()->SetActive(false);
        Engine::GameObject* const subBar = Engine::GameObject::Create("SubCategories", root->transform());
        screen->_leaderboardSubCategoryRectTransform.Reset(subBar->AddComponent<Engine::RectTransform>());

        Engine::GameObject* const templates = Engine::GameObject::Create("Templates", root->transform());
        // The inactive parent keeps the templates themselves from appearing as buttons.
        templates->SetActive(false);
        screen->_leaderboardCategoryTemplate.Reset(
            MakeButton<LeaderboardCategoryButton>("CategoryTemplate", templates->transform()));
        screen->_leaderboardSubCategoryTemplate.Reset(
            MakeButton<LeaderboardSubCategoryButton>("SubCategoryTemplate", templates->transform()));

        Engine::GameObject* const listObject = Engine::GameObject::Create("Rows", root->transform());
        listObject->AddComponent<Engine::RectTransform>()->set_sizeDelta({900, 600});
        list = listObject->AddComponent<RecyclableScrollRect>();
        // The list gets its data source later, through the screen, so it must not start by itself.
        list->SelfInitialize = false;
        Engine::GameObject* const viewport = Engine::GameObject::Create("Viewport", listObject->transform());
        auto* const               view = viewport->AddComponent<Engine::RectTransform>();
        // Anchors from corner to corner with no extra size make the viewport fill its 900 x 600
        // parent. At 120 a row, 600 / 120 = 5 rows fit.
        view->set_anchorMin({0, 0});
        view->set_anchorMax({1, 1});
        view->set_sizeDelta({0, 0});
        Engine::GameObject* const content = Engine::GameObject::Create("Content", viewport->transform());
        content->AddComponent<Engine::RectTransform>()->set_sizeDelta({900, 600});
        list->set_viewport(view);
        list->set_content(content->GetComponent<Engine::RectTransform>());
        screen->_leaderboardController.Reset(listObject->AddComponent<LeaderboardScrollController>());
        StepFrames(1);
        screen->Initialize();
        return screen;
    }
    // Shows the screen and lets the list make its rows.
    void Show() {
        // Awaiting covers the load; the frames after it are for the list, which has not placed its
        // rows by then.
        TestSupport::Await(screen->Show(nullptr));
        StepFrames(2);
    }
    static void Click(LeaderboardSelectionButton* button) {
        // Goes through the engine button, so a button that is not interactable ignores the press
        // just as it would for a player.
        button->_button->Click();
        StepFrames(2);
    }
    std::vector<std::string> SubNames() const {
        std::vector<std::string> names;
        // The sub-category buttons are shared between categories and unused ones are merely
        // inactive, so the size of the list does not tell what is visible.
        for (const auto& button : screen->SubCategories()) {
            if (button->gameObject()->activeSelf()) {
                names.push_back(button->Name());
            }
        }
        return names;
    }
    bool SubBarShown() const {
        return screen->_leaderboardSubCategoryRectTransform->gameObject()->activeSelf();
    }
    LeaderboardProvider* Showing() const {
        // Gives null when the list has no data source yet, as after a rejected asset.
        return dynamic_cast<LeaderboardProvider*>(list->DataSource.get());
    }

    // These point to objects in the scene and are null until MakeScreen has run.
    LeaderboardScreen*             screen = nullptr;
    LeaderboardCategoryButton*     placed = nullptr;
    Engine::HorizontalLayoutGroup* layout = nullptr;
    RecyclableScrollRect*          list = nullptr;
};

TEST_F(LeaderboardScreenTest, OneCategoryWithOneBoardUsesThePlacedButtonAndTheFirstShowLoadsIt) {
    const auto only = std::make_shared<TestProvider>("weekly", 5);
    MakeScreen({{"Weekly", {only}}});
    ASSERT_TRUE(screen->IsSetSuccessfully());
    // With a single category the button already in the scene is used and none is made from the
    // template.
    EXPECT_THAT(screen->Categories(), ElementsAre(placed));
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    EXPECT_EQ(placed->_name->text(), "Weekly");
    // There is no other category to change to, so the button is a mere title without a listener.
    EXPECT_EQ(placed->_button->onClick().listenerCount(), 0);
    EXPECT_FALSE(layout->enabled());
    // One board leaves nothing to choose, so the sub-category bar is hidden and gets no buttons.
    EXPECT_FALSE(SubBarShown());
    EXPECT_TRUE(screen->SubCategories().empty());
    // Initializing the screen loads nothing; the first show does that.
    EXPECT_EQ(only->loads, 0);

    Show();
    EXPECT_EQ(only->loads, 1);
    EXPECT_EQ(Showing(), only.get());
    EXPECT_EQ(screen->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_TRUE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
    // A later show keeps the choice and loads nothing; a refresh reloads it.
    Show();
    EXPECT_EQ(only->loads, 1);
    TestSupport::Await(screen->Refresh(nullptr));
    EXPECT_EQ(only->loads, 2);
    TestSupport::Await(screen->Hide());
    // Hide leaves the alpha at 1 and just stops the screen from catching input, so alpha cannot be
    // used to tell whether the screen is hidden.
    EXPECT_EQ(screen->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FALSE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
}

class TwoCategoriesTest : public LeaderboardScreenTest {
protected:
    void SetUp() override {
        LeaderboardScreenTest::SetUp();
        // Made once the content is in place: each loads the shipped row prefab.
        global = std::make_shared<TestProvider>("global", 30);
        regional = std::make_shared<TestProvider>("regional", 8);
        friends = std::make_shared<TestProvider>("friends", 3);
        local = std::make_shared<TestProvider>("local", 12);
        // World has several boards and Device has one, so moving between them covers both the
        // shown and the hidden sub-category bar.
        MakeScreen({{"World", {global, regional, friends}}, {"Device", {local}}});
        // This first show loads global, so tests begin with one load counted there and none on the
        // other boards.
        Show();
    }
    LeaderboardCategoryButton* World() const { return screen->Categories()[0].Get(); }
    LeaderboardCategoryButton* Device() const { return screen->Categories()[1].Get(); }

    std::shared_ptr<TestProvider> global;
    std::shared_ptr<TestProvider> regional;
    std::shared_ptr<TestProvider> friends;
    std::shared_ptr<TestProvider> local;
};

TEST_F(TwoCategoriesTest, ThreeSharedSubCategoryButtonsServeTheFirstCategoryAndTheSecondHidesTheBar) {
    ASSERT_EQ(screen->Categories().size(), 2u);
    EXPECT_TRUE(layout->enabled());
    EXPECT_FALSE(placed->gameObject()->activeSelf());
    EXPECT_EQ(World()->_name->text(), "World");
    EXPECT_EQ(Device()->_name->text(), "Device");
    // Three is the larger of the two board counts, 3 and 1; the buttons are made once for the
    // fullest category and reused.
    EXPECT_EQ(screen->SubCategories().size(), 3u);
    EXPECT_TRUE(SubBarShown());
    EXPECT_THAT(SubNames(), ElementsAre("global", "regional", "friends"));
    // Without an earlier choice the first board of the first category is shown.
    EXPECT_EQ(Showing(), global.get());

    Click(Device());
    // Hiding the bar does not skip the load: the category's one board is shown straight away.
    EXPECT_FALSE(SubBarShown());
    EXPECT_EQ(Showing(), local.get());
    EXPECT_EQ(screen->CurrentActiveCategory(), Device());
}

TEST_F(TwoCategoriesTest, TheSelectedButtonsCannotBePressedUntilAnotherIsChosen) {
    const auto& subs = screen->SubCategories();
    // Being not interactable marks the selection, at both levels independently: one category and
    // one sub-category are locked at a time.
    EXPECT_FALSE(World()->_button->interactable());
    EXPECT_TRUE(Device()->_button->interactable());
    EXPECT_FALSE(subs[0]->_button->interactable());
    EXPECT_TRUE(subs[1]->_button->interactable());
    // A press on the selected button does nothing.
    Click(World());
    // The one load is that of the first show, so the press has not reloaded the board.
    EXPECT_EQ(global->loads, 1);

    Click(subs[2].Get());
    EXPECT_TRUE(subs[0]->_button->interactable());
    EXPECT_FALSE(subs[2]->_button->interactable());
    // The fade takes 0.1 s, or 6 frames, so these 10 are enough for both buttons to reach their
    // final alpha.
    StepFrames(10);
    EXPECT_FLOAT_EQ(subs[0]->_buttonImage->color().a, 0.35f);
    EXPECT_FLOAT_EQ(subs[2]->_buttonImage->color().a, 1.0f);
    Click(Device());
    EXPECT_TRUE(World()->_button->interactable());
    EXPECT_FALSE(Device()->_button->interactable());
}

TEST_F(TwoCategoriesTest, ACategoryComesBackToTheSubCategoryChosenThere) {
    // Picks a board other than the default, since coming back to the first one would prove
    // nothing.
    Click(screen->SubCategories()[1].Get());
    EXPECT_EQ(Showing(), regional.get());
    EXPECT_EQ(World()->CurrentActiveSubCategoryName(), "regional");
    Click(Device());
    Click(World());
    EXPECT_EQ(Showing(), regional.get());
    // The button is shared, so it is the category that remembers which one was chosen and selects
    // it again on return.
    EXPECT_EQ(World()->CurrentActiveSubCategory(), screen->SubCategories()[1].Get());
    EXPECT_FALSE(screen->SubCategories()[1]->_button->interactable());
    EXPECT_TRUE(screen->SubCategories()[0]->_button->interactable());
    // One load for choosing regional and one for returning to World.
    EXPECT_EQ(regional->loads, 2);  // reloaded on every click
}

TEST_F(TwoCategoriesTest, AFailedLoadIsLoggedWithItsBoardAndTheListKeepsItsRows) {
    StepFrames(40);  // the rows are in place
    const std::vector<std::string> before = list->VisibleCellIds();
    EXPECT_THAT(before, ElementsAre("global-0", "global-1", "global-2", "global-3", "global-4"));
    // Set after the first show, so the list already has rows that the failure could disturb.
    regional->fail = true;
    // The capture has to exist before the click, because the error is logged while the click is
    // handled.
    Engine::LogCapture log;
    Click(screen->SubCategories()[1].Get());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Could not load the leaderboard regional: the backend is unreachable"));
    // The list changes its source after a successful load, so global stays. The screen's choice
    // has moved on all the same, and a refresh tries regional again.
    EXPECT_EQ(Showing(), global.get());
    EXPECT_EQ(list->VisibleCellIds(), before);
    // A refresh of the failing board fails its task.
    EXPECT_THROW(TestSupport::Await(screen->Refresh(nullptr)), Engine::IOException);
}

// The rows slide in one after another, 0.05 s apart, each from its own width to the left edge.
TEST_F(TwoCategoriesTest, RowFourStartsMovingAFifthOfASecondAfterRowZero) {
    Click(Device());  // a fresh set of rows
    Engine::Transform* const content = list->content()->transform();
    ASSERT_GE(content->childCount(), 5);
    // Reads a row's horizontal offset by its place among the content's children, which is taken as
    // the row number.
    auto x = [content](int row) {
        return content->GetChild(row)
            ->gameObject()
            ->GetComponent<Engine::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    // Two frames have passed inside Click, but row 4 waits 0.2 s, so this is still its untouched
    // starting offset.
    const float start = x(4);
    EXPECT_GT(start, 0.0f);
    // With the two frames from Click this makes 11, and 11 / 60 is about 0.18 s, just short of row
    // 4's start. Adding a frame or two here would break the check that it has not moved.
    StepFrames(9);  // about 0.18 s in: row 0 is on its way, row 4 still waits
    EXPECT_LT(x(0), start);
    EXPECT_EQ(x(4), start);
    StepFrames(4);  // about 0.25 s in
    EXPECT_LT(x(4), start);
    // 45 frames in all, or 0.75 s, leave time for row 4's wait and its slide.
    StepFrames(30);
    EXPECT_EQ(x(0), 0.0f);
    EXPECT_EQ(x(4), 0.0f);
}

// An asset described by the number of boards in each category, so {2, 0} is a category with two
// boards followed by an empty one. The name ends up in the test's name and therefore has to be
// made of letters, digits or underscores.
struct BadAssetCase {
    const char*      name;
    std::vector<int> boardsPerCategory;
    const char*      error;
};

class BadAssetTest : public LeaderboardScreenTest, public ::testing::WithParamInterface<BadAssetCase> {};

TEST_P(BadAssetTest, AScreenOverABadAssetShowsNothingAndSaysSoOnEveryShow) {
    Boards boards;
    for (const int count : GetParam().boardsPerCategory) {
        std::vector<std::shared_ptr<TestProvider>> providers;
        for (int i = 0; i < count; ++i) {
            // The size of boards is the number of the category being built, since that category is
            // added after this loop; the second board of the first category becomes "board01".
            providers.push_back(std::make_shared<TestProvider>(
                "board" + std::to_string(boards.size()) + std::to_string(i), 1));
        }
        boards.emplace_back("Category" + std::to_string(boards.size()), std::move(providers));
    }
    // Starts before MakeScreen because the asset is rejected, and the error logged, while the
    // screen initializes.
    Engine::LogCapture log;
    MakeScreen(boards);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GetParam().error));
    EXPECT_FALSE(screen->IsSetSuccessfully());
    Show();
    Show();
    size_t shows = 0;
    for (const Engine::LogEntry& entry : log.Entries()) {
        // The whole message is compared, so the text here has to match the screen's wording to the
        // letter.
        shows += entry.message == "Leaderboard hasn't be set successfully, can't show anything.." ? 1 : 0;
    }
    // One message for each of the two shows: the screen repeats it instead of reporting the first
    // time and then staying silent.
    EXPECT_EQ(shows, 2u);
    EXPECT_EQ(list->DataSource, nullptr);
    // The screen still opens and catches input although its list stays without a data source.
    EXPECT_TRUE(screen->GetComponent<Engine::CanvasGroup>()->blocksRaycasts());
}

// In the second case the first category is in order, which shows that a single empty category is
// enough to reject the whole asset.
INSTANTIATE_TEST_SUITE_P(
    Assets, BadAssetTest,
    ::testing::Values(
        BadAssetCase{"NoCategory", {}, "A leaderboard should at least have 1 Category"},
        BadAssetCase{"CategoryWithoutBoards", {2, 0}, "Each category should at least have 1 SubCategory"}),
    [](const ::testing::TestParamInfo<BadAssetCase>& info) { return std::string(info.param.name); });

using SelectionButtonTest = TestSupport::EngineFixture;

TEST_F(SelectionButtonTest, ASelectedButtonCannotBePressedAndFadesInOverATenthOfASecond) {
    auto* const              button = MakeButton<LeaderboardSubCategoryButton>("Global");
    std::vector<std::string> clicks;
    // The action gets the button that was clicked, so one handler can serve several buttons and
    // tell them apart by name.
    button->SetButtonAction(
        [&clicks](LeaderboardSelectionButton* clicked) { clicks.push_back(clicked->Name()); });
    button->SetButtonAction([&clicks](LeaderboardSelectionButton*) { clicks.emplace_back("second"); });
    button->SetName("Global");
    EXPECT_EQ(button->_name->text(), "Global");

    button->SetSelection(false);
    // 7 frames are about 0.117 s, one more than the fade's 6, so the alpha has settled at its
    // unselected 0.35.
    StepFrames(7);  // past 0.1 s
    EXPECT_FLOAT_EQ(button->_buttonImage->color().a, 0.35f);
    // An unselected button takes the press, and both actions run in the order they were added.
    button->_button->Click();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Global", "second"}));  // listeners accumulate

    button->SetSelection(true);
    EXPECT_FALSE(button->_button->interactable());
    // 3 of the fade's 6 frames, so the alpha has to lie strictly between its two ends. The lock,
    // in contrast, was already in place before any frame.
    StepFrames(3);  // half way
    EXPECT_GT(button->_buttonImage->color().a, 0.35f);
    EXPECT_LT(button->_buttonImage->color().a, 1.0f);
    StepFrames(4);
    EXPECT_FLOAT_EQ(button->_buttonImage->color().a, 1.0f);
    button->_button->Click();
    // Still the two entries of the earlier press: a selected button passes nothing on to its
    // actions.
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace LeaderboardScreenTests
