// The HUD arrow in the shipped map01, booted as a device boots it: a broken machine asks for it
// 750 ms after breaking, and the repair makes it let the machine go.
#include "centre/devices/ArcadeMachines.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "shop/NavigationController.h"
#include "shop/ShopRunCounters.h"
#include "tests/support/BootedMap01.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ShopTests {
namespace {

// Searches the machines in the loaded scene and returns null when none carries the id, which the
// test checks before use.
QuorVella::ArcadeMachines* MachineOf(const std::string& entityId) {
    for (QuorVella::ArcadeMachines* const machine : Engine::FindObjectsOfType<QuorVella::ArcadeMachines>()) {
        if (machine->GetEntityId() == entityId) {
            return machine;
        }
    }
    return nullptr;
}

TEST(NavigationSceneTest, ABrokenMachineIsPointedAtUntilItIsRepaired) {
    TestSupport::BootedMap01 game;
    auto* const              arrow = Engine::FindObjectOfType<QuorVella::NavigationController>();
    ASSERT_NE(arrow, nullptr) << "the arrow is on map01's HUD";
    QuorVella::ArcadeMachines* const machine = MachineOf("pc_map01_01");
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(arrow->ActiveNavigationIndex(), -1);

    const float durability = machine->CurrentDurability();
    // Both amounts exceed the durability left, so it is used up whichever counts; the status check
    // then turns that into a breakdown.
    machine->ReduceDurability(durability + 1.0f, durability + 2.0f);
    machine->CheckMachineStatus();
    game.Step(2);
    const Engine::Transform* const pinPlace = machine->transform()->Find("Warnings/RepairPin");
    ASSERT_NE(pinPlace, nullptr);
    Engine::GameObject* const pin = pinPlace->gameObject();
    ASSERT_TRUE(pin->activeSelf()) << "the machine broke";
    // With the 2 frames above this makes 42, or 0.7 s; the 6 after it reach 48, or 0.8 s. The 750
    // ms mark, 45 frames, falls between the two checks.
    game.Step(40);  // 0.7 s
    EXPECT_EQ(arrow->ActiveNavigationIndex(), -1) << "not before 750 ms";
    game.Step(6);
    // The index matches the queue whose count is read at the end.
    EXPECT_EQ(arrow->ActiveNavigationIndex(), 1);
    EXPECT_EQ(arrow->Target(), pin->transform());
    EXPECT_TRUE(arrow->navigation.Get()->activeSelf());
    EXPECT_NE(arrow->icon.Get()->sprite(), nullptr) << "the machine's icon for its level";
    EXPECT_EQ(QuorVella::ShopRunCounters::Current().navigationTargets, std::vector<std::string>{pin->name()});

    machine->Repair();
    // The test itself cancels nothing: the repair alone has to hide the arrow and empty the queue
    // within three frames.
    game.Step(3);
    EXPECT_FALSE(arrow->navigation.Get()->activeSelf());
    EXPECT_EQ(arrow->ActiveNavigationIndex(), -1);
    EXPECT_EQ(arrow->WaitingCount(1), 0u) << "the repaired machine's request is dropped";
}

}  // namespace
}  // namespace ShopTests
