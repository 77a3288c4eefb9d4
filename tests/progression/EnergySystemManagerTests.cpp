#include "progression/EnergySystemManager.h"
#include "tests/progression/FakeEnergyUser.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"

#include <string>

#include <gtest/gtest.h>

namespace ProgressionTests {

ENGINE_REGISTER_COMPONENT(FakeEnergyUser);

namespace {

using QuorVella::EnergySystemManager;

class EnergyUsersTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        TestSupport::EngineFixture::SetUp();
        _manager = Engine::GameObject::Create("Energy")->AddComponent<EnergySystemManager>();
    }

    FakeEnergyUser* NewUser(const std::string& name) {
        return Engine::GameObject::Create(name)->AddComponent<FakeEnergyUser>();
    }

    EnergySystemManager* _manager = nullptr;
};

TEST_F(EnergyUsersTest, AUserIsRegisteredOnceAndADestroyedOneNoLongerCounts) {
    FakeEnergyUser* const first = NewUser("first");
    FakeEnergyUser* const second = NewUser("second");
    _manager->AddUser(first, false);
    _manager->AddUser(second, false);
    EXPECT_EQ(_manager->UserCount(), 2);

    try {
        _manager->AddUser(first, false);
        FAIL() << "a second registration must be refused";
    } catch (const Engine::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "The user that you want to add is already in the list");
    }
    EXPECT_EQ(_manager->UserCount(), 2);
    EXPECT_EQ(first->OnCanUseEnergyStateUpdate().Count(), 1);

    Engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(_manager->UserCount(), 1);
    EXPECT_THROW(_manager->AddUser(nullptr, false), Engine::ArgumentNullException);
}

TEST(EnergyIdTest, TheKitIdFollowsTheMapsDisplayName) {
    const std::pair<const char*, const char*> cases[] = {
        {"City Center", "city_center_energy"},   {"Summer Center", "summer_center_energy"},
        {"Cyber Center", "cyber_center_energy"}, {"Wild West Center", "wild_west_center_energy"},
        {"Candy Center", "candy_center_energy"}, {"Retro Center", "retro_center_energy"},
        {"Space Center", "space_center_energy"},
    };
    for (const auto& [name, id] : cases) {
        EXPECT_EQ(EnergySystemManager::EnergyIdOfMapName(name), id) << name;
    }
}

TEST(EnergyScaleTest, HundredthsBelowAWholeUnitAreDropped) {
    EXPECT_EQ(EnergySystemManager::TurnToLocalValue(12399), 123.0f);
    EXPECT_EQ(EnergySystemManager::TurnToLocalValue(5050), 50.0f);
    EXPECT_EQ(EnergySystemManager::TurnToServerValue(1.239f), 123);
    EXPECT_EQ(EnergySystemManager::TurnToServerValue(50.0f), 5000);
}

}  // namespace
}  // namespace ProgressionTests
