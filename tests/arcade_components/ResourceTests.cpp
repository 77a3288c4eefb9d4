/*
 * Checks the bubble that lists resource amounts over a device, and the resource items lying on the
 * ground. SetUp writes sprites and a resource registry for "coin" and "wood", and MakeBubble
 * instantiates a bubble from prefab text. Tests pass maps of id and text to SetResources and
 * inspect the lines, icons, progress bar and visibility; what happens per frame or through
 * triggers is seen only after Steps. The ground item tests cover configuration, scaling and the
 * end of running animations on destruction.
 */
#include "arcade_components/resources/GroundResource.h"
#include "arcade_components/resources/ResourceBubble.h"
#include "arcade_components/resources/ResourceBubbleItem.h"
#include "ledger/core/Constants.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"
#include "platform/tween/Tweens.h"
#include "tests/arcade_components/FrameworkFixture.h"

#include <gtest/gtest.h>

namespace {

using TembuPavro::Arcade::AbstractResourceBubble;
using TembuPavro::Arcade::GroundResource;
using TembuPavro::Arcade::ResourceBubble;
using TembuPavro::Arcade::ResourceBubbleItem;

class ResourceBubbleTest : public FrameworkTests::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        WriteContent("resources/Icons/Coin.json",
                     R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 64]}})");
        WriteContent("resources/Icons/Wood.json",
                     R"({"type": "Sprite", "fields": {"rect": [0, 0, 64, 64]}})");
        // The registry maps a resource id to its icon path. An id that is not listed here, such as
        // "stone", takes the bubble's error path.
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "coin", "Icon": "Icons/Coin"}, {"Id": "wood", "Icon": "Icons/Wood"}]}})");
    }

    // A bubble as a device's template holds it: a canvas with the lines' parent, a progress bar and
    // an inactive line template.
    ResourceBubble* MakeBubble(bool nearby, Engine::Transform* parent = nullptr) {
        // References are resolved by object name or path within the prefab, so the names of the
        // children must match the texts in the fields. The nearby flag is spliced in as a bare
        // JSON literal.
        const auto prefab =
            Engine::Prefab::FromText("Bubble", std::string(R"({"name": "Bubble", "components": [
              {"type": "Canvas", "fields": {"renderMode": 2}},
              {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3]}},
              {"type": "ResourceBubble", "fields": {
                "_bubbleResourceItemTemplate": {"ref": "Line", "component": "ResourceBubbleItem"},
                "_contents": {"ref": "Contents", "component": "Transform"},
                "_progressBar": {"ref": "Bar", "component": "Image"},
                "_canvas": {"ref": "", "component": "Canvas"},
                "_nearbyPlayerActivated": )") + (nearby ? "true" : "false") +
                                                   R"(}}],
            "children": [
              {"name": "Contents"}, {"name": "Bar", "components": [{"type": "Image"}]},
              {"name": "Line", "active": false, "components": [{"type": "ResourceBubbleItem", "fields": {
                  "_icon": {"ref": "Line/Icon", "component": "Image"},
                  "_count": {"ref": "Line/Count", "component": "TextLabel"}}}],
               "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                            {"name": "Count", "components": [{"type": "TextLabel"}]}]}]})");
        return Engine::Instantiate(*prefab, parent)->GetComponent<ResourceBubble>();
    }

    static AbstractResourceBubble::ResourceLines
    Lines(std::initializer_list<std::pair<std::string, std::string>> items) {
        AbstractResourceBubble::ResourceLines lines;
        for (const auto& [id, text] : items) {
            lines.Add(id, text);
        }
        return lines;
    }
    static std::string TextOf(const ResourceBubble* bubble, const std::string& id) {
        const Engine::Ref<ResourceBubbleItem>* const line = bubble->Lines().Find(id);
        return line != nullptr && line->Get() != nullptr ? line->Get()->Count()->text() : "<none>";
    }
};

TEST_F(ResourceBubbleTest, LinesFollowTheMapAndAnEmptyMapHidesTheBubble) {
    ResourceBubble* const bubble = MakeBubble(false);
    bubble->SetResources(Lines({{"coin", "3/10"}, {"wood", "1/4"}}), 0.4f);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    ASSERT_EQ(bubble->Lines().Count(), 2);
    // The pointer is kept so that the second update can prove that the same line object was reused
    // and not merely replaced by one with equal text.
    ResourceBubbleItem* const coinLine = bubble->Lines().Find("coin")->Get();
    EXPECT_EQ(coinLine->transform()->parent()->gameObject()->name(), "Contents");
    // The template itself is inactive, so a line made from it has to be activated to be seen.
    EXPECT_TRUE(coinLine->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(bubble, "coin"), "3/10");
    EXPECT_NE(coinLine->Icon()->sprite(), nullptr);
    EXPECT_EQ(bubble->transform()->Find("Bar")->gameObject()->GetComponent<Engine::Image>()->fillAmount(),
              0.4f);

    // A line that stays is updated in place; one that goes is destroyed.
    const Engine::Ref<ResourceBubbleItem> woodLine = *bubble->Lines().Find("wood");
    bubble->SetResources(Lines({{"coin", "7/10"}}), 0.7f);
    EXPECT_EQ(bubble->Lines().Find("coin")->Get(), coinLine);
    EXPECT_EQ(TextOf(bubble, "coin"), "7/10");
    EXPECT_EQ(bubble->Lines().Find("wood"), nullptr);
    // The entry leaves the map at once, but the line object is only checked as gone after a step,
    // when pending destruction has been carried out.
    Steps(1);
    EXPECT_EQ(woodLine.Get(), nullptr);

    bubble->SetResources(Lines({}), 0);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    // Hiding is not final: the next map with a line in it activates the bubble again.
    bubble->SetResources(Lines({{"wood", "2"}}), 0);
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
}

TEST_F(ResourceBubbleTest, AnUnknownResourceGetsABlankLineAndAnError) {
    ResourceBubble* const bubble = MakeBubble(false);
    Engine::LogCapture    log;
    bubble->SetResources(Lines({{"stone", "5"}}), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "BubbleResource(): Resource with id stone not found in ResourcesData"));
    // The line is still made for an unknown id, so the count follows the map; only its text and
    // icon stay empty.
    ASSERT_EQ(bubble->Lines().Count(), 1);
    EXPECT_EQ(TextOf(bubble, "stone"), "");
    EXPECT_EQ(bubble->Lines().Find("stone")->Get()->Icon()->sprite(), nullptr);
}

TEST_F(ResourceBubbleTest, AMirroredParentIsUndoneOnTheFirstFrame) {
    Engine::GameObject* const parent = Engine::GameObject::Create("Mirrored");
    parent->transform()->set_localScale({-1, 1, 1});
    ResourceBubble* const bubble = MakeBubble(false, parent->transform());
    // The parent's scale of -1 times the bubble's own 1 gives a negative world scale, which would
    // show text mirrored.
    EXPECT_LT(bubble->transform()->lossyScale().x, 0);
    // The correction happens in the first frame and not at instantiation, hence the negative value
    // before this step and the positive one after it.
    Steps(1);
    EXPECT_GT(bubble->transform()->lossyScale().x, 0);
    EXPECT_GT(bubble->transform()->lossyScale().y, 0);
}

TEST_F(ResourceBubbleTest, NearbyModeShowsTheCanvasOnlyWithLinesWhileThePlayerIsNear) {
    ResourceBubble* const     bubble = MakeBubble(true);
    Engine::Canvas* const     canvas = bubble->GetComponent<Engine::Canvas>();
    Engine::GameObject* const player = Engine::GameObject::Create("Player");
    // The bubble recognises the player by this tag. The body is kinematic so that it stays exactly
    // where the test puts it.
    player->set_tag("Player");
    // The trigger box is 3 wide and centred on the bubble, so it reaches 1.5 to each side: a
    // player at x = 20 is outside and one at the origin is inside.
    player->transform()->set_position({20, 0, 0});
    player->AddComponent<Engine::Rigidbody>()->set_isKinematic(true);
    player->AddComponent<Engine::BoxCollider>();
    Steps(1);
    EXPECT_FALSE(canvas->enabled());

    // An empty map deactivates the bubble, and an inactive one would pass the check below for the
    // wrong reason. Activating it again shows that the canvas stays off because there are no
    // lines.
    bubble->SetResources(Lines({}), 0);
    bubble->gameObject()->SetActive(true);  // the owner keeps it in the scene
    player->transform()->set_position({0, 0, 0});
    Steps(2);
    EXPECT_FALSE(canvas->enabled());

    // The player leaves before the line is added, so that coming back is a fresh entry into the
    // trigger with a line present.
    player->transform()->set_position({20, 0, 0});
    Steps(2);
    bubble->SetResources(Lines({{"coin", "1"}}), 0);
    ASSERT_TRUE(bubble->gameObject()->activeInHierarchy());
    player->transform()->set_position({0, 0, 0});
    Steps(2);
    EXPECT_TRUE(canvas->enabled()) << bubble->Lines().Count();
    player->transform()->set_position({20, 0, 0});
    Steps(2);
    EXPECT_FALSE(canvas->enabled());
}

class GroundResourceTest : public FrameworkTests::FrameworkFixture {};

TEST_F(GroundResourceTest, ConfigurePutsTheItemOnTheGroundLayerAndTheScaleAppliesOnce) {
    // The prefab's scale of 2 times the factor 0.5 gives 1, a result that tells one application
    // apart from none or several.
    const auto prefab =
        Engine::Prefab::FromText("Coin", R"({"name": "Coin", "transform": {"scale": [2, 2, 2]},
        "components": [{"type": "GroundResource", "fields": {"_scaleFactor": 0.5}}]})");
    GroundResource* const item = Engine::Instantiate(*prefab)->GetComponent<GroundResource>();
    item->Configure("coin", 25, false, 3);
    EXPECT_EQ(item->ResourceId, "coin");
    EXPECT_EQ(item->ResourceAmount, 25);
    EXPECT_FALSE(item->IsCollectable);
    EXPECT_EQ(item->CollectionPriority, 3);
    EXPECT_EQ(item->gameObject()->layer(), TembuPavro::Constants::GROUND_RESOURCE_LAYER);
    // Several steps are run on purpose: a factor applied in every frame would give 2, 1, 0.5, 0.25
    // and miss the expected 1.
    Steps(3);
    EXPECT_EQ(item->transform()->localScale(), glm::vec3(1));

    // Destroyed mid-flight, it takes its animations with it.
    Tweening::DOMove(item->transform(), glm::vec3(10, 0, 0), 2.0f);
    // This makes sure the animation really runs; otherwise the count of zero after the destruction
    // would prove nothing.
    EXPECT_TRUE(Tweening::Tweens::IsTweening(item->transform()));
    Engine::DestroyImmediate(item->gameObject());
    // The count covers every playing tween and not just those of this item, so it also relies on
    // no other animation running in the test.
    EXPECT_EQ(Tweening::Tweens::TotalPlayingTweens(), 0);
}

}  // namespace
