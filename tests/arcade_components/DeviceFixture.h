#pragma once

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "tests/arcade_components/FrameworkFixture.h"
#include "tests/support/EntityRecords.h"

#include <memory>
#include <string>

namespace FrameworkTests {

// A framework world with devices on entities bound to hand-made ledger records: the devices read
// their type's Config text and the record's level and flags, which a test changes in place as the
// ledger would. A resource "unit" with a one-object template is in the registry.
class DeviceFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        WriteContent("prefabs/Unit.json", R"({"name": "Unit"})");
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "unit", "Template": "Unit"}, {"Id": "ore", "Template": "Unit"}]}})");
    }

    // An entity of a type whose configuration is `config`, at `level`, bound to its record.
    TembuPavro::Core::PavroEntity* MakeEntity(const std::string& entityId, const std::string& config,
                                              int32_t level, const std::string& name = "Device") {
        const auto  record = TestSupport::EntityRecord(entityId, config, level);
        auto* const entity = Engine::GameObject::Create(name)->AddComponent<TembuPavro::Core::PavroEntity>();
        entity->SetData(record);
        return entity;
    }
};

}  // namespace FrameworkTests
