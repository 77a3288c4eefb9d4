/*
 * Checks how the two assigners copy a map object's metadata onto the components under its wrapper.
 * The direct tests build a wrapper by hand, make an object from key and value pairs, pass both to
 * an assigner and look at the components afterwards. The entity assigner needs no preparation,
 * while the label assigner must first run PreMapGeneration to pick up the scene's PavroManager,
 * whose ObjectsToInitialize list it then adds to. The last test drives the same label calls
 * through scene bindings and two real map builds.
 */
#include "arcade_components/labels/StandaloneEntityUpgradeLabel.h"
#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/assigners/MosvaneMapGroundPaymentLabelsDataAssigner.h"
#include "ledger/maps/assigners/MosvanePavroEntityDataAssigner.h"
#include "ledger/maps/mosvane/Mosvane.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using TembuPavro::Arcade::StandaloneEntityUpgradeLabel;
using TembuPavro::Core::PavroEntity;
using TembuPavro::Core::PavroManager;
using TembuPavro::Mosvane::MosvaneObject;
using TembuPavro::Utils::MosvaneMapGroundPaymentLabelsDataAssigner;
using TembuPavro::Utils::MosvanePavroEntityDataAssigner;

// The list is taken by value, so the loop may move the strings out of it without touching the
// caller's case table. The pairs go in one by one in the order given, which lets a case vary the
// order of the keys.
MosvaneObject ObjectWith(std::vector<std::pair<std::string, std::string>> metadata) {
    MosvaneObject object;
    object.Metadata.Clear();
    for (auto& [key, value] : metadata) {
        object.Metadata.Add(std::move(key), std::move(value));
    }
    return object;
}

class MosvaneAssignerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _assigners = GameObject::Create("Assigners");
        _entityAssigner = _assigners->AddComponent<MosvanePavroEntityDataAssigner>();
    }

    // A wrapper as the build makes it: the template below it, the entity on a child of the template.
    PavroEntity* Wrapper(GameObject*& wrapper) {
        // The root goes out through the reference and the entity is the return value, since the
        // assigner takes the one and the checks read the other. The entity sits two levels down,
        // so a search of the direct children alone would miss it.
        wrapper = GameObject::Create("wrapper");
        GameObject* model = GameObject::Create("Machine(Clone)", wrapper->transform());
        auto*       entity = GameObject::Create("Model", model->transform())->AddComponent<PavroEntity>();
        entity->SetEntityId("scene-id");
        entity->SetEntityType("scene-type");
        entity->SetInitialLevel(3);
        return entity;
    }

    GameObject*                     _assigners = nullptr;
    MosvanePavroEntityDataAssigner* _entityAssigner = nullptr;
};

TEST_F(MosvaneAssignerTest, EntityTakesItsIdAndTypeFromTheMetadata) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> metadata;
        std::string                                      id;
        std::string                                      type;
    };
    // The type comes from entity_type if that key is present, even with an empty value, else from
    // inventory_item_id, else it stays as it was. With m1 and i1 but no entity_type the type
    // becomes "i1"; with m1 alone it stays "scene-type". A missing or empty entity_id blocks the
    // whole assignment, so "t1" is not taken over in those rows. The second row shows that key
    // order does not matter.
    const std::vector<Case> cases = {
        {{{"entity_id", "m1"}, {"inventory_item_id", "i1"}, {"entity_type", "t1"}}, "m1", "t1"},
        {{{"entity_type", "t1"}, {"inventory_item_id", "i1"}, {"entity_id", "m1"}}, "m1", "t1"},
        {{{"entity_id", "m1"}, {"inventory_item_id", "i1"}}, "m1", "i1"},
        {{{"entity_id", "m1"}, {"entity_type", ""}}, "m1", ""},
        {{{"entity_id", "m1"}}, "m1", "scene-type"},
        {{{"entity_id", ""}, {"entity_type", "t1"}}, "scene-id", "scene-type"},
        {{{"entity_type", "t1"}}, "scene-id", "scene-type"},
        {{}, "scene-id", "scene-type"},
    };
    for (const Case& each : cases) {
        GameObject*   wrapper = nullptr;
        // A new wrapper per case, so that values set by one row cannot pass for the result of the
        // next.
        PavroEntity*  entity = Wrapper(wrapper);
        MosvaneObject object = ObjectWith(each.metadata);

        _entityAssigner->SetupMapGridObjectPavroEntity("o", object, wrapper);

        EXPECT_EQ(entity->EntityId(), each.id) << each.id << "/" << each.type;
        EXPECT_EQ(entity->EntityType(), each.type) << each.id << "/" << each.type;
        EXPECT_EQ(entity->InitialLevel(), 3);
    }
}

TEST_F(MosvaneAssignerTest, TheFirstActiveEntityDepthFirstIsTheOneSet) {
    GameObject*  wrapper = nullptr;
    PavroEntity* nested = Wrapper(wrapper);
    // Hidden follows the template among the wrapper's children and is switched off after it gets
    // its component, so the search has to settle on the entity inside the template.
    GameObject*  hidden = GameObject::Create("Hidden", wrapper->transform());
    auto*        inactive = hidden->AddComponent<PavroEntity>();
    hidden->SetActive(false);
    MosvaneObject object = ObjectWith({{"entity_id", "m1"}});

    _entityAssigner->SetupMapGridObjectPavroEntity("o", object, wrapper);
    EXPECT_EQ(nested->EntityId(), "m1");
    EXPECT_EQ(inactive->EntityId(), "");

    // An entity on the wrapper itself comes before those below it.
    auto*         own = wrapper->AddComponent<PavroEntity>();
    MosvaneObject other = ObjectWith({{"entity_id", "m2"}});
    _entityAssigner->SetupMapGridObjectPavroEntity("o", other, wrapper);
    EXPECT_EQ(own->EntityId(), "m2");
    // Still the id of the first call: one call sets one entity, and this time it was the wrapper's
    // own.
    EXPECT_EQ(nested->EntityId(), "m1");
}

TEST_F(MosvaneAssignerTest, AnObjectWithoutAnEntityIsSkipped) {
    GameObject*   wrapper = GameObject::Create("wrapper");
    MosvaneObject object = ObjectWith({{"entity_id", "m1"}});

    EXPECT_NO_THROW(_entityAssigner->SetupMapGridObjectPavroEntity("o", object, wrapper));
    EXPECT_NO_THROW(_entityAssigner->SetupMapGridObjectPavroEntity("o", object, nullptr));
    EXPECT_EQ(wrapper->GetComponentInChildren<PavroEntity>(true), nullptr);
}

TEST_F(MosvaneAssignerTest, LabelAssignerTakesTheScenesEntityManagerForTheBuild) {
    auto* labels = _assigners->AddComponent<MosvaneMapGroundPaymentLabelsDataAssigner>();
    labels->PreMapGeneration();
    EXPECT_EQ(labels->pavroManager(), nullptr);

    auto* manager = GameObject::Create("Manager")->AddComponent<PavroManager>();
    auto* listed = GameObject::Create("Listed")->AddComponent<PavroEntity>();
    manager->ObjectsToInitialize.emplace_back(listed);
    // The manager is looked up by this call, so one created after the first call is found by
    // calling again.
    labels->PreMapGeneration();
    EXPECT_EQ(labels->pavroManager(), manager);

    GameObject*   wrapper = nullptr;
    MosvaneObject object = ObjectWith({{"target_entity_id", "m1"}});
    Wrapper(wrapper);
    labels->SetupGroundPaymentLabelData("o", object, wrapper);
    // A wrapper without a label leaves the list as it was.
    ASSERT_EQ(manager->ObjectsToInitialize.size(), 1u);
    EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), listed);
}

// A pad wrapper as the build makes it: the label on a child of the template, aimed in the scene at
// "scene-id".
StandaloneEntityUpgradeLabel* LabelWrapper(GameObject*& wrapper) {
    wrapper = GameObject::Create("wrapper");
    GameObject* pad = GameObject::Create("Pad(Clone)", wrapper->transform());
    auto*       label = pad->AddComponent<StandaloneEntityUpgradeLabel>();
    label->TargetEntityId = "scene-id";
    return label;
}

TEST_F(MosvaneAssignerTest, ALabelWithATargetIsAimedAtItAndListedWithTheBuildsManager) {
    auto* labels = _assigners->AddComponent<MosvaneMapGroundPaymentLabelsDataAssigner>();
    auto* manager = GameObject::Create("Manager")->AddComponent<PavroManager>();
    struct Case {
        std::vector<std::pair<std::string, std::string>> metadata;
        std::string                                      target;
        bool                                             listed;
    };
    // Only a non-empty target_entity_id changes the label and puts it on the manager's list. In
    // the other rows the label keeps "scene-id" and the list stays empty, so a label aimed by the
    // scene alone is not added here.
    const std::vector<Case> cases = {
        {{{"target_entity_id", "m1"}}, "m1", true},
        {{{"target_entity_id", ""}}, "scene-id", false},
        {{{"parent", "m1"}}, "scene-id", false},  // the grid map's key
        {{}, "scene-id", false},
    };
    // Before PreMapGeneration the assigner knows no manager and sets nothing.
    GameObject*   early = nullptr;
    // The manager already exists in the scene at this point; what is missing is the call that
    // looks it up.
    auto*         unmanaged = LabelWrapper(early);
    MosvaneObject aimed = ObjectWith({{"target_entity_id", "m1"}});
    labels->SetupGroundPaymentLabelData("o", aimed, early);
    EXPECT_EQ(unmanaged->TargetEntityId, "scene-id");

    // One call serves all the cases below, because the assigner keeps the manager it found.
    labels->PreMapGeneration();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.target);
        manager->ObjectsToInitialize.clear();
        GameObject*   wrapper = nullptr;
        auto*         label = LabelWrapper(wrapper);
        MosvaneObject object = ObjectWith(each.metadata);
        labels->SetupGroundPaymentLabelData("o", object, wrapper);
        EXPECT_EQ(label->TargetEntityId, each.target);
        ASSERT_EQ(manager->ObjectsToInitialize.size(), each.listed ? 1u : 0u);
        if (each.listed) {
            EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), label);
        }
    }
}

TEST_F(MosvaneAssignerTest, ALayeredMapBuiltTwiceListsEachLabelOnce) {
    WriteContent("prefabs/Pad.json", R"({"name": "Pad", "children": [{"name": "Label",
        "components": [{"type": "StandaloneEntityUpgradeLabel"}]}]})");
    WriteContent("resources/maps/test/Pads.json", R"({"type": "MosvaneAssetSet", "fields": {
        "Name": "PadSet", "Assets": [{"Id": "pad", "Template": "Pad"}]}})");
    // Pads a and b carry a target while c has none, so one build should list two of the three
    // labels.
    WriteContent("resources/maps/test/Pads.map.json", R"({"width": 2, "depth": 2, "tile_width": 1,
        "tile_depth": 1, "object_grid_division": 4, "object_set_names": ["maps/test/Pads"],
        "layers": [{"id": "base", "is_enabled": true, "objects": {
            "a": {"asset_id": "pad", "x": 0, "y": 0, "metadata": {"target_entity_id": "zone_a"}},
            "b": {"asset_id": "pad", "x": 1, "y": 1, "metadata": {"target_entity_id": "zone_b"}},
            "c": {"asset_id": "pad", "x": 1, "y": 0}}}]})");
    // The bindings reproduce the order the assigner depends on: PreMapGeneration hangs on the
    // event before the build and SetupGroundPaymentLabelData on the one raised per map object.
    WriteContent("scenes/layered.json", R"({"objects": [
        {"name": "Manager", "components": [{"type": "PavroManager"}]},
        {"name": "Keep", "components": [{"type": "PavroEntity"}]},
        {"name": "Labels", "components": [{"type": "MosvaneMapGroundPaymentLabelsDataAssigner"}]},
        {"name": "Map", "components": [{"type": "Mosvane", "fields": {
            "JsonDataAsset": "maps/test/Pads.map",
            "PreMapGenerationModifiers": {"persistentCalls": [{"target": {"ref": "Labels",
                "component": "MosvaneMapGroundPaymentLabelsDataAssigner"}, "method": "PreMapGeneration"}]},
            "MapObjectModifiers": {"persistentCalls": [{"target": {"ref": "Labels",
                "component": "MosvaneMapGroundPaymentLabelsDataAssigner"},
                "method": "SetupGroundPaymentLabelData"}]}}}]}]})");
    Engine::SceneManager::LoadSceneNow("layered");
    auto* manager = Engine::FindObjectOfType<PavroManager>();
    auto* map = Engine::FindObjectOfType<TembuPavro::Mosvane::Mosvane>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(map, nullptr);
    auto* keep = Engine::FindObjectOfType<PavroEntity>();
    // An entry that no build made, placed ahead of the labels to show that a rebuild does not
    // clear the whole list.
    manager->ObjectsToInitialize.emplace_back(keep);

    map->Build();
    // The second build replaces the pads of the first, so the old labels must not stay on the
    // list: 1 kept entry plus 2 labels gives 3, where plain appending would give 5.
    map->Build();

    ASSERT_EQ(manager->ObjectsToInitialize.size(), 3u);
    EXPECT_EQ(manager->ObjectsToInitialize[0].Get(), keep) << "other entries stay, in order";
    std::vector<std::string> targets;
    for (size_t i = 1; i < manager->ObjectsToInitialize.size(); ++i) {
        // The list holds entities and labels alike, so the cast both proves the kind and gives
        // access to the target.
        auto* label = dynamic_cast<StandaloneEntityUpgradeLabel*>(manager->ObjectsToInitialize[i].Get());
        ASSERT_NE(label, nullptr);
        targets.push_back(label->TargetEntityId);
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"zone_a", "zone_b"}));
}

}  // namespace
