#pragma once

#include "centre/helpers/PermanentTokenHelperNpc.h"
#include "centre/helpers/PermanentTokenNpcLevels.h"
#include "centre/tokens/TokenCollector.h"
#include "foundation/events_and_popups/EventManager.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/media/rendering/MeshFilter.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "tests/centre/TokenFixture.h"
#include "tests/support/TaskSupport.h"

#include <string>
#include <vector>

namespace CentreTests {

// The token map with its exchange at (10, 0, 0) on a walkable floor of 60 x 60, and the two
// permanent robots of the real templates: "Robot" at (-10, 0, 0) and "GamerRoadRobot" at
// (-10, 0, 5), bound to their ledger entities on request.
class HelperFixture : public TokenFixture {
protected:
    static constexpr const char* NavFloor =
        R"({"name": "NavFloor", "components": [{"type": "NavMeshSurface", "fields": {"rectangles": [{"center": [0, 0, 0], "size": [60, 60]}]}}]})";
    static constexpr const char* Robots =
        R"({"prefab": "Maps/Robot", "name": "Robot", "transform": {"position": [-10, 0, 0]}},
           {"prefab": "Maps/RobotGamerRoad", "name": "GamerRoadRobot", "transform": {"position": [-10, 0, 5]}})";

    void LoadRobotMap(const std::string& extraRoots = "", int poolSize = 40) {
        TokenMapOptions options;
        options.exchange = true;
        options.poolSize = poolSize;
        std::string roots = std::string(NavFloor) + ",\n" + Robots;
        if (!extraRoots.empty()) {
            roots += ",\n" + extraRoots;
        }
        LoadTokenMap(roots, options);
    }

    // Creates the two robots' ledger records, as the map's grid document has them created.
    void CreateRobotEntities() {
        std::vector<TembuPavro::Core::EntityCreationData> creations;
        for (const char* id : {"permanent_robot", "permanent_robot_gamer_road"}) {
            creations.push_back({id, id, 0, {}});
        }
        TestSupport::Await(_ledger->CreateEntitiesAsync(std::move(creations)));
    }

    static Helpers::PermanentTokenHelperNpc* RobotNamed(const std::string& name) {
        Engine::GameObject* const object = Engine::GameObject::Find(name);
        return object != nullptr ? object->GetComponent<Helpers::PermanentTokenHelperNpc>() : nullptr;
    }
    static Helpers::PermanentTokenHelperNpc* Permanent() { return RobotNamed("Robot"); }
    static Helpers::PermanentTokenHelperNpc* GamerRoad() { return RobotNamed("GamerRoadRobot"); }

    // Binds the robot's entity to the ledger record, as the map's entity manager does.
    void Bind(Helpers::PermanentTokenHelperNpc* robot, const std::string& entityId) {
        auto* const entity = robot->gameObject()->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(_ledger->PavroEntitiesData().At(entityId));
        entity->Initialize(nullptr, _ledger);
        StepFrames(2);
    }
    int32_t LedgerLevel(const std::string& entityId) const {
        return static_cast<int32_t>(_ledger->PavroEntitiesData().At(entityId)->Level);
    }
    static float   Speed(const Helpers::TokenHelper* robot) { return robot->Agent()->speed(); }
    static int32_t Capacity(const Helpers::TokenHelper* robot) {
        return robot->Collector()->tokenMaxCapacity;
    }
    static bool ModelShown(const Helpers::PermanentTokenHelperNpc* robot) {
        return robot->meshFilter->gameObject()->activeSelf();
    }
};

}  // namespace CentreTests
