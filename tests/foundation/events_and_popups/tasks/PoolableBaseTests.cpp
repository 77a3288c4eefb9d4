#include "foundation/events_and_popups/tasks/PoolableBase.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace PoolableBaseTests {
namespace {

using Engine::GameObject;
using QuorVella::PoolableBase;

class PlainPool final : public PoolableBase {};

// Counts what passes through its overrides, which the pool must call instead of the base's.
class CountingPool final : public PoolableBase {
public:
    void OnObjectAcquired(GameObject* obj) override {
        ++acquired;
        PoolableBase::OnObjectAcquired(obj);
    }
    void OnObjectReleased(GameObject* obj) override {
        ++released;
        PoolableBase::OnObjectReleased(obj);
    }
    GameObject* Creator() override {
        ++created;
        return PoolableBase::Creator();
    }
    int acquired = 0;
    int released = 0;
    int created = 0;
};

class PoolableBaseTest : public TestSupport::EngineFixture {
protected:
    // A holder whose fields are set before it is created, as a scene sets them.
    template <class P>
    P* MakeHolder(int32_t maxCount, bool withTemplate = true) {
        GameObject* const host = GameObject::Create("Pool");
        host->SetActive(false);
        P* const holder = host->template AddComponent<P>();
        if (withTemplate) {
            templateObject = GameObject::Create("Coin");
            GameObject::Create("Shine", templateObject->transform());
            holder->poolObject = templateObject;
        }
        holder->maxCount = maxCount;
        host->SetActive(true);
        return holder;
    }

    GameObject* templateObject = nullptr;
};

TEST_F(PoolableBaseTest, CreationSwitchesTheTemplateOffAndMakesInactiveCopiesUnderTheHolder) {
    PlainPool* const holder = MakeHolder<PlainPool>(3);
    ASSERT_NE(holder->Pool, nullptr);
    EXPECT_FALSE(templateObject->activeSelf());
    ASSERT_EQ(holder->transform()->childCount(), 3);
    for (Engine::Transform* const copy : holder->transform()->children()) {
        EXPECT_FALSE(copy->gameObject()->activeSelf());
        EXPECT_EQ(copy->childCount(), 1);  // the template's child came along
    }
}

TEST_F(PoolableBaseTest, GetHandsOutTheCopiesActivatedAndReleaseParksThemUnderTheHolder) {
    PlainPool* const  holder = MakeHolder<PlainPool>(2);
    GameObject* const first = holder->Pool->Get();
    EXPECT_EQ(first, holder->transform()->GetChild(0)->gameObject());
    EXPECT_TRUE(first->activeSelf());

    GameObject* const elsewhere = GameObject::Create("Elsewhere");
    first->transform()->SetParent(elsewhere->transform(), false);
    first->transform()->set_localPosition({4, 5, 6});
    first->transform()->set_localScale({2, 2, 2});
    first->transform()->set_localEulerAngles({0, 90, 0});
    holder->Pool->Release(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_EQ(first->transform()->localPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(first->transform()->localScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(first->transform()->localRotation(), glm::quat(1, 0, 0, 0));

    // Beyond the copies made at creation the pool makes new ones under the holder.
    holder->Pool->Get();
    holder->Pool->Get();
    GameObject* const extra = holder->Pool->Get();
    EXPECT_EQ(extra->transform()->parent(), holder->transform());
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(holder->transform()->childCount(), 3);
}

TEST_F(PoolableBaseTest, ThePoolUsesTheSubclassOverrides) {
    CountingPool* const holder = MakeHolder<CountingPool>(2);
    EXPECT_EQ(holder->created, 2);
    GameObject* const obj = holder->Pool->Get();
    holder->Pool->Release(obj);
    holder->Pool->Get();
    holder->Pool->Get();
    holder->Pool->Get();  // none free: made through the override
    EXPECT_EQ(holder->acquired, 4);
    EXPECT_EQ(holder->released, 1);
    EXPECT_EQ(holder->created, 3);
}

TEST_F(PoolableBaseTest, WithoutATemplateTheHolderSaysSo) {
    Engine::LogCapture capture;
    PlainPool* const   holder = MakeHolder<PlainPool>(2, false);
    EXPECT_EQ(holder->Pool, nullptr);  // the creation step failed and was logged
    EXPECT_TRUE(capture.Contains("has no template object (poolObject) to copy"));

    PlainPool* const empty = MakeHolder<PlainPool>(0, false);
    ASSERT_NE(empty->Pool, nullptr);
    EXPECT_THROW(empty->Pool->Get(), Engine::InvalidOperationException);
}

}  // namespace
}  // namespace PoolableBaseTests
