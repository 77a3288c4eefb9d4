/*
 * Tests physics queries and the pointer events built on them. The first half places colliders and
 * asks which ones a sphere overlaps or a ray meets, filtered by layer masks. The second half adds
 * a main camera and a button with a recording component, then sends presses and releases at screen
 * points and compares the recorded events. Layer names and the event record are shared between
 * tests, so they are reset or cleared where used.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Screen.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QueryTest : public TestSupport::EngineFixture {
protected:
    template <class Shape>
    Shape* Place(const std::string& name, const glm::vec3& position, int layer = 0) {
        // Position and layer are set before the collider is added, so it is created where and on
        // the layer the test wants it. The collider is returned for further settings.
        GameObject* object = GameObject::Create(name);
        object->transform()->set_position(position);
        object->set_layer(layer);
        return object->AddComponent<Shape>();
    }
};

// Reads only the first count entries, so count must not exceed the number the query filled in; the
// rest of a buffer may hold null.
std::vector<std::string> Names(Collider* const* colliders, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(colliders[i]->gameObject()->name());
    }
    return names;
}

TEST_F(QueryTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Farmables"), -1);
    LayerMask::SetLayerName(10, "Farmables");
    EXPECT_EQ(LayerMask::NameToLayer("Farmables"), 10);
    EXPECT_EQ(LayerMask::LayerToName(10), "Farmables");
    // An unknown name adds no bit: layer 0 gives 1, layer 10 gives 1024, and "Unknown" gives
    // nothing.
    EXPECT_EQ(LayerMask::GetMask("Default", "Farmables", "Unknown"), 1 | 1024);
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is the first number refused.
    EXPECT_THROW(LayerMask::SetLayerName(32, "Nope"), ArgumentOutOfRangeException);
    // Layer names are shared by the whole program, so the added one is taken out again before
    // other tests look names up.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Farmables"), -1);
}

TEST_F(QueryTest, OverlapSphereFillsTheCallersBufferWithTheMaskedColliders) {
    Place<SphereCollider>("near default", {1, 0, 0});
    Place<BoxCollider>("near ten", {0, 0, 1}, 10);
    Place<CapsuleCollider>("far ten", {9, 0, 0}, 10);
    Place<SphereCollider>("second ten", {-1, 0, 0}, 10)->set_isTrigger(true);  // triggers count too
    Place<BoxCollider>("third ten", {0, 1, 0}, 10);
    Place<SphereCollider>("disabled ten", {0, 0, -1}, 10)->set_enabled(false);
    GameObject* hidden = GameObject::Create("inactive ten");
    hidden->set_layer(10);
    hidden->AddComponent<SphereCollider>();
    hidden->SetActive(false);

    std::array<Collider*, 2> buffer{};
    // Three colliders on layer 10 are in reach, but the buffer holds two, so the result is 2 and
    // the third is left out. The names come in the order the objects were created. The disabled
    // and the inactive ones lie in reach too but do not count.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.2f, buffer, 1 << 10), 2);
    EXPECT_THAT(Names(buffer.data(), 2), ElementsAre("near ten", "second ten"));

    Collider* raw[8] = {};
    // Room for eight and no layer filter bring in all four live colliders near the origin; the
    // capsule at x = 9 is out of reach.
    const int count = Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.2f, raw, 8, Physics::AllLayers);
    EXPECT_THAT(Names(raw, count), ElementsAre("near default", "near ten", "second ten", "third ten"));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.2f, LayerMask::GetMask("Default")).size(), 1u);
    EXPECT_TRUE(Physics::CheckSphere({9, 0, 0}, 0.1f, 1 << 10));
    EXPECT_FALSE(Physics::CheckSphere({9, 0, 0}, 0.1f, 1));
}

TEST_F(QueryTest, RaycastHitsTheNearestShapeWithPointNormalAndDistance) {
    Place<SphereCollider>("sphere", {0, 0, 10});                      // near face at z = 9.5
    Place<BoxCollider>("box", {0, 0, 5})->set_size({2, 2, 2});        // near face at z = 4
    Place<CapsuleCollider>("capsule", {0, 0, 20})->set_direction(0);  // lying along x, near at 19.5
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "box");
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    // The nearest face is 4 away, so a limit of 3.9 ends the ray just before it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 3.9f));

    // Starting inside the box, the ray does not hit it and meets the sphere.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "sphere");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    // From the far side the capsule comes first; from the side, its round flank.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 30}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "capsule");
    // The capsule's radius of 0.5 puts its far side at z = 20.5, and 30 - 20.5 = 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 5, 20}, {0, -1, 0}), hit));
    // The ray comes down from y = 5 onto a top at y = 0.5, which leaves 4.5, and the surface there
    // faces straight up.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);  // the top of the end cap at x = 0.5
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(QueryTest, RaycastSkipsIgnoredAndMaskedLayersAndTurnedBoxesUseTheirFaces) {
    Place<BoxCollider>("ignored", {0, 0, 2}, 2);
    auto* turned = Place<BoxCollider>("turned", {0, 0, 6});
    turned->transform()->set_eulerAngles({0, 45, 0});  // an edge points at the ray
    RaycastHit hit;
    // No mask is passed, and the default one leaves out layer 2, so the nearer box is skipped.
    // Passing AllLayers below brings it back.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, turned);
    // The unit box turned by 45 degrees reaches half its diagonal towards the ray, about 0.707, so
    // the hit is at about 5.293.
    EXPECT_NEAR(hit.distance, 6 - std::sqrt(0.5f), 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name(), "ignored");
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, 1 << 5));
}

// Records the pointer events it receives as "<object>.<Kind>".
std::vector<std::string> g_pointer;

// Takes all three pointer events and writes them to the shared record, where a test can compare
// their order with one list. The object's name in each entry is that of the handler's own object,
// not of the collider that was hit.
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
    ENGINE_COMPONENT("TestPointerLog")
public:
    void OnPointerDown(const PointerEventData& data) override { Record("Down", data); }
    void OnPointerUp(const PointerEventData& data) override { Record("Up", data); }
    void OnPointerClick(const PointerEventData& data) override { Record("Click", data); }

    // Where the latest event met the world, overwritten by each event of any kind.
    glm::vec3 lastWorldPosition{0};

private:
    void Record(const char* kind, const PointerEventData& data) {
        lastWorldPosition = data.worldPosition;
        g_pointer.push_back(gameObject()->name() + "." + kind);
    }
};
ENGINE_REGISTER_COMPONENT(PointerLog);

class PointerTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // The record is global and outlives a test, so entries from an earlier one would otherwise
        // show up in this one.
        g_pointer.clear();
        GameObject* eye = GameObject::Create("Main Camera");
        // The tag is what makes this the main camera, through which screen points become rays into
        // the world. It stands 10 in front of the button, which sits at the origin.
        eye->set_tag("MainCamera");
        eye->transform()->set_position({0, 0, -10});
        eye->AddComponent<Camera>();
        GameObject* button = GameObject::Create("Button");
        // A trigger collider is enough to receive the pointer.
        button->AddComponent<BoxCollider>()->set_isTrigger(true);
        log = button->AddComponent<PointerLog>();
    }

    // The middle of the screen looks straight along the camera's axis and so meets the button. The
    // point (10, 10) that some tests use lies near a corner and misses it.
    static glm::vec2 Centre() { return {Screen::width() / 2.0f, Screen::height() / 2.0f}; }
    PointerLog*      log = nullptr;
};

TEST_F(PointerTest, PressAndReleaseOnAColliderClickIt) {
    EXPECT_TRUE(Physics::SendPointerDown(Centre()));
    EXPECT_THAT(g_pointer, ElementsAre("Button.Down"));
    // The event carries the point that was hit, the front face of the unit box at z = -0.5.
    EXPECT_NEAR(log->lastWorldPosition.z, -0.5f, 1e-4f);
    EXPECT_TRUE(Physics::SendPointerUp(Centre()));
    EXPECT_THAT(g_pointer, ElementsAre("Button.Down", "Button.Up", "Button.Click"));
}

TEST_F(PointerTest, ReleasingOffTheColliderGivesUpWithoutClick) {
    Physics::SendPointerDown(Centre());
    // The release misses the button but still goes to the handler that took the press, so the call
    // returns true. A click needs the release on the same object as well.
    EXPECT_TRUE(Physics::SendPointerUp({10, 10}));
    EXPECT_THAT(g_pointer, ElementsAre("Button.Down", "Button.Up"));
    // A release without a press reaches nobody.
    EXPECT_FALSE(Physics::SendPointerUp(Centre()));
}

TEST_F(PointerTest, PressesMissingEverythingOrReachingNoHandlerAreNotTaken) {
    EXPECT_FALSE(Physics::SendPointerDown({10, 10}));
    // The collider is still there to be hit, but its only handler is disabled, so the press counts
    // as not taken.
    log->set_enabled(false);
    EXPECT_FALSE(Physics::SendPointerDown(Centre()));
    EXPECT_THAT(g_pointer, IsEmpty());
}

TEST_F(PointerTest, AChildsColliderReachesTheHandlerOnItsParent) {
    GameObject* button = log->gameObject();
    // With the parent's own collider off, only the child's sphere can be hit. The child has no
    // handler, so the event passes up to the parent, and the record therefore names Button.
    button->GetComponent<BoxCollider>()->set_enabled(false);
    GameObject* face = GameObject::Create("Face", button->transform());
    face->AddComponent<SphereCollider>();
    Physics::SendPointerDown(Centre());
    Physics::SendPointerUp(Centre());
    EXPECT_THAT(g_pointer, ElementsAre("Button.Down", "Button.Up", "Button.Click"));
}

TEST_F(PointerTest, NoMainCameraMeansNoWorldPointer) {
    // Without the tag there is no main camera and so no ray to cast, and the press is refused
    // although the button is still in place.
    Camera::main()->gameObject()->set_tag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(Physics::SendPointerDown(Centre()));
}

}  // namespace
