/*
 * Places transforms at known positions and checks which one Finder::FindNearest returns for a
 * given origin. Together the cases fix its contract: distance is measured between world positions,
 * the origin and null entries are passed over, the earlier of two equal candidates wins, and null
 * comes back when no candidate is left. A null origin is an error and throws.
 */
#include "foundation/utils/Finder.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace FinderTests {
namespace {

using Engine::Transform;
using QuorVella::Scripts::Algorithm::Finder;

class FinderTest : public TestSupport::EngineFixture {
protected:
    // Sets the world position of a new object without a parent, so a test that parents it
    // afterwards has to consider what happens to that position.
    static Transform* At(const std::string& name, const glm::vec3& position) {
        Transform* const transform = Engine::GameObject::Create(name)->transform();
        transform->set_position(position);
        return transform;
    }
};

TEST_F(FinderTest, FindsTheNearestAndSkipsOrigin) {
    Transform* const              origin = At("Origin", {1, 0, 1});
    Transform* const              far = At("Far", {10, 0, 0});
    Transform* const              near = At("Near", {2, 1, 2});
    Transform* const              middle = At("Middle", {-2, 0, 1});
    const std::vector<Transform*> transforms{origin, far, near, middle};
    // Squared distances from (1,0,1) are 82 for far, 3 for near and 9 for middle. The origin
    // itself would win with 0 if it were not skipped.
    EXPECT_EQ(Finder::FindNearest(transforms, origin), near);
    // Origin need not be in the sequence.
    const std::vector<Transform*> others{far, middle};
    EXPECT_EQ(Finder::FindNearest(others, origin), middle);
}

TEST_F(FinderTest, TiesKeepTheEarlierElement) {
    Transform* const              origin = At("Origin", {0, 0, 0});
    Transform* const              east = At("East", {3, 0, 0});
    Transform* const              north = At("North", {0, 0, 3});
    const std::vector<Transform*> eastFirst{east, north};
    // The same pair in reverse order shows that position in the sequence decides the tie, not the
    // direction or the age of the object.
    const std::vector<Transform*> northFirst{north, east};
    EXPECT_EQ(Finder::FindNearest(eastFirst, origin), east);
    EXPECT_EQ(Finder::FindNearest(northFirst, origin), north);
}

TEST_F(FinderTest, ComparesWorldPositions) {
    Transform* const origin = At("Origin", {0, 0, 0});
    Transform* const parent = At("Parent", {100, 0, 0});
    Transform* const child = At("Child", {0, 0, 0});
    // Passing false keeps the local position, which carries the child away to x = 100. Were its
    // world position kept instead, the child would sit on the origin and beat loose, which is 5
    // away.
    child->SetParent(parent, false);  // local (0,0,0): world (100,0,0)
    Transform* const              loose = At("Loose", {5, 0, 0});
    const std::vector<Transform*> transforms{child, loose};
    EXPECT_EQ(Finder::FindNearest(transforms, origin), loose);
}

TEST_F(FinderTest, AnswersNoneWhenNoOtherTransformIsThere) {
    Transform* const              origin = At("Origin", {0, 0, 0});
    // The origin appears twice to show that every occurrence is skipped, not just the first.
    const std::vector<Transform*> onlyOrigin{origin, origin};
    const std::vector<Transform*> empty;
    const std::vector<Transform*> nulls{nullptr, origin, nullptr};
    EXPECT_EQ(Finder::FindNearest(onlyOrigin, origin), nullptr);
    EXPECT_EQ(Finder::FindNearest(empty, origin), nullptr);
    EXPECT_EQ(Finder::FindNearest(nulls, origin), nullptr);
}

TEST_F(FinderTest, NullEntriesAreSkipped) {
    Transform* const              origin = At("Origin", {0, 0, 0});
    Transform* const              other = At("Other", {4, 0, 0});
    // Nulls on both sides of the candidate cover a null met before anything is found and one met
    // when a best match already exists.
    const std::vector<Transform*> transforms{nullptr, other, nullptr};
    EXPECT_EQ(Finder::FindNearest(transforms, origin), other);
}

TEST_F(FinderTest, NullOriginIsRejected) {
    Transform* const              other = At("Other", {4, 0, 0});
    // The sequence holds a valid candidate, so the exception can only be about the origin.
    const std::vector<Transform*> transforms{other};
    try {
        Finder::FindNearest(transforms, nullptr);
        // Reached only if nothing was thrown. The try block is written out because the message,
        // with the parameter's name, is checked too.
        FAIL() << "expected ArgumentNullException";
    } catch (const Engine::ArgumentNullException& error) {
        EXPECT_STREQ(error.what(), "Value cannot be null. (Parameter 'origin')");
    }
}

}  // namespace
}  // namespace FinderTests
