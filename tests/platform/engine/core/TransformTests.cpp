/*
 * Checks that a Transform's world position, rotation and scale agree with its local values and
 * with those of the transforms above it. Some tests compare with figures worked out by hand, while
 * another recomputes the world matrix from local values after each of a series of changes, so that
 * a stale stored result shows up. The last one follows the number returned by WorldVersion.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/MathUtil.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

class TransformTest : public TestSupport::EngineFixture {};

// Allows 1e-4 on each component, because turning through sines and cosines leaves a residue: in
// floats the cosine of 90 degrees is about -4e-8, not 0.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// The child's local (0, 0, 1) is doubled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0),
// then moved by 10 to (12, 0, 0). Setting a world position runs this backwards: (10, 4, 0) less
// the parent's position is (0, 4, 0), which the yaw leaves alone and the scale halves.
TEST_F(TransformTest, WorldPlacementFollowsTheParentChain) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c", parent)->transform();
    parent->set_position({10, 0, 0});
    parent->set_eulerAngles({0, 90, 0});
    parent->set_localScale({2, 2, 2});
    child->set_localPosition({0, 0, 1});
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    child->set_position({10, 4, 0});
    ExpectNear(child->localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackWithinZeroTo360) {
    Transform* t = GameObject::Create("t")->transform();
    t->set_eulerAngles({0, -90, 0});
    ExpectNear(t->eulerAngles(), {0, 270, 0});
    t->set_localEulerAngles({30, 45, 10});
    ExpectNear(t->localEulerAngles(), {30, 45, 10});
}

// With the parent at x = 5, a keeps its world place, so its local position becomes (-4, 1, 1); b
// keeps its local (1, 1, 1) and lands at (6, 1, 1).
TEST_F(TransformTest, SetParentKeepsWorldPlacementOnlyWhenAsked) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->set_position({5, 0, 0});
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->set_position({1, 1, 1});
    b->set_position({1, 1, 1});
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), {1, 1, 1});
    ExpectNear(b->position(), {6, 1, 1});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    EXPECT_THROW(parent->GetChild(2), ArgumentOutOfRangeException);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    // A parent cannot move under its own child.
    parent->SetParent(a);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    Transform* t = GameObject::Create("t")->transform();
    t->set_position({0, 0, 0});
    t->LookAt(glm::vec3(-3, 0, 0));
    ExpectNear(t->forward(), {-1, 0, 0});
    ExpectNear(t->eulerAngles(), {0, 270, 0});
    t->ResetLocal();
    ExpectNear(t->forward(), {0, 0, 1});
}

}  // namespace

namespace {

// The world placement of a transform derived afresh from its local values and its parents'.
glm::mat4 FreshLocalToWorld(const Transform* t) {
    // Scale applies first, then rotation, then translation; in another order the scale or the turn
    // would alter the local offset too.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                            glm::mat4_cast(t->localRotation()) * glm::scale(glm::mat4(1.0f), t->localScale());
    return t->parent() != nullptr ? FreshLocalToWorld(t->parent()) * local : local;
}

TEST_F(TransformTest, KeptWorldPlacementFollowsEveryChangeAboveAndBelow) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid", root)->transform();
    Transform* leaf = GameObject::Create("leaf", mid)->transform();
    Transform* other = GameObject::Create("other")->transform();
    leaf->set_localPosition({1, 2, 3});
    // The changes run in this order on the same objects, so each starts from the state the earlier
    // ones left. Moving `other` must not disturb leaf yet; its offset counts only once mid is put
    // under it.
    const std::vector<std::function<void()>> changes = {
        [&] {
            root->set_position({5, 0, 0});
        },
        [&] {
            mid->set_localScale({2, 1, 3});
        },
        [&] {
            root->set_eulerAngles({0, 45, 0});
        },
        [&] {
            mid->Rotate({10, 0, 0});
        },
        [&] {
            leaf->set_localEulerAngles({0, 0, 30});
        },
        [&] {
            other->set_position({0, 7, 0});
        },
        [&] { mid->SetParent(other, false); },
        [&] { mid->SetParent(root, true); },
        [&] { root->ResetLocal(); },
        [&] { leaf->set_localRotation(glm::quat(0.9f, 0.1f, 0.3f, 0)); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 before = leaf->position();  // read, so the kept values are current
        (void)before;
        changes[i]();
        const glm::vec3 expected = glm::vec3(FreshLocalToWorld(leaf)[3]);
        // This comparison is exact, so the position must come out bit for bit as mid's matrix
        // times leaf's local position; the next check allows for rounding.
        EXPECT_EQ(leaf->position(), glm::vec3(FreshLocalToWorld(mid) * glm::vec4(leaf->localPosition(), 1)));
        ExpectNear(leaf->position(), expected);
        ExpectNear(leaf->lossyScale(), mid->lossyScale() * leaf->localScale());
    }
}

TEST_F(TransformTest, WorldVersionMovesOnlyWhenThePlacementChanges) {
    Transform*     parent = GameObject::Create("p")->transform();
    Transform*     child = GameObject::Create("c", parent)->transform();
    const uint32_t first = child->WorldVersion();
    EXPECT_EQ(child->WorldVersion(), first);
    (void)child->position();
    EXPECT_EQ(child->WorldVersion(), first);
    // The change is made on the parent, so the child's number has to move although none of its own
    // local values did.
    parent->set_localPosition({1, 0, 0});
    const uint32_t moved = child->WorldVersion();
    EXPECT_NE(moved, first);
    GameObject::Create("sibling", parent);  // a new child moves nothing
    EXPECT_EQ(child->WorldVersion(), moved);
    EXPECT_EQ(child->position(), glm::vec3(1, 0, 0));
}

}  // namespace
