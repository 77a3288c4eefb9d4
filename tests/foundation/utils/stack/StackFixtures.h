#pragma once

#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"
#include "foundation/utils/stack/CollisionHandler.h"
#include "foundation/utils/stack/ICollectable.h"
#include "foundation/utils/stack/IItemGiveAble.h"
#include "foundation/utils/stack/IItemTakeAble.h"
#include "foundation/utils/stack/ItemType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/async/Task.h"

#include <any>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace StackFixtures {

using General::ItemType;
using QuorVella::DefaultObjectRepository;
using QuorVella::Scripts::StackSystem::CollisionHandler;
using QuorVella::Scripts::StackSystem::ICollectable;
using QuorVella::Scripts::StackSystem::IItemGiveAble;
using QuorVella::Scripts::StackSystem::IItemTakeAble;

// Tests need kinds that differ, not particular named ones, so plain numbers are cast.
inline ItemType Kind(int value) {
    return static_cast<ItemType>(value);
}

// A carried item that records the payloads its Collect and Drop receive.
class TestItem final : public Engine::Behaviour, public ICollectable {
public:
    ItemType Type() const override { return type; }
    float    TargetY() const override { return targetY; }
    void     set_TargetY(float value) override { targetY = value; }
    float    DistanceValue() const override { return distance; }

    Engine::Task<void> Collect(std::any obj) override {
        // The any must hold exactly a Transform*, which may be null; another type throws
        // std::bad_any_cast.
        collectedInto.push_back(std::any_cast<Engine::Transform*>(obj));
        // A finished task lets the caller go on without waiting for a frame, so tests can check
        // the end event right after the call.
        return Engine::Task<void>::CompletedTask();
    }
    Engine::Task<void> Drop(std::any obj) override {
        droppedInto.push_back(std::any_cast<Engine::Transform*>(obj));
        return Engine::Task<void>::CompletedTask();
    }

    ItemType                        type = Kind(0);
    // Layout heights start at 0 and grow, so -1 marks an item that has not been laid out.
    float                           targetY = -1;
    float                           distance = 0.5f;
    std::vector<Engine::Transform*> collectedInto;
    std::vector<Engine::Transform*> droppedInto;
};

// A source over a slot repository.
class TestSource final : public Engine::Behaviour, public IItemGiveAble {
public:
    std::shared_ptr<QuorVella::SceneObjectRepository> GetRepository() override { return repo; }
    // The null test comes first, so a source without a repository answers false.
    bool CheckRepo() override { return repo != nullptr && repo->HasItem(); }

    std::shared_ptr<DefaultObjectRepository> repo;
};

// A sink with one repository per kind it takes.
class TestSink final : public Engine::Behaviour, public IItemTakeAble {
public:
    std::shared_ptr<QuorVella::SceneObjectRepository> GetRepository(ItemType type) override {
        // Looks at repos alone and gives null for an unknown kind; whether the kind is accepted is
        // a separate matter, answered by CheckRepo from takes.
        const auto found = repos.find(type);
        return found == repos.end() ? nullptr : found->second;
    }
    bool CheckRepo(ItemType type) override { return takes.count(type) != 0; }

    std::set<ItemType>                                           takes;
    std::map<ItemType, std::shared_ptr<DefaultObjectRepository>> repos;
};

// A handler whose two queries answer what the test set.
class TestHandler final : public CollisionHandler {
public:
    bool CollectQueryChecker(std::any& obj) override {
        ++collectQueries;
        // The payload is written even when the answer is false, so a caller must go by the
        // returned value and not by whether obj is filled.
        obj = collectPayload;
        return collectAnswer;
    }
    bool DropQueryChecker(std::any& obj) override {
        ++dropQueries;
        obj = dropPayload;
        return dropAnswer;
    }

    bool     collectAnswer = false;
    bool     dropAnswer = false;
    std::any collectPayload;
    std::any dropPayload;
    int      collectQueries = 0;
    int      dropQueries = 0;
};

// Slots are new root objects named by number, such as SinkSlot0 to SinkSlot4 for a count of 5. A
// count of zero gives an empty list.
inline std::vector<Engine::Ref<Engine::Transform>> MakeSlots(const std::string& prefix, int count) {
    std::vector<Engine::Ref<Engine::Transform>> slots;
    for (int i = 0; i < count; ++i) {
        slots.emplace_back(Engine::GameObject::Create(prefix + std::to_string(i))->transform());
    }
    return slots;
}

}  // namespace StackFixtures
