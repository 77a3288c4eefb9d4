/*
 * Checks two hooks that run when a map is built from its document: one copies an object's metadata
 * onto its ledger entity, the other points the camera at the main player. SetUp writes small
 * prefabs, asset sets and a map document, and binds both hooks to the map without building it. A
 * case then calls Build itself, so it can change content or start capturing the log beforehand,
 * and inspects the objects that were created.
 */
#include "centre/maps/CameraPlayerAssigner.h"
#include "centre/maps/PavroObjectModifier.h"
#include "centre/player/Player.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/maps/MapModifierEvent.h"
#include "ledger/maps/mosvane/Mosvane.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/camera/VirtualCamera.h"
#include "tests/support/EngineFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace CentreTests {
namespace {

using Engine::GameObject;
using TembuPavro::Core::PavroEntity;
using TembuPavro::Mosvane::Mosvane;

// One layer of objects: machines whose metadata names their ledger data, the player and a figure
// that carries a Player component without being the main player.
const char* const kDocument = R"({
  "width": 2, "depth": 2, "tile_width": 4, "tile_depth": 4, "object_grid_division": 4,
  "tile_set_names": ["maps/hooks/Tiles"], "object_set_names": ["maps/hooks/Objects"],
  "layers": [{"id": "base", "easy_id": "ground", "is_enabled": true, "tiles": {},
    "objects": {
      "typed": {"asset_id": "machine", "x": 1, "y": 1,
                "metadata": {"entity_id": "m1", "inventory_id": "i1", "entity_type": "t1", "initial_level": "4"}},
      "stocked": {"asset_id": "machine", "x": 2, "y": 1, "metadata": {"entity_id": "m2", "inventory_id": "i2"}},
      "odd": {"asset_id": "machine", "x": 3, "y": 1, "metadata": {"entity_id": "m3", "initial_level": "two"}},
      "nameless": {"asset_id": "machine", "x": 4, "y": 1, "metadata": {"entity_id": "", "entity_type": "t4"}},
      "player": {"asset_id": "main_player", "x": 5, "y": 5},
      "figure": {"asset_id": "figure", "x": 6, "y": 5}}}]
})";

class MapHookTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        // The entity sits on a child, so the hook has to search below the object's root. Its own
        // values (scene-id, scene-type, 3) differ from those in the document, which shows for each
        // field whether it was copied or left alone.
        WriteContent("prefabs/Machine.json", R"({"name": "Machine", "children": [{"name": "Model",
            "components": [{"type": "PavroEntity", "fields": {"_entityId": "scene-id", "_entityType": "scene-type",
                                                             "_initialLevel": 3}}]}]})");
        // The main player and the figure share this prefab, so nothing but the asset id tells them
        // apart.
        WriteContent("prefabs/Hero.json", R"({"name": "Hero", "children": [{"name": "Body",
            "components": [{"type": "Player"}]}]})");
        WriteContent("resources/maps/hooks/Tiles.json", R"({"type": "MosvaneAssetSet", "fields": {
            "Name": "TileSet", "Assets": []}})");
        // Maps the asset ids used in the document to prefab names; "main_player" and "figure" both
        // lead to Hero.
        WriteContent("resources/maps/hooks/Objects.json", R"({"type": "MosvaneAssetSet", "fields": {
            "Name": "ObjectSet", "Assets": [{"Id": "machine", "Template": "Machine"},
                                            {"Id": "main_player", "Template": "Hero"},
                                            {"Id": "figure", "Template": "Hero"}]}})");
        WriteContent("resources/maps/hooks/Layered.json", kDocument);

        GameObject* const hooks = GameObject::Create("Hooks");
        _modifier = hooks->AddComponent<QuorVella::PavroObjectModifier>();
        _assigner = hooks->AddComponent<QuorVella::CameraPlayerAssigner>();
        _camera = GameObject::Create("Rig")->AddComponent<Engine::VirtualCamera>();
        _assigner->virtualCam = _camera;

        _map = GameObject::Create("Map")->AddComponent<Mosvane>();
        // The document is named by its path below "resources", without the extension.
        _map->JsonDataAsset.name = "maps/hooks/Layered";
        // Bound as the scene binds them.
        _map->MapObjectModifiers.persistentCalls().push_back(
            TembuPavro::MapModifierCall{Engine::Ref<Engine::Component>(_modifier), "ModifyMapObjects"});
        // The hook's method is given as text, which the compiler cannot check against the class; a
        // wrong name would show at run time, which is why a case looks for "no method" in the log.
        _map->MapObjectModifiers.persistentCalls().push_back(
            TembuPavro::MapModifierCall{Engine::Ref<Engine::Component>(_assigner), "AssignPlayer"});
    }

    // Built objects are found under the layer's id and their key in the document, such as
    // "base/typed". The result is null when the object or its entity is missing, so callers check
    // it before use.
    PavroEntity* Entity(const std::string& object) const {
        Engine::Transform* const wrapper = _map->transform()->Find("base/" + object);
        return wrapper != nullptr ? wrapper->gameObject()->GetComponentInChildren<PavroEntity>(true)
                                  : nullptr;
    }

    // Plain pointers to components that belong to their game objects; the fixture does not delete
    // them. SetUp fills them anew for each case.
    QuorVella::PavroObjectModifier*  _modifier = nullptr;
    QuorVella::CameraPlayerAssigner* _assigner = nullptr;
    Engine::VirtualCamera*           _camera = nullptr;
    Mosvane*                         _map = nullptr;
};

TEST_F(MapHookTest, ABuiltMapCopiesEachObjectsLedgerDataOntoItsEntity) {
    // Has to exist before Build, because the warning checked below is logged while the map is
    // being built.
    Engine::LogCapture log;
    _map->Build();

    struct Case {
        const char* object;
        const char* id;
        const char* type;
        int32_t     initialLevel;
    };
    // The type is taken from entity_type, then from inventory_id, and otherwise stays as the
    // prefab has it. "stocked" gives no level and so keeps the prefab's 3.
    const Case cases[] = {
        {"typed", "m1", "t1", 4},                   // the entity type wins over the inventory id
        {"stocked", "m2", "i2", 3},                 // the inventory id stands in for the type
        {"odd", "m3", "scene-type", 3},             // a level that is no whole number is left alone
        {"nameless", "scene-id", "scene-type", 3},  // no id: nothing is copied
    };
    for (const Case& each : cases) {
        PavroEntity* const entity = Entity(each.object);
        // A fatal check, as the lines after it read through the pointer; the object's key in the
        // message tells which row failed.
        ASSERT_NE(entity, nullptr) << each.object;
        EXPECT_EQ(entity->EntityId(), each.id) << each.object;
        EXPECT_EQ(entity->EntityType(), each.type) << each.object;
        EXPECT_EQ(entity->InitialLevel(), each.initialLevel) << each.object;
    }
    // The bad level is reported with the object's key and the offending text, while the same
    // object's id is still copied.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'odd' has an initial_level 'two'"));
    EXPECT_FALSE(log.Contains("no method"));
}

TEST_F(MapHookTest, TheCameraFollowsTheMainPlayerAndNoOtherFigure) {
    _map->Build();

    // The path leads to the placed object; the Player component is on its Body child, and the
    // camera has to follow that child's transform.
    Engine::Transform* const hero = _map->transform()->Find("base/player");
    ASSERT_NE(hero, nullptr);
    QuorVella::Player* const player = hero->gameObject()->GetComponentInChildren<QuorVella::Player>(true);
    ASSERT_NE(player, nullptr);
    // The figure carries a Player too, so a hook that took any Player it met could end up with the
    // wrong one.
    EXPECT_EQ(_assigner->player.Get(), player);
    EXPECT_EQ(_camera->Follow(), player->transform());
}

TEST_F(MapHookTest, AMainPlayerWithoutAPlayerComponentIsNotFollowed) {
    // Replaces the Hero that SetUp wrote. This takes effect because the prefab is not instantiated
    // until Build, so the order of the two lines matters.
    WriteContent("prefabs/Hero.json", R"({"name": "Hero", "children": [{"name": "Body"}]})");
    _map->Build();
    // Both references stay null: the build goes through and the camera is simply left without a
    // target.
    EXPECT_EQ(_assigner->player.Get(), nullptr);
    EXPECT_EQ(_camera->Follow(), nullptr);
}

}  // namespace
}  // namespace CentreTests
