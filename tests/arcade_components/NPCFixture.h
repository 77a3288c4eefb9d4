#pragma once

#include "arcade_components/characters/CustomerNPC.h"
#include "arcade_components/characters/ResourceExchangeNPC.h"
#include "arcade_components/exchange/ResourceExchanger.h"
#include "arcade_components/exchange/ResourceExchangerCheckoutCounter.h"
#include "arcade_components/storage/ResourceStand.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroManager.h"
#include "ledger/timers/TimerSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "tests/arcade_components/ExchangeFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace FrameworkTests {

// A small shop floor for the customer and exchange characters, over a ledger with a timer system
// (so that a parent's timed upgrade can run): a walkable floor, a scene entity manager that lists
// every entity made here, and devices on hand-made records whose level a test changes in place. The
// good is "gem", the pay "player_coin". Devices stand a few units from the characters' spawn at the
// origin; characters walk at 10 units a second and pause briefly between their steps.
class NPCFixture : public ExchangeFixture {
protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        _timers = std::make_shared<TembuPavro::Systems::TimerSystem>(_logger, false);
        Restart();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {60, 60});
        floor->BuildNavMesh();
        _manager = Engine::GameObject::Create("Manager")->AddComponent<TembuPavro::Core::PavroManager>();
    }

    // "levels" of one record per (min, max), the first at `speed` and each further one a unit
    // faster, idling `idle` seconds.
    static std::string NPCLevels(const std::vector<std::pair<int, int>>& requirements, float idle = 0,
                                 float speed = 10) {
        std::string levels;
        for (size_t i = 0; i < requirements.size(); ++i) {
            levels += fmt::format(R"({0}{{"speed": {1}, "idle_time_min": {4}, "idle_time_max": {4},
                "exchange_requirement": {{"min": {2}, "max": {3}}}}})",
                                  i == 0 ? "" : ",", speed + static_cast<float>(i), requirements[i].first,
                                  requirements[i].second, idle);
        }
        return levels;
    }
    static std::string CustomerConfig(const std::string& counters, const std::string& stands,
                                      const std::vector<std::pair<int, int>>& requirements = {{1, 3}},
                                      float                                   idle = 0) {
        return fmt::format(
            R"({{"target_exchanger_ids": "{0}", "target_stands_ids": "{1}", "levels": [{2}]}})", counters,
            stands, NPCLevels(requirements, idle));
    }
    static std::string ExchangeCharacterConfig(const std::string&                      exchangers,
                                               const std::vector<std::pair<int, int>>& requirements = {
                                                   {1, 3}}) {
        return fmt::format(R"({{"target_exchanger_ids": "{0}", "levels": [{1}]}})", exchangers,
                           NPCLevels(requirements));
    }

    // Binds the object's entity to the record, lists it with the manager and initialises it.
    template <class Component>
    Component* Bind(Engine::GameObject* object, std::shared_ptr<TembuPavro::Core::PavroEntityData> record) {
        auto* const entity = object->GetComponentInChildren<TembuPavro::Core::PavroEntity>(true);
        entity->SetData(std::move(record));
        _manager->PavroEntities.emplace_back(entity);
        entity->Initialize(_manager, _ledger);
        return object->GetComponentInChildren<Component>(true);
    }

    static Engine::GameObject* Build(const std::string& prefabText) {
        return Engine::Instantiate(*Engine::Prefab::FromText("Object", prefabText));
    }

    // A stand of "gem" at (x, 0, 4) with `points` standing points in front of it, holding up to
    // 100 and taking `processTime` seconds per take.
    TembuPavro::Arcade::ResourceStand* MakeStand(const std::string& id, int32_t level = 1, float x = 0,
                                                 int points = 3, float processTime = 0.1f) {
        std::string refs;
        std::string children = R"({"name": "Grid", "components": [{"type": "Grid3D"}]})";
        for (int i = 0; i < points; ++i) {
            refs += fmt::format(R"({0}{{"ref": "P{1}", "component": "Transform"}})", i == 0 ? "" : ",", i);
            children +=
                fmt::format(R"(, {{"name": "P{0}", "transform": {{"position": [{1}, 0, -1]}}}})", i, i - 1);
        }
        Engine::GameObject* const object = Build(fmt::format(
            R"({{"name": "Stand", "transform": {{"position": [{0}, 0, 4]}}, "components": [
            {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "ResourceStand"}}]}}}},
            {{"type": "ResourceStand", "fields": {{"_storageGrid": {{"ref": "Grid", "component": "Grid3D"}},
              "_standingPoints": [{1}]}}}}], "children": [{2}]}})",
            x, refs, children));
        const std::string         config = fmt::format(
                    R"({{"resource_id": "gem", "levels": [{{"max_capacity": 100, "process_time": {0}}}]}})",
                    processTime);
        return Bind<TembuPavro::Arcade::ResourceStand>(object, Record(id, config, level));
    }

    // A counter at (x, 0, -4) with one line towards the characters, paying 1 coin a gem and taking
    // `processTime` seconds per payment.
    TembuPavro::Arcade::ResourceExchangerCheckoutCounter*
    MakeCounter(const std::string& id, int32_t level = 1, float x = 0, float processTime = 0.1f) {
        Engine::GameObject* const object = Build(fmt::format(
            R"({{"name": "Counter", "transform": {{"position": [{0}, 0, -4]}}, "components": [
            {{"type": "PavroEntity", "fields": {{"EntityComponents": [
              {{"ref": "", "component": "ResourceExchangerCheckoutCounter"}}]}}}},
            {{"type": "ResourceExchangerCheckoutCounter", "fields": {{
              "_linePositions": [{{"ref": "Head", "component": "Transform"}}], "_lineDirection": [0, 0, 1]}}}}],
            "children": [{{"name": "Head", "transform": {{"position": [0, 0, 1]}}}}]}})",
            x));
        const std::string         config = fmt::format(
                    R"({{"output_id": "player_coin", "levels": [{{"output_capacity": 100000, "rate": {{"gem": 1}},
                "process_time": {0}}}]}})",
                    processTime);
        return Bind<TembuPavro::Arcade::ResourceExchangerCheckoutCounter>(object, Record(id, config, level));
    }

    // An exchanger at (4, 0, 0) with one line, taking up to 1000 gems (none with `requestsNothing`)
    // and paying 1 coin a gem.
    TembuPavro::Arcade::ResourceExchanger* MakeExchanger(const std::string& id, int32_t level = 1,
                                                         bool requestsNothing = false) {
        Engine::GameObject* const object = Build(
            R"({"name": "Exchanger", "transform": {"position": [4, 0, 0]}, "components": [
            {"type": "PavroEntity", "fields": {"EntityComponents": [{"ref": "", "component": "ResourceExchanger"}]}},
            {"type": "ResourceExchanger", "fields": {
              "_linePositions": [{"ref": "Head", "component": "Transform"}], "_lineDirection": [-1, 0, 0]}}],
            "children": [{"name": "Head", "transform": {"position": [-1, 0, 0]}}]})");
        const std::string config = fmt::format(
            R"({{"output_id": "player_coin", "levels": [{{"output_capacity": 100000, "input_capacity": {0},
                "rate": {{"gem": 1}}, "process_time": 0.1}}]}})",
            requestsNothing ? "{}" : R"({"gem": 1000})");
        return Bind<TembuPavro::Arcade::ResourceExchanger>(object, Record(id, config, level));
    }

    // Pays gems into the exchanger's input through the ledger.
    void StockExchanger(TembuPavro::Arcade::ResourceExchanger& exchanger, int64_t amount) {
        _ledger->GrantResources({{"gem", amount}});
        exchanger.AddResources({{"gem", amount}});
    }

    // A character at the origin: a navigation agent, a motor turning the "Model" child, the
    // character component and, for a customer, a carrying grid of `gridCells` cells in a row.
    static std::string CharacterPrefab(const std::string& component, int gridCells = 10) {
        const std::string grid =
            component == "CustomerNPC"
                ? fmt::format(R"(, "_stackingGrid": {{"ref": "Stack", "component": "Grid3D"}})")
                : std::string();
        return fmt::format(R"({{"name": "Character", "components": [
            {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "", "component": "{0}"}}]}}}},
            {{"type": "NavMeshAgent"}},
            {{"type": "GenericCharacterMotor", "fields": {{"_movementMode": 1,
              "_characterTransform": {{"ref": "Model", "component": "Transform"}}}}}},
            {{"type": "{0}", "fields": {{"_idleTimeBetweenTransitions": 0.05, "_lineGap": 1{1}}}}}],
            "children": [{{"name": "Model"}},
              {{"name": "Stack", "components": [{{"type": "Grid3D", "fields": {{"_width": {2}, "_length": 1,
                "_height": 1}}}}]}}]}})",
                           component, grid, gridCells);
    }

    TembuPavro::Arcade::CustomerNPC* MakeCustomer(const std::string& config, int32_t level = 1,
                                                  const std::string& parentId = "", int gridCells = 10,
                                                  const std::string& entityId = "customer_01") {
        auto record = Record(entityId, config, level);
        if (!parentId.empty()) {
            record->AdditionalProperties.Set("parent_id", parentId);
        }
        return Bind<TembuPavro::Arcade::CustomerNPC>(Build(CharacterPrefab("CustomerNPC", gridCells)),
                                                     std::move(record));
    }

    TembuPavro::Arcade::ResourceExchangeNPC* MakeExchangeCharacter(const std::string& config,
                                                                   int32_t            level = 1) {
        return Bind<TembuPavro::Arcade::ResourceExchangeNPC>(Build(CharacterPrefab("ResourceExchangeNPC")),
                                                             Record("buyer_01", config, level));
    }

    // Steps until `done` holds, at most `maxFrames` frames; whether it held.
    template <class Predicate>
    static bool StepUntil(Predicate done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Steps(1);
        }
        return done();
    }

    TembuPavro::Core::PavroManager* _manager = nullptr;
};

}  // namespace FrameworkTests
