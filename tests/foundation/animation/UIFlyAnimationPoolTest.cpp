/*
 * Checks the life of pooled UI icons: how many are made, which parent they sit under, and what Get
 * and Release change on them. Each test builds a pool through MakePool, takes icons from it and
 * gives them back, then looks at the transform tree and the number of free icons. The cases cover
 * a pool with a parent, one that runs dry, and one with no parent.
 */
#include "foundation/services/ObjectPooling.h"
#include "foundation/services/ResourceUIPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace UIFlyAnimationPoolTests {
namespace {

using ObjectPools::ResourceUIPool;
using Pooling = QuorVella::Scripts::Optimization::ObjectPooling<Engine::Transform>;

// The pool of the flying HUD icons: a template under the pool, the icons kept under a HUD object.
class ResourceUIPoolTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _hud = Engine::GameObject::Create("Hud")->transform();
        // The offset from the origin makes local and world placement differ under this parent, so
        // a release that kept the world position instead of the local one would show up in the
        // tests.
        _hud->set_position(glm::vec3(10, 20, 0));
    }

    // The host is switched off before the component is added and on again only once the template,
    // count and parent are set, so the pool never becomes active half configured. The template is
    // inactive too, which is the state its copies start in.
    ResourceUIPool* MakePool(int count, bool withParent = true) {
        Engine::GameObject* const host = Engine::GameObject::Create("CashPool");
        host->SetActive(false);
        ResourceUIPool* const     pool = host->AddComponent<ResourceUIPool>();
        Engine::GameObject* const icon = Engine::GameObject::Create("CashIcon");
        icon->transform()->SetParent(host->transform(), false);
        icon->SetActive(false);
        pool->poolObject = icon->transform();
        pool->maxCount = count;
        if (withParent) {
            pool->parent = _hud;
        }
        host->SetActive(true);
        return pool;
    }

    // Counts the icons waiting in the pool, not those handed out. Pool must be non-null here; the
    // reference cast throws std::bad_cast if it holds another kind of pool.
    static size_t Free(const ResourceUIPool* pool) {
        return dynamic_cast<const Pooling&>(*pool->Pool).Size();
    }

    Engine::Transform* _hud = nullptr;
};

TEST_F(ResourceUIPoolTest, MakesItsIconsUnderTheHudParentAndTakesThemBackKeepingTheirPlacement) {
    ResourceUIPool* const pool = MakePool(3);
    ASSERT_NE(pool->Pool, nullptr);
    EXPECT_EQ(Free(pool), 3u);
    EXPECT_EQ(_hud->childCount(), 3);
    EXPECT_EQ(pool->transform()->childCount(), 1) << "only the template stays under the pool";
    for (int i = 0; i < _hud->childCount(); ++i) {
        EXPECT_FALSE(_hud->GetChild(i)->gameObject()->activeSelf()) << "copies start as the template is";
    }

    Engine::Transform* const icon = pool->Pool->Get();
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(icon->parent(), _hud);
    const glm::vec3 local(5, 6, 7);
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 0, 1));
    icon->set_localPosition(local);
    icon->set_localRotation(turn);
    icon->set_localScale(glm::vec3(1.25f));
    pool->Pool->Release(icon);

    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(icon->parent(), _hud);
    EXPECT_EQ(icon->localPosition(), local) << "no reset of the local transform, unlike other pools";
    EXPECT_EQ(icon->localScale(), glm::vec3(1.25f));
    // A turn of 0.5 radians about z gives a quaternion z of sin(0.25), about 0.247, so a rotation
    // reset to identity (z = 0) would fail.
    EXPECT_NEAR(icon->localRotation().z, turn.z, 1e-6f);
    EXPECT_EQ(Free(pool), 3u);
}

TEST_F(ResourceUIPoolTest, AnIconMadeWhenThePoolRunsDryStartsUnderThePoolAndJoinsTheHudOnRelease) {
    ResourceUIPool* const    pool = MakePool(1);
    Engine::Transform* const first = pool->Pool->Get();
    Engine::Transform* const extra = pool->Pool->Get();
    EXPECT_NE(extra, first);
    EXPECT_EQ(extra->parent(), pool->transform());
    EXPECT_TRUE(extra->gameObject()->activeSelf());

    extra->set_localPosition(glm::vec3(1, 2, 3));
    pool->Pool->Release(extra);
    EXPECT_EQ(extra->parent(), _hud);
    EXPECT_EQ(extra->localPosition(), glm::vec3(1, 2, 3));
    pool->Pool->Release(first);
    // The pool keeps the extra icon: it started with one, and both are free after the two
    // releases.
    EXPECT_EQ(Free(pool), 2u);
}

TEST_F(ResourceUIPoolTest, WithoutAParentTheIconsStayUnderThePoolWithAWarning) {
    // The capture has to exist before MakePool, because the warning is logged while the pool is
    // being set up.
    Engine::LogCapture    log;
    ResourceUIPool* const pool = MakePool(2, false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ResourceUIPool CashPool has no parent"));
    // The template plus two icons.
    EXPECT_EQ(pool->transform()->childCount(), 3);
    Engine::Transform* const icon = pool->Pool->Get();
    pool->Pool->Release(icon);
    EXPECT_EQ(icon->parent(), pool->transform());
    EXPECT_EQ(Free(pool), 2u);
}

}  // namespace
}  // namespace UIFlyAnimationPoolTests
