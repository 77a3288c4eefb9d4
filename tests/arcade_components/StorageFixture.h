#pragma once

#include "ledger/core/PavroConfig.h"
#include "ledger/core/PavroEntityData.h"
#include "ledger/entities/PavroEntity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"
#include "tests/arcade_components/FrameworkFixture.h"
#include "tests/support/EntityRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace FrameworkTests {

// Devices loaded from scene text onto entities bound to hand-made ledger records: a device reads
// its type's Config text and the record's level and flags, which a test changes in place as the
// ledger would. The registry knows the resources "unit" and "wood", both with a one-object template.
class StorageFixture : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        WriteContent("prefabs/Unit.json", R"({"name": "Unit"})");
        WriteContent("resources/PavroHub.json", R"({"type": "PavroHub", "fields": {"ResourcesData": [
            {"Id": "unit", "Template": "Unit"}, {"Id": "wood", "Template": "Unit"}]}})");
    }

    // A record of entity `entityId` at `level`, of a type whose configuration is `config`.
    static std::shared_ptr<TembuPavro::Core::PavroEntityData>
    Record(const std::string& entityId, const std::string& config, int32_t level) {
        return TestSupport::EntityRecord(entityId, config, level);
    }

    // Loads one root object from its JSON text, binds its PavroEntity to `record` and returns the
    // object; the test calls the device's Init.
    static Engine::GameObject* LoadBound(const std::string&                                        objectJson,
                                         const std::shared_ptr<TembuPavro::Core::PavroEntityData>& record) {
        const std::vector<Engine::GameObject*> roots =
            Engine::SceneLoader::LoadSceneText(R"({"objects": [)" + objectJson + "]}", "device test",
                                               Engine::SceneManager::GetActiveScene().handle());
        Engine::GameObject* const root = roots.front();
        root->GetComponent<TembuPavro::Core::PavroEntity>()->SetData(record);
        return root;
    }
};

}  // namespace FrameworkTests
