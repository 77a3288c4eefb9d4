#pragma once

#include "arcade_components/characters/ResourceWorkerNPC.h"
#include "arcade_components/devices/IResourceSink.h"
#include "arcade_components/devices/IResourceSource.h"
#include "arcade_components/resources/GroundResource.h"
#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroHub.h"
#include "ledger/entities/PavroManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "tests/ledger/LedgerFixture.h"
#include "tests/support/EntityRecords.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace FrameworkTests {

// A source that offers what a test puts in it (of ResourceId, "unit" unless set) and hands each unit
// over as one item at its place.
class WorkerTestSource : public Engine::Behaviour, public TembuPavro::Arcade::IResourceSource {
    ENGINE_COMPONENT("WorkerTestSource")

public:
    TembuPavro::Arcade::ResourceAmounts AvailableResources() const override {
        TembuPavro::Arcade::ResourceAmounts available;
        available.Set(ResourceId, Available);
        return available;
    }
    std::vector<Engine::Ref<TembuPavro::Arcade::GroundResource>>
    TakeResources(const TembuPavro::Arcade::ResourceAmounts& resources) override {
        const int64_t taken = std::min(Available, resources.GetValueOrDefault(ResourceId, 0));
        Available -= taken;
        std::vector<Engine::Ref<TembuPavro::Arcade::GroundResource>> items;
        for (int64_t i = 0; i < taken; ++i) {
            Engine::GameObject* const object = Engine::GameObject::Create("Item");
            object->transform()->set_position(transform()->position());
            auto* const item = object->AddComponent<TembuPavro::Arcade::GroundResource>();
            item->Configure(ResourceId, 1, true, 0);
            items.emplace_back(item);
        }
        return items;
    }
    Engine::Transform* SourceTransform() const override { return transform(); }
    bool               IsFull() const override { return false; }

    int64_t     Available = 0;
    std::string ResourceId = "unit";
};

// A sink with room for `Capacity` units that keeps everything it is given, so an overshoot shows as
// Held above Capacity; Deliveries lists the amounts of its AddResources calls.
class WorkerTestSink : public Engine::Behaviour, public TembuPavro::Arcade::IResourceSink {
    ENGINE_COMPONENT("WorkerTestSink")

public:
    TembuPavro::Arcade::ResourceAmounts RequestedResources() const override {
        TembuPavro::Arcade::ResourceAmounts requested;
        requested.Set("unit", std::max<int64_t>(Capacity - Held, 0));
        return requested;
    }
    void AddResources(const TembuPavro::Arcade::ResourceAmounts& resources) override {
        const int64_t amount = resources.GetValueOrDefault("unit", 0);
        Deliveries.push_back(amount);
        Held += amount;
    }
    Engine::Transform* SinkTransform() const override { return transform(); }
    bool               ConsumptionResponsibility() const override { return true; }

    int64_t Total() const { return std::accumulate(Deliveries.begin(), Deliveries.end(), int64_t{0}); }

    int64_t              Capacity = 1000;
    int64_t              Held = 0;
    std::vector<int64_t> Deliveries;
};

// Workers on a walkable floor over a signed-in ledger, with the scene's entity manager (kept
// inactive: the test binds the entities itself) listing every device entity a test makes. Device
// entities are bound to hand-made records unless the test binds a ledger record. Frames are 0.03 s.
// The registry has a one-object template for the resources "unit", "wood" and the ledger's "gem".
class WorkerFixture : public LedgerTests::LedgerFixture {
protected:
    static constexpr float kStep = 0.03f;
    // Capacity 10 at speed 4 on level 1, capacity 20 at speed 6 on level 2.
    static constexpr const char* kLevels =
        R"("levels": [{"max_capacity": 10, "speed": 4}, {"max_capacity": 20, "speed": 6}])";

    void SetUp() override {
        LedgerFixture::SetUp();
        Engine::Time::set_fixedDeltaTime(kStep);
        WriteContent("prefabs/Unit.json", R"({"name": "Unit"})");
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "unit", "Template": "Unit"}, {"Id": "wood", "Template": "Unit"},
            {"Id": "gem", "Template": "Unit"}]}})");
        TembuPavro::Core::PavroHub::ResetInstanceForTests();
        Engine::Resources::UnloadUnusedAssets();
        Engine::TextResources::ClearCache();
        Engine::NavMeshSurface* const floor =
            Engine::GameObject::Create("Floor")->AddComponent<Engine::NavMeshSurface>();
        floor->AddRectangle({0, 0, 0}, {80, 80});
        floor->BuildNavMesh();
        Engine::GameObject* const managerObject = Engine::GameObject::Create("PavroManager");
        managerObject->SetActive(false);
        _manager = managerObject->AddComponent<TembuPavro::Core::PavroManager>();
        WriteWorkerAnimator();
    }

    static void Steps(int count) { StepFrames(count, kStep); }
    static void StepFor(float seconds) { Steps(static_cast<int>(std::ceil(seconds / kStep - 1e-4f))); }
    // Steps until `done` holds, at most `seconds` of game time; returns whether it held.
    static bool StepUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds / kStep) && !done(); ++i) {
            Steps(1);
        }
        return done();
    }

    static std::shared_ptr<TembuPavro::Core::PavroEntityData>
    Record(const std::string& entityId, const std::string& config, int32_t level,
           const std::string& type = "device_type") {
        return TestSupport::EntityRecord(entityId, config, level, type);
    }

    // Loads one root object from its JSON text, binds its entity to `record` and lists it with the
    // manager.
    Engine::GameObject* LoadEntity(const std::string&                                        objectJson,
                                   const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record) {
        const std::vector<Engine::GameObject*> roots =
            Engine::SceneLoader::LoadSceneText(R"({"objects": [)" + objectJson + "]}", "worker test",
                                               Engine::SceneManager::GetActiveScene().handle());
        Engine::GameObject* const root = roots.front();
        auto* const               entity = root->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        _manager->PavroEntities.emplace_back(entity);
        return root;
    }

    // A device of type T on an entity `id` at `position`, bound to a hand-made record unless
    // `record` is given.
    template <class T>
    T* Device(const std::string& id, const glm::vec3& position,
              std::shared_ptr<TembuPavro::Core::PavroEntityData> record = nullptr) {
        Engine::GameObject* const object =
            LoadEntity(fmt::format(R"({{"name": "{0}", "transform": {{"position": [{1}, {2}, {3}]}},
                "components": [{{"type": "PavroEntity"}}, {{"type": "{4}"}}]}})",
                                   id, position.x, position.y, position.z, T::StaticTypeName),
                       record != nullptr ? record : Record(id, "{}", 1));
        return object->GetComponent<T>();
    }

    // A worker at `position` whose configuration is `config`, at `level`, initialised by its
    // entity (with the manager and the ledger). `extraFields` are added to the worker's scene
    // fields and `extraChildren` to its children; `active` false leaves its object switched off;
    // `beforeInit` runs on the loaded object before the entity initialises.
    TembuPavro::Arcade::ResourceWorkerNPC*
    Worker(const std::string& config, int32_t level, const glm::vec3& position = {0, 0, 0},
           const std::string& extraFields = "", bool active = true, const std::string& extraChildren = "",
           const std::function<void(Engine::GameObject*)>& beforeInit = {}) {
        const std::string         id = "worker_01";
        Engine::GameObject* const object = LoadEntity(
            fmt::format(R"({{"name": "{0}", "active": {5}, "transform": {{"position": [{1}, {2}, {3}]}},
                "components": [
                {{"type": "NavMeshAgent"}},
                {{"type": "Animator", "fields": {{"runtimeAnimatorController": "WorkerAnimator"}}}},
                {{"type": "GenericAnimationEventReceiver"}},
                {{"type": "GenericCharacterMotor", "fields": {{"_movementMode": 1,
                    "_animator": {{"ref": "{0}", "component": "Animator"}},
                    "_characterTransform": {{"ref": "{0}/Model", "component": "Transform"}}}}}},
                {{"type": "ResourceWorkerNPC", "fields": {{
                    "_animationEventReceiver": {{"ref": "{0}", "component": "GenericAnimationEventReceiver"}}{4}}}}},
                {{"type": "PavroEntity", "fields": {{"EntityComponents": [{{"ref": "{0}", "component": "ResourceWorkerNPC"}}]}}}}],
              "children": [{{"name": "Model"}}{6}]}})",
                        id, position.x, position.y, position.z, extraFields, active ? "true" : "false",
                        extraChildren),
            Record(id, config, level));
        if (beforeInit) {
            beforeInit(object);
        }
        object->GetComponent<TembuPavro::Core::PavroEntity>()->Initialize(_manager, _ledger);
        return object->GetComponent<TembuPavro::Arcade::ResourceWorkerNPC>();
    }

    // The worker animator's content: a "Farm" bool starts a swing whose clip calls the critical
    // moment half-way and the end at its end; "FarmSpeed" multiplies its speed.
    void WriteWorkerAnimator(float swingSeconds = 0.4f) {
        WriteContent("resources/Clips/Swing.json",
                     fmt::format(R"({{"type": "AnimationClip", "fields": {{"length": {0}, "events": [
            {{"time": 0.0, "functionName": "AnimationEvent", "stringParameter": "FarmingStart"}},
            {{"time": {1}, "functionName": "AnimationEvent", "stringParameter": "FarmingCriticalMoment"}},
            {{"time": {0}, "functionName": "AnimationEvent", "stringParameter": "FarmingEnd"}}]}}}})",
                                 swingSeconds, swingSeconds / 2));
        WriteContent("resources/Clips/Stand.json",
                     R"({"type": "AnimationClip", "fields": {"length": 1.0, "loop": true}})");
        WriteContent("resources/WorkerAnimator.json", R"({"type": "RuntimeAnimatorController", "fields": {
            "parameters": [{"name": "Farm", "type": "Bool"}, {"name": "FarmSpeed", "type": "Float", "defaultFloat": 1},
                           {"name": "IsMoving", "type": "Bool"}, {"name": "MovingVelocity", "type": "Float"}],
            "defaultState": "Stand",
            "states": [{"name": "Stand", "motion": "Clips/Stand"},
                       {"name": "Swing", "motion": "Clips/Swing", "speedParameter": "FarmSpeed"}],
            "transitions": [{"from": "Stand", "to": "Swing", "conditions": [{"parameter": "Farm", "mode": "If"}]},
                            {"from": "Swing", "to": "Stand", "conditions": [{"parameter": "Farm", "mode": "IfNot"}]}]}})");
    }

    static std::string Config(const std::string& startIds, const std::string& endIds,
                              const std::string& resource = "unit") {
        return fmt::format(
            R"({{"resource_id": "{0}", "start_objects_ids": "{1}", "end_objects_ids": "{2}", {3}}})",
            resource, startIds, endIds, kLevels);
    }

    TembuPavro::Core::PavroManager* _manager = nullptr;
};

}  // namespace FrameworkTests
