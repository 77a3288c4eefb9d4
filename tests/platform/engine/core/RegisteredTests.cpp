#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registered.h"
#include "platform/engine/Runtime.h"
#include "tests/support/EngineFixture.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A listed type and a subclass, which is listed with it.
class Listed : public Behaviour, public Registered<Listed> {
    ENGINE_COMPONENT("RegisteredTests.Listed")
};
class ListedChild final : public Listed {
    ENGINE_COMPONENT("RegisteredTests.ListedChild")
};
ENGINE_REGISTER_COMPONENT(Listed);
ENGINE_REGISTER_COMPONENT(ListedChild);

class RegisteredTest : public TestSupport::EngineFixture {
protected:
    // The list must find what a walk of every object finds, in its order, with and without the
    // inactive ones.
    static void ExpectSameAsTheWalk() {
        EXPECT_EQ(Registered<Listed>::Instances(true), FindObjectsOfType<Listed>(true));
        EXPECT_EQ(Registered<Listed>::Instances(false), FindObjectsOfType<Listed>(false));
    }
};

TEST_F(RegisteredTest, FindsWhatAWalkOfEveryObjectFindsInItsOrder) {
    GameObject* const first = GameObject::Create("First");
    GameObject* const second = GameObject::Create("Second");
    GameObject* const child = GameObject::Create("Child", second->transform());
    Listed* const     onSecond = second->AddComponent<Listed>();
    // Made after the second object's, but the first object comes first in the walk.
    Listed* const     onFirst = first->AddComponent<ListedChild>();
    Listed* const     onChild = child->AddComponent<Listed>();
    Listed* const     alsoOnFirst = first->AddComponent<Listed>();
    GameObject* const hidden = GameObject::Create("Hidden");
    Listed* const     onHidden = hidden->AddComponent<Listed>();
    hidden->SetActive(false);
    GameObject* const off = GameObject::Create("Off");
    Listed* const     disabled = off->AddComponent<Listed>();
    disabled->set_enabled(false);
    GameObject::Create("Unlisted");

    EXPECT_EQ(Registered<Listed>::Instances(true),
              (std::vector<Listed*>{onFirst, alsoOnFirst, onSecond, onChild, onHidden, disabled}));
    EXPECT_EQ(Registered<Listed>::Instances(false),
              (std::vector<Listed*>{onFirst, alsoOnFirst, onSecond, onChild}));
    ExpectSameAsTheWalk();

    // Destroyed at the end of the frame, at once, and with a whole object.
    Destroy(onSecond);
    DestroyImmediate(onChild);
    Destroy(off);
    ExpectSameAsTheWalk();
    Runtime::Step(0.02f);
    EXPECT_EQ(Registered<Listed>::Instances(true), (std::vector<Listed*>{onFirst, alsoOnFirst, onHidden}));
    ExpectSameAsTheWalk();
}

TEST_F(RegisteredTest, CopiesOfAnObjectAreListedAndAResetEmptiesTheList) {
    GameObject* const original = GameObject::Create("Original");
    original->AddComponent<Listed>();
    GameObject* const copy = Instantiate(original);
    ASSERT_EQ(Registered<Listed>::Instances(true).size(), 2u);
    EXPECT_EQ(Registered<Listed>::Instances(true)[1], copy->GetComponent<Listed>());
    ExpectSameAsTheWalk();
    Runtime::Reset();
    EXPECT_TRUE(Registered<Listed>::Instances(true).empty());
}

}  // namespace
