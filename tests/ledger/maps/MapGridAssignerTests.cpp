/*
 * Checks how two assigners carry a placed object's metadata over to the components below its
 * wrapper: an entity takes its id, type and initial level, and a payment label the id of the
 * entity it is aimed at. Some tests call the assigners directly on hand-made wrappers, whose scene
 * values show whether a component was touched. Others reach the same methods by name, through
 * scene bindings that MapGrid calls during Build(). The label assigner also works on the manager's
 * ObjectsToInitialize list: PreMapGeneration() takes labels off it before a build, and
 * SetupGroundPaymentLabelData() puts new ones on.
 */
#include "tests/ledger/LedgerFixture.h"

#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/assigners/MapGridGroundPaymentLabelsDataAssigner.h"
#include "ledger/maps/assigners/MapGridPavroEntityDataAssigner.h"
#include "ledger/maps/mapgrid/MapGrid.h"
#include "ledger/maps/mapgrid/MapGridObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/kit/core/SystemsContainer.h"
#include "tests/support/ContainerCoordinator.h"
#include "tests/support/EngineFixture.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using TembuPavro::Arcade::StandaloneEntityUpgradeLabel;
using TembuPavro::Core::PavroEntity;
using TembuPavro::Core::PavroManager;
using TembuPavro::MapTool::MapGrid;
using TembuPavro::MapTool::MapGridObject;
using TembuPavro::Utils::MapGridGroundPaymentLabelsDataAssigner;
using TembuPavro::Utils::MapGridPavroEntityDataAssigner;

// Makes an object without a grid or an asset, so its metadata is exactly the pairs passed in. The
// defaults and asset entries that a real build merges are absent.
MapGridObject ObjectWith(std::vector<std::pair<std::string, std::string>> metadata) {
    MapGridObject object;
    object.ObjectId = "machine";
    for (auto& [key, value] : metadata) {
        object.Metadata.Add(key, value);
    }
    return object;
}

class MapGridAssignerTest : public TestSupport::EngineFixture {
protected:
    // The base fixture has to be set up first, because the next statement already creates a
    // GameObject.
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _assigner = GameObject::Create("Assigners")->AddComponent<MapGridPavroEntityDataAssigner>();
    }

    // A wrapper as the builder makes it, with a template carrying a scene entity set up in the scene.
    PavroEntity* EntityBelow(GameObject* wrapper) {
        // The entity goes on a child, not on the wrapper, so an assigner has to search below the
        // wrapper to find it.
        GameObject* cabinet = GameObject::Create("Cabinet", wrapper->transform());
        auto*       entity = cabinet->AddComponent<PavroEntity>();
        entity->SetEntityId("scene_id");
        entity->SetEntityType("scene_type");
        // 7 differs from 0, the level that a missing or unreadable initial_level gives. A test can
        // so tell an entity that was passed over from one whose level was reset.
        entity->SetInitialLevel(7);
        return entity;
    }

    MapGridPavroEntityDataAssigner* _assigner = nullptr;
    Engine::LogCapture              _log;
};

TEST_F(MapGridAssignerTest, TheEntityTakesItsIdTypeAndInitialLevelFromTheMetadata) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> metadata;
        std::string                                      id;
        std::string                                      type;
        // The text has to be a whole number that fits 32 bits: "two", "", "2.5" and "3000000000"
        // (above 2147483647) give 0. Surrounding blanks and a sign are accepted, so " +4 " gives 4
        // and "-1" stays -1.
        int32_t                                          level;
    };
    // A non-empty entity_id is the condition for any change: without it the entity keeps scene_id,
    // scene_type and 7, whatever other keys are present. The type comes from inventory_item_id and
    // not from entity_type, so i1 is taken over t1, and t1 alone leaves scene_type. Once the id is
    // taken the level is written as well, so a missing initial_level turns 7 into 0.
    const std::vector<Case> cases = {
        {{{"entity_id", "m1"}, {"initial_level", "2"}}, "m1", "scene_type", 2},
        {{{"entity_id", "m1"}}, "m1", "scene_type", 0},
        {{{"entity_id", "m1"}, {"initial_level", "two"}}, "m1", "scene_type", 0},
        {{{"entity_id", "m1"}, {"initial_level", ""}}, "m1", "scene_type", 0},
        {{{"entity_id", "m1"}, {"initial_level", "2.5"}}, "m1", "scene_type", 0},
        {{{"entity_id", "m1"}, {"initial_level", "3000000000"}}, "m1", "scene_type", 0},
        {{{"entity_id", "m1"}, {"initial_level", " +4 "}}, "m1", "scene_type", 4},
        {{{"entity_id", "m1"}, {"initial_level", "-1"}}, "m1", "scene_type", -1},
        {{{"entity_id", "m1"}, {"inventory_item_id", "i1"}, {"entity_type", "t1"}}, "m1", "i1", 0},
        {{{"entity_id", "m1"}, {"entity_type", "t1"}}, "m1", "scene_type", 0},
        {{{"entity_id", ""}, {"initial_level", "2"}}, "scene_id", "scene_type", 7},
        {{{"initial_level", "2"}, {"inventory_item_id", "i1"}}, "scene_id", "scene_type", 7},
    };
    for (const Case& c : cases) {
        // A new wrapper for each row starts from the scene values again, so a result cannot be
        // left over from the row before.
        GameObject*   wrapper = GameObject::Create("machine");
        PavroEntity*  entity = EntityBelow(wrapper);
        MapGridObject object = ObjectWith(c.metadata);
        SCOPED_TRACE(c.id + " " + c.type + " " + std::to_string(c.level));
        _assigner->SetupMapGridObjectPavroEntity(object, wrapper);
        EXPECT_EQ(entity->EntityId(), c.id);
        EXPECT_EQ(entity->EntityType(), c.type);
        EXPECT_EQ(entity->InitialLevel(), c.level);
    }
}

TEST_F(MapGridAssignerTest, TheFirstEntityIsOnTheWrapperOrAnActiveObjectBelowIt) {
    MapGridObject object = ObjectWith({{"entity_id", "m1"}});

    // Depth first: the first child's subtree comes before the second child.
    GameObject*  wrapper = GameObject::Create("machine");
    GameObject*  hidden = GameObject::Create("Hidden", wrapper->transform());
    PavroEntity* skipped = EntityBelow(hidden);
    // Just Hidden is switched off; the Cabinet below it is still active in itself. Its entity is
    // passed over all the same, so an inactive object hides its whole subtree from the search.
    hidden->SetActive(false);
    GameObject*  body = GameObject::Create("Body", wrapper->transform());
    // This entity lies two levels below the wrapper and the next one a single level. A search
    // level by level would pick the next one. Body also has to be created before the second
    // Cabinet, since the order of the children decides which subtree is searched first.
    PavroEntity* deep = EntityBelow(body);
    PavroEntity* later = EntityBelow(wrapper);
    _assigner->SetupMapGridObjectPavroEntity(object, wrapper);
    EXPECT_EQ(skipped->EntityId(), "scene_id");
    EXPECT_EQ(deep->EntityId(), "m1");
    EXPECT_EQ(later->EntityId(), "scene_id");

    // The wrapper's own entity comes first, even while the wrapper is switched off.
    GameObject*  own = GameObject::Create("machine");
    PavroEntity* child = EntityBelow(own);
    // Added after the child's entity, so the result shows that the place in the hierarchy decides
    // and not the order of creation.
    auto*        first = own->AddComponent<PavroEntity>();
    own->SetActive(false);
    _assigner->SetupMapGridObjectPavroEntity(object, own);
    EXPECT_EQ(first->EntityId(), "m1");
    EXPECT_EQ(child->EntityId(), "scene_id");

    // No entity at all: nothing to set.
    GameObject* bare = GameObject::Create("crate");
    GameObject::Create("Crate", bare->transform());
    EXPECT_NO_THROW(_assigner->SetupMapGridObjectPavroEntity(object, bare));
}

// Follows the whole path from content to component: the scene names the bindings as strings,
// loading turns JsonDataAsset into the document's text, and Build() raises the events that call
// the bound methods.
TEST_F(MapGridAssignerTest, SceneBoundAssignersSetUpTheEntitiesTheGridBuilds) {
    WriteContent("prefabs/Cabinet.json", R"({"name": "Cabinet", "components": [{"type": "PavroEntity"}]})");
    WriteContent("resources/maps/Objects.json",
                 R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Objects",
        "Objects": [{"Id": "machine", "Template": "Cabinet", "MetaData": [{"Key": "initial_level", "Value": "1"}]}]}})");
    // An object's own metadata wins over its asset's, and the document's defaults fill in what is
    // absent. The first machine has level 3 from its own entry despite the asset's 1, the second
    // falls back to that 1, and the type arcade comes from the default inventory_item_id.
    WriteContent("resources/maps/Grid.json", R"({"width": 2, "depth": 2, "tile_width": 1, "tile_depth": 1,
        "object_grid_division": 5, "default_objects_metadata": {"inventory_item_id": "arcade"},
        "object_set_names": ["maps/Objects"], "layers": [{"id": "1", "is_visible": true, "objects": [
            {"object_id": "machine", "metadata": {"entity_id": "machine_01", "initial_level": "3"}},
            {"object_id": "machine", "metadata": {"entity_id": "machine_02", "parent": "machine_01"}},
            {"object_id": "machine"}]}]})");
    // The receivers sit on a different object from the grid, so a binding finds its target by
    // object name and component type. Both object bindings run for every machine; the label
    // assigner finds no label below them and changes nothing.
    WriteContent("scenes/map.json", R"({"objects": [
      {"name": "Assigners", "components": [{"type": "MapGridPavroEntityDataAssigner"},
                                           {"type": "MapGridGroundPaymentLabelsDataAssigner"}]},
      {"name": "Map", "components": [{"type": "MapGrid", "fields": {"JsonDataAsset": "maps/Grid",
        "PreMapGenerationModifiers": {"persistentCalls": [{"target": {"ref": "Assigners",
            "component": "MapGridGroundPaymentLabelsDataAssigner"}, "method": "PreMapGeneration"}]},
        "MapObjectModifiers": {"persistentCalls": [
          {"target": {"ref": "Assigners", "component": "MapGridPavroEntityDataAssigner"},
           "method": "SetupMapGridObjectPavroEntity"},
          {"target": {"ref": "Assigners", "component": "MapGridGroundPaymentLabelsDataAssigner"},
           "method": "SetupGroundPaymentLabelData"}]}}}]}
    ]})");
    Engine::SceneManager::LoadSceneNow("map");
    auto* grid = Engine::FindObjectOfType<MapGrid>();
    ASSERT_NE(grid, nullptr);
    // The order matters: LoadMapGridData() fills Data from the text, LoadAssets() resolves the
    // names in it, and Build() places the result. The assertions stop the test when a step fails,
    // since the next one would work on incomplete data.
    ASSERT_TRUE(grid->LoadMapGridData(grid->JsonDataAsset.text));
    ASSERT_TRUE(grid->Data.LoadAssets());
    grid->Build();

    const std::vector<PavroEntity*> entities = grid->gameObject()->GetComponentsInChildren<PavroEntity>();
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0]->EntityId(), "machine_01");
    EXPECT_EQ(entities[0]->EntityType(), "arcade");
    EXPECT_EQ(entities[0]->InitialLevel(), 3);
    EXPECT_EQ(entities[1]->EntityId(), "machine_02");
    EXPECT_EQ(entities[1]->InitialLevel(), 1);  // from the asset's metadata
    EXPECT_EQ(entities[2]->EntityId(), "");     // no entity id: left as the template has it
    // Stays 0 although the asset's metadata says 1, because without an entity id the level is not
    // applied either.
    EXPECT_EQ(entities[2]->InitialLevel(), 0);
    // Both assigners took every call they are bound to.
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
}

// The result of OnMapModifier() says whether the receiver has that method for that event, not
// whether anything was changed. A refused name must leave the object as it was, which the entity's
// id shows.
TEST_F(MapGridAssignerTest, AssignersRefuseMethodsTheyDoNotHave) {
    auto* labels = GameObject::Create("Labels")->AddComponent<MapGridGroundPaymentLabelsDataAssigner>();
    MapGridObject object = ObjectWith({{"entity_id", "m1"}, {"parent", "m0"}});
    GameObject*   wrapper = GameObject::Create("machine");
    PavroEntity*  entity = EntityBelow(wrapper);

    EXPECT_FALSE(_assigner->OnMapModifier("SetupGroundPaymentLabelData", object, wrapper));
    EXPECT_EQ(entity->EntityId(), "scene_id");
    EXPECT_TRUE(_assigner->OnMapModifier("SetupMapGridObjectPavroEntity", object, wrapper));
    EXPECT_EQ(entity->EntityId(), "m1");

    EXPECT_FALSE(labels->OnMapModifier("SetupMapGridObjectPavroEntity", object, wrapper));
    // Names are matched per event: SetupGroundPaymentLabelData belongs to the object event and is
    // refused for the map event. PreMapGeneration is accepted even with a null grid, since its
    // work concerns the manager's list.
    EXPECT_FALSE(labels->OnMapModifier("SetupGroundPaymentLabelData", static_cast<MapGrid*>(nullptr)));
    EXPECT_TRUE(labels->OnMapModifier("PreMapGeneration", static_cast<MapGrid*>(nullptr)));
    // True although the wrapper carries no label and the scene has no manager: having nothing to
    // set is not a refusal.
    EXPECT_TRUE(labels->OnMapModifier("SetupGroundPaymentLabelData", object, wrapper));
}

// A pad object as a map template carries it: the label on a child, aimed in the scene at "scene_id".
StandaloneEntityUpgradeLabel* LabelBelow(GameObject* wrapper) {
    GameObject* pad = GameObject::Create("Pad", wrapper->transform());
    auto*       label = pad->AddComponent<StandaloneEntityUpgradeLabel>();
    label->TargetEntityId = "scene_id";
    return label;
}

TEST_F(MapGridAssignerTest, ALabelWithAParentIsAimedAtItAndListedWithTheManager) {
    auto* labels = GameObject::Create("Labels")->AddComponent<MapGridGroundPaymentLabelsDataAssigner>();
    struct Case {
        std::vector<std::pair<std::string, std::string>> metadata;
        std::string                                      target;
        bool                                             listed;
    };
    // Aiming and listing go together: a non-empty parent does both, and anything else does
    // neither, so a label without a parent keeps its scene target and stays off the manager's
    // list.
    const std::vector<Case> cases = {
        {{{"parent", "m1"}}, "m1", true},
        {{{"parent", ""}}, "scene_id", false},
        {{{"target_entity_id", "m1"}}, "scene_id", false},  // the layered map's key
        {{}, "scene_id", false},
    };
    // Without a manager in the scene nothing is set.
    GameObject*                   alone = GameObject::Create("pad");
    StandaloneEntityUpgradeLabel* unmanaged = LabelBelow(alone);
    MapGridObject                 withParent = ObjectWith({{"parent", "m1"}});
    labels->SetupGroundPaymentLabelData(withParent, alone);
    EXPECT_EQ(unmanaged->TargetEntityId, "scene_id");

    // Found on every call: a manager that appears later is used.
    auto* manager = GameObject::Create("Manager")->AddComponent<PavroManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The manager is shared by the rows, so its list is emptied to make the count below belong
        // to this row alone.
        manager->ObjectsToInitialize.clear();
        GameObject*                   wrapper = GameObject::Create("pad");
        StandaloneEntityUpgradeLabel* label = LabelBelow(wrapper);
        MapGridObject                 object = ObjectWith(c.metadata);
        labels->SetupGroundPaymentLabelData(object, wrapper);
        EXPECT_EQ(label->TargetEntityId, c.target);
        // Has to be an assertion that ends the test, because the check below reads element 0.
        ASSERT_EQ(manager->ObjectsToInitialize.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), label);
        }
    }

    // The first label depth first, and none at all.
    GameObject*                   wrapper = GameObject::Create("pad");
    GameObject*                   hidden = GameObject::Create("Hidden", wrapper->transform());
    StandaloneEntityUpgradeLabel* skipped = LabelBelow(hidden);
    hidden->SetActive(false);
    StandaloneEntityUpgradeLabel* first = LabelBelow(wrapper);
    // A sibling of the first label, also active. It keeps its scene target, so one call aims at
    // most one label per wrapper.
    StandaloneEntityUpgradeLabel* second = LabelBelow(wrapper);
    manager->ObjectsToInitialize.clear();
    labels->SetupGroundPaymentLabelData(withParent, wrapper);
    EXPECT_EQ(skipped->TargetEntityId, "scene_id");
    EXPECT_EQ(first->TargetEntityId, "m1");
    EXPECT_EQ(second->TargetEntityId, "scene_id");
    // The list is not cleared before this call. The count of 1 is the entry made for the first
    // label, and a wrapper without a label adds none.
    labels->SetupGroundPaymentLabelData(withParent, GameObject::Create("crate"));
    EXPECT_EQ(manager->ObjectsToInitialize.size(), 1u);
}

TEST_F(MapGridAssignerTest, BeforeABuildTheLabelsLeaveTheManagersListAndTheRestStaysInOrder) {
    auto* labels = GameObject::Create("Labels")->AddComponent<MapGridGroundPaymentLabelsDataAssigner>();
    EXPECT_NO_THROW(labels->PreMapGeneration()) << "no manager: nothing to do";

    auto*         manager = GameObject::Create("Manager")->AddComponent<PavroManager>();
    auto*         before = GameObject::Create("Before")->AddComponent<PavroEntity>();
    auto*         after = GameObject::Create("After")->AddComponent<PavroEntity>();
    GameObject*   wrapper = GameObject::Create("pad");
    MapGridObject object = ObjectWith({{"parent", "m1"}});
    manager->ObjectsToInitialize.emplace_back(before);
    labels->SetupGroundPaymentLabelData(object, wrapper);  // no label yet: not listed
    manager->ObjectsToInitialize.emplace_back(LabelBelow(wrapper));
    manager->ObjectsToInitialize.emplace_back(after);
    // A label of a build whose objects are gone.
    GameObject* gone = GameObject::Create("gone");
    manager->ObjectsToInitialize.emplace_back(LabelBelow(gone));
    Engine::DestroyImmediate(gone);

    // Four entries are on the list now: before, a live label, after, and a label destroyed with
    // its object. Both labels have to go, the destroyed one too, although there is no component
    // left behind its entry. The two entities keep their relative order.
    labels->PreMapGeneration();
    ASSERT_EQ(manager->ObjectsToInitialize.size(), 2u);
    EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), before);
    EXPECT_EQ(manager->ObjectsToInitialize[1].Get(), after);
}

// The grid map of a scene whose entity manager prepares it over the ledger: the label the grid
// places is aimed at its entity and initialised by the manager with the entity's price.
class MapGridLabelBuildTest : public LedgerTests::LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The base SetUp() has to run before this, as the container is filled with the backend,
        // progressions and ledger that the fixture holds.
        auto container = std::make_shared<MetaKit::SystemsContainer>("tests", nullptr, _logger);
        container->Add(_backend);
        container->Add(_progressions);
        container->Add(_ledger);
        // Handed over through a static, so it has to be set before the coordinator component is
        // created in the next statement.
        TestSupport::ContainerCoordinator::NextContainer = container;
        GameObject::Create("Coordinator")->AddComponent<TestSupport::ContainerCoordinator>();
    }

    void TearDown() override {
        StepFrames(10);  // lets the map manager's saves reach the backend
        TestSupport::RestartProcess();
        // The static outlives the test and would otherwise keep this container and its systems
        // alive into the next one.
        TestSupport::ContainerCoordinator::NextContainer = nullptr;
        LedgerFixture::TearDown();
    }
};

TEST_F(MapGridLabelBuildTest, TheManagerInitialisesTheLabelTheGridPlacedForItsParent) {
    WriteContent("prefabs/Cabinet.json", R"({"name": "Cabinet", "components": [{"type": "PavroEntity"}]})");
    WriteContent("prefabs/Pad.json", R"({"name": "Pad", "children": [{"name": "Label",
        "components": [{"type": "StandaloneEntityUpgradeLabel", "fields": {"_type": 1}}]}]})");
    WriteContent("resources/maps/Objects.json",
                 R"({"type": "MapGridObjectSet", "fields": {"Name": "maps/Objects",
        "Objects": [{"Id": "machine", "Template": "Cabinet"}, {"Id": "pad", "Template": "Pad"}]}})");
    // Two pads are placed from the same template and differ in their metadata alone: one names pc
    // as its parent, the other has none. Whatever differs between their labels afterwards
    // therefore comes from the assigner.
    WriteContent("resources/maps/Grid.json", R"({"width": 2, "depth": 2, "tile_width": 1, "tile_depth": 1,
        "object_grid_division": 5, "object_set_names": ["maps/Objects"], "layers": [{"id": "base",
        "is_visible": true, "objects": [
            {"object_id": "machine", "metadata": {"entity_id": "pc", "inventory_item_id": "machine",
                                                   "initial_level": "1"}},
            {"object_id": "pad", "metadata": {"parent": "pc"}},
            {"object_id": "pad"}]}]})");
    // The references form a chain: PavroManager points to the map manager, which points to the
    // grid, whose events point to the assigners. The grid, map manager and assigners share the
    // object Map, which is listed after the manager that refers to it.
    WriteContent("scenes/map.json", R"({"objects": [
      {"name": "PavroManager", "components": [{"type": "PavroManager", "fields": {
        "_findPavroEntitiesAtRuntime": true, "_mapManager": {"ref": "Map", "component": "PavroMapGridMapManager"}}}]},
      {"name": "Map", "components": [{"type": "MapGrid", "fields": {"JsonDataAsset": "maps/Grid",
        "PreMapGenerationModifiers": {"persistentCalls": [{"target": {"ref": "Map",
            "component": "MapGridGroundPaymentLabelsDataAssigner"}, "method": "PreMapGeneration"}]},
        "MapObjectModifiers": {"persistentCalls": [
          {"target": {"ref": "Map", "component": "MapGridPavroEntityDataAssigner"},
           "method": "SetupMapGridObjectPavroEntity"},
          {"target": {"ref": "Map", "component": "MapGridGroundPaymentLabelsDataAssigner"},
           "method": "SetupGroundPaymentLabelData"}]}}},
        {"type": "MapGridPavroEntityDataAssigner"}, {"type": "MapGridGroundPaymentLabelsDataAssigner"},
        {"type": "PavroMapGridMapManager", "fields": {"_mapId": "map", "_initialMapLayers": "base",
          "_mapGrid": {"ref": "Map", "component": "MapGrid"}}}]}
    ]})");
    Engine::SceneManager::LoadSceneNow("map");
    auto* manager = Engine::FindObjectOfType<PavroManager>();
    ASSERT_NE(manager, nullptr);

    // The single call that starts everything, where the earlier scene test loads and builds by
    // hand. The label must be aimed and listed during the build, before the manager goes through
    // its list, or it would not be initialised.
    Await(manager->Initialize());
    const std::vector<StandaloneEntityUpgradeLabel*> labels =
        Engine::FindObjectsOfType<StandaloneEntityUpgradeLabel>(true);
    ASSERT_EQ(labels.size(), 2u);
    // The labels are told apart by their target, so the test does not depend on the order in which
    // the search returns them.
    StandaloneEntityUpgradeLabel* aimed = labels[0]->TargetEntityId == "pc" ? labels[0] : labels[1];
    StandaloneEntityUpgradeLabel* other = aimed == labels[0] ? labels[1] : labels[0];
    ASSERT_EQ(manager->ObjectsToInitialize.size(), 1u);
    EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), aimed);
    EXPECT_EQ(Level("pc"), 1);
    EXPECT_TRUE(aimed->IsInitialized());
    // The transaction id ends in the target's entity id, so it also proves that the label was
    // aimed before it was initialised.
    EXPECT_EQ(aimed->TransactionId(), "ground_payment_label.transaction.Upgrade.pc");
    EXPECT_EQ(aimed->RequestedResources().GetValueOrDefault("cash_map01", 0), 20);
    EXPECT_TRUE(aimed->gameObject()->activeSelf());
    // Pad.json gives the label no target, so without a parent it stays empty; not being listed,
    // the label is not initialised either.
    EXPECT_EQ(other->TargetEntityId, "");
    EXPECT_FALSE(other->IsInitialized());
}

}  // namespace
