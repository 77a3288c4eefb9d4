#include "ledger/entities/AbstractPavroEntity.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/maps/assigners/MosvaneMapGroundPaymentLabelsDataAssigner.h"
#include "ledger/maps/assigners/MosvanePavroEntityDataAssigner.h"
#include "ledger/maps/mosvane/MosvaneObject.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;
using TembuPavro::Core::PavroEntity;
using TembuPavro::Core::PavroManager;
using TembuPavro::Mosvane::MosvaneObject;
using TembuPavro::Utils::MosvaneMapGroundPaymentLabelsDataAssigner;
using TembuPavro::Utils::MosvanePavroEntityDataAssigner;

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

}  // namespace
