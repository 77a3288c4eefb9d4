/*
 * Turns a LeaderboardDataAsset into a category bar and a sub-category bar, and shows the rows of
 * the chosen provider through a scroll controller. Initialize has to build the buttons before Show
 * can open anything, and Show then selects the first category if none is active. A category click
 * relabels the shared sub-category buttons, while a sub-category click changes the choice stored
 * on the active category button; both end in ShowFromClick. Button names double as lookup keys:
 * CurrentProvider finds the provider by the names of the category and of the stored choice.
 */
#include "ui_template/leaderboards/screen/LeaderboardScreen.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/layout/HorizontalLayoutGroup.h"
#include "platform/kit/core/ILogger.h"
#include "ui_template/leaderboards/KitLogger.h"
#include "ui_template/leaderboards/LeaderboardDataAsset.h"
#include "ui_template/leaderboards/LeaderboardProvider.h"
#include "ui_template/leaderboards/screen/LeaderboardCategoryButton.h"
#include "ui_template/leaderboards/screen/LeaderboardScrollController.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_COMPONENT(LeaderboardScreen);

namespace {

// An exception_ptr can't be read directly, so it is rethrown and caught to get at its text. The
// pointer must not be null, as std::rethrow_exception requires.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown error";
    }
}

}  // namespace

void LeaderboardScreen::Reflect(Engine::Fields& fields) {
    BaseScreen::Reflect(fields);
    fields.Field("_leaderboardCategoryTemplate", _leaderboardCategoryTemplate);
    fields.Field("_leaderboardSubCategoryTemplate", _leaderboardSubCategoryTemplate);
    fields.Field("_leaderboardCategoryRectTransform", _leaderboardCategoryRectTransform);
    fields.Field("_leaderboardSubCategoryRectTransform", _leaderboardSubCategoryRectTransform);
    fields.Field("_leaderboardController", _leaderboardController);
    fields.Field("_leaderboardDataAsset", _leaderboardDataAsset);
}

void LeaderboardScreen::Initialize() {
    BaseScreen::Initialize();
    Group()->set_alpha(1);
    // Stays false through every early return and through an exception from SetUp, and Show refuses
    // to open a leaderboard while it is false.
    _leaderboardSetSuccessfully = false;
    if (_leaderboardDataAsset == nullptr) {
        KitLog(MetaKit::LogSeverity::Error,
               fmt::format("The leaderboard screen on {0} has no _leaderboardDataAsset: set it to the "
                           "categories it shows.",
                           gameObject()->name()));
        return;
    }
    // Has to come first: SetLeaderboardSelection reads the counts computed here, and the click
    // handlers use the lookups.
    _leaderboardDataAsset->SetUp();
    SetLeaderboardSelection();
}

void LeaderboardScreen::SetLeaderboardSelection() {
    LeaderboardDataAsset& asset = *_leaderboardDataAsset;
    if (asset.MaxCategoryCount() == 0) {
        KitLog(MetaKit::LogSeverity::Error, "A leaderboard should at least have 1 Category");
        return;
    }
    // The code below takes front() of each sub-category list, which is undefined for an empty
    // vector, so the whole tree is checked before any button is made.
    for (const LeaderboardDataAsset::Category& category : asset.Catagories) {
        if (category.SubCatagories.empty()) {
            KitLog(MetaKit::LogSeverity::Error, "Each category should at least have 1 SubCategory");
            return;
        }
    }
    Engine::RectTransform* const bar = _leaderboardCategoryRectTransform.Get();
    Engine::RectTransform* const subBar = _leaderboardSubCategoryRectTransform.Get();
    if (bar == nullptr || subBar == nullptr) {
        KitLog(MetaKit::LogSeverity::Error,
               fmt::format("The leaderboard screen on {0} needs its category and sub-category bars "
                           "(_leaderboardCategoryRectTransform, _leaderboardSubCategoryRectTransform).",
                           gameObject()->name()));
        return;
    }
    _LeaderboardCatagories.clear();
    _leaderboardSubCatagories.clear();
    if (asset.MaxCategoryCount() < 2) {
        // One category: the button the scene placed in the bar names it, and nothing chooses.
        const LeaderboardDataAsset::Category&         category = asset.Catagories.front();
        const std::vector<LeaderboardCategoryButton*> placed =
            bar->gameObject()->GetComponentsInChildren<LeaderboardCategoryButton>(true);
        if (placed.empty()) {
            KitLog(MetaKit::LogSeverity::Error,
                   fmt::format("The category bar {0} of a one-category leaderboard needs a "
                               "LeaderboardCategoryButton placed in it.",
                               bar->gameObject()->name()));
            return;
        }
        // Only the first button found is used, and it gets no click action here.
        LeaderboardCategoryButton* const button = placed.front();
        button->SetName(category.CategoryName);
        // The stored name is set even though the user has chosen nothing yet, because
        // CurrentProvider looks the sub-category up by it, also when the sub-category bar is
        // hidden.
        button->set_CurrentActiveSubCategoryName(category.SubCatagories.front().SubCategoryName);
        button->gameObject()->SetActive(true);
        _LeaderboardCatagories.emplace_back(button);
    } else {
        const LeaderboardCategoryButton* const categoryTemplate = _leaderboardCategoryTemplate.Get();
        if (categoryTemplate == nullptr) {
            KitLog(MetaKit::LogSeverity::Error,
                   fmt::format("The leaderboard screen on {0} has no _leaderboardCategoryTemplate to make "
                               "its category buttons from.",
                               gameObject()->name()));
            return;
        }
        // The layout group is optional: a bar without one is accepted as it is.
        if (auto* const layout = bar->GetComponent<Engine::HorizontalLayoutGroup>()) {
            layout->set_enabled(true);
        }
        for (const LeaderboardDataAsset::Category& category : asset.Catagories) {
            LeaderboardCategoryButton* const button = Engine::Instantiate(categoryTemplate, bar->transform());
            button->SetName(category.CategoryName);
            button->SetSelection(false);
            // The cast holds because this action is attached only to buttons made from the
            // category template. The lambda keeps a plain pointer to the screen, so the screen
            // must still exist whenever the button is clicked.
            button->SetButtonAction([this](LeaderboardSelectionButton* clicked) {
                OnCategoryButtonClicked(static_cast<LeaderboardCategoryButton*>(clicked));
            });
            button->set_CurrentActiveSubCategoryName(category.SubCatagories.front().SubCategoryName);
            _LeaderboardCatagories.emplace_back(button);
        }
    }
    // When no category has more than one sub-category there is nothing to choose, so the bar is
    // hidden and no buttons are made for it.
    if (asset.MaxSubCategoryCount() < 2) {
        subBar->gameObject()->SetActive(false);
    } else {
        const LeaderboardSubCategoryButton* const subTemplate = _leaderboardSubCategoryTemplate.Get();
        if (subTemplate == nullptr) {
            KitLog(MetaKit::LogSeverity::Error,
                   fmt::format("The leaderboard screen on {0} has no _leaderboardSubCategoryTemplate to make "
                               "its sub-category buttons from.",
                               gameObject()->name()));
            return;
        }
        // Makes one shared set, as large as the longest list: categories with 2, 4 and 3
        // sub-categories need 4 buttons, not 9. They get their names in OnCategoryButtonClicked.
        for (int32_t i = 0; i < asset.MaxSubCategoryCount(); ++i) {
            LeaderboardSubCategoryButton* const button =
                Engine::Instantiate(subTemplate, subBar->transform());
            button->SetSelection(false);
            button->SetButtonAction([this](LeaderboardSelectionButton* clicked) {
                OnSubCategoryButtonClicked(static_cast<LeaderboardSubCategoryButton*>(clicked));
            });
            _leaderboardSubCatagories.emplace_back(button);
        }
    }
    // Set last, so it is true only when both bars have been dealt with.
    _leaderboardSetSuccessfully = true;
}

Engine::Task<void> LeaderboardScreen::Show(UI::IViewData* /*data*/) {
    Group()->set_blocksRaycasts(true);
    if (!_leaderboardSetSuccessfully) {
        KitLog(MetaKit::LogSeverity::Error, "Leaderboard hasn't be set successfully, can't show anything..");
        return Engine::Task<void>::CompletedTask();
    }
    // Runs on the first opening. Later ones find an active category and keep the user's choice
    // without loading again; Refresh is the way to reload. The returned task does not wait for the
    // load, which the click handler starts on its own.
    if (_currentActiveCategory.Get() == nullptr && !_LeaderboardCatagories.empty()) {
        LeaderboardCategoryButton* const first = _LeaderboardCatagories.front().Get();
        if (first != nullptr) {
            OnCategoryButtonClicked(first);
        }
    }
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> LeaderboardScreen::Hide() {
    // Stops the screen from taking input and leaves the selection alone, so the next Show finds it
    // unchanged.
    Group()->set_blocksRaycasts(false);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> LeaderboardScreen::Refresh(UI::IViewData* /*data*/) {
    LeaderboardScrollController* const controller = _leaderboardController.Get();
    if (_currentActiveCategory.Get() == nullptr || controller == nullptr) {
        co_return;
    }
    // A failed load reaches whoever awaits Refresh, unlike one started by a click, which
    // ShowFromClickAsync logs.
    co_await Engine::Owned(this, controller->ShowLeaderboardAsync(CurrentProvider()));
}

void LeaderboardScreen::SetSubCategoryBarActive(bool active) const {
    if (Engine::RectTransform* const subBar = _leaderboardSubCategoryRectTransform.Get()) {
        subBar->gameObject()->SetActive(active);
    }
}

void LeaderboardScreen::OnCategoryButtonClicked(LeaderboardCategoryButton* button) {
    if (button == nullptr) {
        return;
    }
    // A click on the category that is already active skips this block but still runs the rest, so
    // it loads the rows again.
    if (button != _currentActiveCategory.Get()) {
        if (LeaderboardCategoryButton* const previous = _currentActiveCategory.Get()) {
            previous->SetSelection(false);
        }
        _currentActiveCategory.Reset(button);
    }
    LeaderboardCategoryButton* const current = _currentActiveCategory.Get();
    // A single category is not highlighted, since there is no other to tell it from.
    if (_LeaderboardCatagories.size() > 1) {
        current->SetSelection(true);
    }
    LeaderboardDataAsset::Category* const category =
        _leaderboardDataAsset->CatagoriesDict().At(current->Name());
    // The choice remembered from the last visit to this category, or its first sub-category if
    // none is stored.
    std::string wanted = current->CurrentActiveSubCategoryName();
    if (wanted.empty()) {
        wanted = category->SubCatagories.front().SubCategoryName;
    }
    if (category->SubCatagories.size() > 1) {
        SetSubCategoryBarActive(true);
        // The shared buttons may still show a longer category. With 4 buttons and a category of 2,
        // all are hidden here, then the first two are named and shown again.
        for (const Engine::Ref<LeaderboardSubCategoryButton>& shared : _leaderboardSubCatagories) {
            if (LeaderboardSubCategoryButton* const subButton = shared.Get()) {
                subButton->gameObject()->SetActive(false);
            }
        }
        for (size_t k = 0; k < category->SubCatagories.size() && k < _leaderboardSubCatagories.size(); ++k) {
            LeaderboardSubCategoryButton* const subButton = _leaderboardSubCatagories[k].Get();
            if (subButton == nullptr) {
                continue;
            }
            subButton->SetName(category->SubCatagories[k].SubCategoryName);
            subButton->gameObject()->SetActive(true);
            // Compared by name, since the same button stands for different sub-categories in
            // different categories. A match also points the category at the button that now
            // carries its choice, which OnSubCategoryButtonClicked needs to find the highlight to
            // remove.
            if (subButton->Name() == wanted) {
                subButton->SetSelection(true);
                current->SetActiveSubCategory(subButton);
            } else {
                subButton->SetSelection(false);
            }
        }
    } else {
        SetSubCategoryBarActive(false);
    }
    // Comes after the bar is set up, because CurrentProvider reads the choice stored on the
    // category button.
    ShowFromClick(CurrentProvider());
}

void LeaderboardScreen::OnSubCategoryButtonClicked(LeaderboardSubCategoryButton* button) {
    LeaderboardCategoryButton* const current = _currentActiveCategory.Get();
    if (button == nullptr || current == nullptr) {
        return;
    }
    // Moves the highlight from the old choice to the new one. Storing the button also stores its
    // name, which selects the provider below and survives a visit to another category.
    if (button != current->CurrentActiveSubCategory()) {
        if (LeaderboardSubCategoryButton* const previous = current->CurrentActiveSubCategory()) {
            previous->SetSelection(false);
        }
        current->SetActiveSubCategory(button);
    }
    current->CurrentActiveSubCategory()->SetSelection(true);
    ShowFromClick(CurrentProvider());
}

// Goes from the active category button's name to the category, then from its stored choice to the
// provider. The result is null before a category is active, and also when the sub-category has no
// provider assigned.
std::shared_ptr<LeaderboardProvider> LeaderboardScreen::CurrentProvider() const {
    const LeaderboardCategoryButton* const current = _currentActiveCategory.Get();
    if (current == nullptr || _leaderboardDataAsset == nullptr) {
        return nullptr;
    }
    const LeaderboardDataAsset::Category* const category =
        _leaderboardDataAsset->CatagoriesDict().At(current->Name());
    return category->SubCatagoriesDict.At(current->CurrentActiveSubCategoryName()).LeaderboardProvider;
}

void LeaderboardScreen::ShowFromClick(std::shared_ptr<LeaderboardProvider> provider) {
    if (provider == nullptr) {
        KitLog(MetaKit::LogSeverity::Error,
               "The selected leaderboard sub-category has no LeaderboardProvider.");
        return;
    }
    KitLog(MetaKit::LogSeverity::Info, "LeaderboardSelected: " + provider->LeaderboardId());
    // The id is logged above, before the move leaves `provider` empty. Nobody awaits this task, so
    // the click returns at once and failures have to be handled inside the coroutine.
    ShowFromClickAsync(std::move(provider)).Forget();
}

// Takes the provider by value, so the coroutine keeps it alive across the await and can still name
// it in the error message.
Engine::Task<void> LeaderboardScreen::ShowFromClickAsync(std::shared_ptr<LeaderboardProvider> provider) {
    LeaderboardScrollController* const controller = _leaderboardController.Get();
    if (controller == nullptr) {
        KitLog(MetaKit::LogSeverity::Error,
               fmt::format("The leaderboard screen on {0} has no _leaderboardController to show the rows in.",
                           gameObject()->name()));
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this, controller->ShowLeaderboardAsync(provider));
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        KitLog(MetaKit::LogSeverity::Error,
               fmt::format("Could not load the leaderboard {0}: {1}. The list keeps the rows it had.",
                           provider->LeaderboardId(), Describe(failure)));
    }
}

}  // namespace Lirra::Leaderboards
