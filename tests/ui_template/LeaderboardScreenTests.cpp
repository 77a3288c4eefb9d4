#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/support/EngineFixture.h"
#include "ui_template/leaderboards/screen/LeaderboardSelectionButton.h"
#include "ui_template/leaderboards/screen/LeaderboardSubCategoryButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace LeaderboardScreenTests {
namespace {

using Lirra::Leaderboards::LeaderboardSelectionButton;
using Lirra::Leaderboards::LeaderboardSubCategoryButton;

// A bar button as a scene lays one out: an image that is the button, and its name label.
template <class T>
T* MakeButton(const std::string& name, Engine::Transform* parent = nullptr) {
    Engine::GameObject* const object = Engine::GameObject::Create(name, parent);
    object->AddComponent<Engine::RectTransform>();
    auto* const button = object->AddComponent<T>();
    button->_buttonImage.Reset(object->AddComponent<Engine::Image>());
    button->_button.Reset(object->AddComponent<Engine::Button>());
    Engine::GameObject* const label = Engine::GameObject::Create("Label", object->transform());
    label->AddComponent<Engine::RectTransform>();
    button->_name.Reset(label->AddComponent<Engine::TextLabel>());
    return button;
}

using SelectionButtonTest = TestSupport::EngineFixture;

TEST_F(SelectionButtonTest, ASelectedButtonCannotBePressedAndFadesInOverATenthOfASecond) {
    auto* const              button = MakeButton<LeaderboardSubCategoryButton>("Global");
    std::vector<std::string> clicks;
    button->SetButtonAction(
        [&clicks](LeaderboardSelectionButton* clicked) { clicks.push_back(clicked->Name()); });
    button->SetButtonAction([&clicks](LeaderboardSelectionButton*) { clicks.emplace_back("second"); });
    button->SetName("Global");
    EXPECT_EQ(button->_name->text(), "Global");

    button->SetSelection(false);
    StepFrames(7);  // past 0.1 s
    EXPECT_FLOAT_EQ(button->_buttonImage->color().a, 0.35f);
    button->_button->Click();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Global", "second"}));  // listeners accumulate

    button->SetSelection(true);
    EXPECT_FALSE(button->_button->interactable());
    StepFrames(3);  // half way
    EXPECT_GT(button->_buttonImage->color().a, 0.35f);
    EXPECT_LT(button->_buttonImage->color().a, 1.0f);
    StepFrames(4);
    EXPECT_FLOAT_EQ(button->_buttonImage->color().a, 1.0f);
    button->_button->Click();
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace LeaderboardScreenTests
