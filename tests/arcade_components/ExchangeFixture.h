#pragma once

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "ledger/entities/PavroHub.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/Time.h"
#include "tests/ledger/LedgerFixture.h"
#include "tests/support/EntityRecords.h"

#include <memory>
#include <string>

namespace FrameworkTests {

// Framework devices on entities over a signed-in ledger world: the ledger holds the balances a
// device spends and the entities it creates, while a device's own entity is a hand-made record of
// a type whose Config text the test gives (and whose level the test changes in place, as the
// ledger would). Frames are 0.03 s. The registry has templates for the ledger's "gem" and
// "player_coin", and a character template for its types "seat" and "zone": a walker with a motor,
// its entity on a child.
class ExchangeFixture : public LedgerTests::LedgerFixture {
protected:
    static constexpr float kStep = 0.03f;

    void SetUp() override {
        LedgerFixture::SetUp();
        Engine::Time::set_fixedDeltaTime(kStep);
        WriteContent("prefabs/Unit.json", R"({"name": "Unit"})");
        WriteContent("prefabs/Walker.json", R"({"name": "Walker", "components": [
            {"type": "NavMeshAgent"}, {"type": "GenericCharacterMotor", "fields": {"_movementMode": 1}}],
            "children": [{"name": "Body", "components": [{"type": "PavroEntity"}]}]})");
        WriteRegistry("Walker");
    }

    // The registry: templates for the resources "gem" and "player_coin", and `characterTemplate`
    // for the entity types "seat" and "zone".
    void WriteRegistry(const std::string& characterTemplate) {
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "gem", "Template": "Unit"}, {"Id": "player_coin", "Template": "Unit"}], "EntityInfoList": [
            {"EntityType": "seat", "Template": ")" + characterTemplate +
                                                    R"("},
            {"EntityType": "zone", "Template": ")" + characterTemplate +
                                                    R"("}]}})");
        TembuPavro::Core::PavroHub::ResetInstanceForTests();
        Engine::Resources::UnloadUnusedAssets();
        Engine::TextResources::ClearCache();
    }

    static void Steps(int count) { StepFrames(count, kStep); }

    // A record of a type configured by `config`, at `level`.
    static std::shared_ptr<TembuPavro::Core::PavroEntityData>
    Record(const std::string& entityId, const std::string& config, int32_t level, int32_t maxLevels = 5) {
        return TestSupport::EntityRecord(entityId, config, level, "device_type", maxLevels);
    }

    // Builds the object of `prefabText`, binds its entity to the record and initialises it with
    // the ledger, which initialises the devices on it.
    template <class Device>
    Device* Spawn(const std::string& prefabText, std::shared_ptr<TembuPavro::Core::PavroEntityData> record) {
        Engine::GameObject* const object =
            Engine::Instantiate(*Engine::Prefab::FromText("Device", prefabText));
        auto* const entity = object->GetComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(std::move(record));
        entity->Initialize(nullptr, _ledger);
        return object->GetComponent<Device>();
    }
};

}  // namespace FrameworkTests
