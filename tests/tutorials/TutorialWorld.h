#pragma once

#include "foundation/save_and_scenes/RemoteConfigSystem.h"
#include "foundation/save_and_scenes/SaveSystem.h"
#include "foundation/save_and_scenes/SavedData.h"
#include "ledger/core/PavroSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "tests/support/BootedMap01.h"
#include "tests/support/TaskSupport.h"
#include "tutorials/TutorialAbstract.h"
#include "tutorials/TutorialPointer.h"
#include "tutorials/TutorialSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TutorialTests {

using Quorvella::Managers::TutorialSystem;
using Quorvella::Tutorial::TutorialAbstract;
using TargetVariant = TutorialAbstract::TargetVariant;

// A tutorial element of the tests' own: its id and target variant are taken from NextId and
// NextVariant when it is made, and it counts what the system asks of it.
class TestTutorial final : public TutorialAbstract {
    ENGINE_COMPONENT("TutorialTests.TestTutorial")

public:
    static inline std::string   NextId;
    static inline TargetVariant NextVariant = TargetVariant::General;

    std::string TutorialId() const override { return _id; }

    void ShowTutorial(Engine::GameObject* pointer) override {
        ++shows;
        TutorialAbstract::ShowTutorial(pointer);
    }

    std::shared_ptr<Engine::Sprite> GetNavigationSprite() override { return sprite; }

    Engine::Task<void> SetTargetTutorialHandler(std::any eventData) override {
        co_await RunTargetHandler(std::move(eventData), _variant);
    }

    int                             shows = 0;
    std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create("TestIcon", Engine::Rect{0, 0, 8, 8});

private:
    std::string   _id = NextId;
    TargetVariant _variant = NextVariant;
};

// An element in the loaded scene on an object of its own.
inline TestTutorial* MakeElement(const std::string& id, TargetVariant variant = TargetVariant::General) {
    TestTutorial::NextId = id;
    TestTutorial::NextVariant = variant;
    return Engine::GameObject::Create("Tutorial " + id)->AddComponent<TestTutorial>();
}

inline std::shared_ptr<TutorialSystem> RunningSystem() {
    return TutorialSystem::Find();
}

template <class T>
std::shared_ptr<T> SystemOf() {
    return MetaKit::MetaKitCoordinator::Instance()->GetSystem<T>();
}

// A second tutorial system over the running game's documents, ledger and remote configuration:
// what a restart of the app would build.
inline std::shared_ptr<TutorialSystem> FreshSystem(Engine::GameObject* pointer = nullptr) {
    auto system = std::make_shared<TutorialSystem>(SystemOf<QuorVella::SaveSystem>(),
                                                   SystemOf<TembuPavro::Core::PavroSystem>(),
                                                   SystemOf<QuorVella::RemoteConfigSystem>(), pointer);
    TestSupport::Await(system->InitializeAsync());
    return system;
}

// A table of uncompleted tutorials, each with the given conditions, in the order given.
inline TutorialSystem::Uncompleted
Table(const std::vector<std::pair<std::string, std::vector<TutorialSystem::TutorialCondition>>>& entries) {
    TutorialSystem::Uncompleted table;
    for (const auto& [id, conditions] : entries) {
        TutorialSystem::TutorialData data;
        data.conditions = conditions;
        table.Add(id, std::move(data));
    }
    return table;
}

inline TutorialSystem::TutorialCondition Condition(int32_t type, std::string id = "", int32_t count = 0) {
    TutorialSystem::TutorialCondition condition;
    condition.type = type;
    condition.id = std::move(id);
    condition.count = count;
    return condition;
}

constexpr int kFramesPerSecond = 60;

inline void StepSeconds(float seconds) {
    TestSupport::BootedMap01::Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f));
}

}  // namespace TutorialTests
