#pragma once

#include "foundation/events_and_popups/tasks/DefaultObjectRepository.h"
#include "foundation/events_and_popups/tasks/IObjectRepository.h"
#include "foundation/events_and_popups/tasks/PoolableBase.h"
#include "foundation/utils/spawner/IObjectSpawner.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace QuorVella::Scripts::ObjectSpawnerSystem {

// Fills a set of slot positions (the children of posParent, in order) with objects from a pool
// holder, one every interpolationPeriod seconds of game time, until every slot is used or
// maxSpawnCount objects are stored; then it idles until OnTake tells it an object was taken. A
// spawned object moves under parentSpace, keeping its world place, and the derived spawner's
// SpawnAnimation brings it to its slot.
template <class T>
requires std::derived_from<T, QuorVella::PoolableBase>
class Spawner : public Engine::Behaviour, public IObjectSpawner {
public:
    void Reflect(Engine::Fields& fields) override {
        Engine::Behaviour::Reflect(fields);
        fields.Field("parentSpace", parentSpace);
        fields.Field("maxSpawnCount", maxSpawnCount);
        fields.Field("posParent", posParent);
        fields.Field("pool", pool);
        fields.Field("interpolationPeriod", interpolationPeriod);
    }

    std::shared_ptr<QuorVella::SceneObjectRepository> Repo() const override { return _repo; }
    void set_Repo(std::shared_ptr<QuorVella::SceneObjectRepository> value) override {
        _repo = std::move(value);
    }

    // Restarts the spawning routine when it is not running.
    void OnTake() override {
        // A routine the engine ended (the object was switched off) no longer counts as running.
        if (_isActive && !_spawning.IsRunning()) {
            _isActive = false;
        }
        if (!_isActive) {
            _spawning = StartCoroutine(ObjectSpawning());
        }
    }

    // The creation step: the slots and a repository over them.
    void Awake() override {
        Engine::Transform* const slotsParent = posParent.Get();
        if (slotsParent == nullptr) {
            throw Engine::InvalidOperationException(
                "The spawner on " + gameObject()->name() +
                " needs posParent, whose children are its slot positions.");
        }
        std::vector<Engine::Ref<Engine::Transform>> slots;
        for (Engine::Transform* const child : slotsParent->children()) {
            slots.emplace_back(child);
        }
        _repo = std::make_shared<QuorVella::DefaultObjectRepository>(slots);
    }

    // The first frame starts spawning.
    void Start() override { _spawning = StartCoroutine(ObjectSpawning()); }

    // Takes an object from the pool, stores it and sends it to its slot.
    void SpawnObject() override {
        T* const holder = pool.Get();
        if (holder == nullptr || holder->Pool == nullptr) {
            throw Engine::InvalidOperationException(
                "The spawner on " + gameObject()->name() +
                " has no pool holder with a built pool to take objects from.");
        }
        if (_repo == nullptr) {
            throw Engine::InvalidOperationException("The spawner on " + gameObject()->name() +
                                                    " has no repository to store spawned objects in.");
        }
        Engine::GameObject* const obj = holder->Pool->Get();
        _repo->Add(obj);
        if (auto* const slots = dynamic_cast<QuorVella::DefaultObjectRepository*>(_repo.get())) {
            Engine::Transform* const target = slots->GetFirstAvailableTransform();
            obj->transform()->SetParent(parentSpace.Get(), true);
            SpawnAnimation(target, obj->transform());
        }
    }

    // True while the spawning routine runs.
    bool IsActive() const { return _isActive; }

    Engine::Ref<Engine::Transform> parentSpace;              // receives spawned objects
    int32_t                        maxSpawnCount = 0;        // objects stored at most
    Engine::Ref<Engine::Transform> posParent;                // its children are the slots
    Engine::Ref<T>                 pool;                     // the pool holder objects come from
    float                          interpolationPeriod = 1;  // seconds between two spawns

protected:
    Spawner() = default;

    // One object per interpolationPeriod while there is room; stepped by the frame loop.
    virtual Engine::Routine ObjectSpawning() {
        _isActive = true;
        while (HasRoom()) {
            co_await Engine::WaitForSeconds(interpolationPeriod);
            SpawnObject();
        }
        _isActive = false;
    }

    // Brings the spawned object to its slot (a tween, or a plain move).
    virtual void SpawnAnimation(Engine::Transform* targetTra, Engine::Transform* obj) = 0;

private:
    // Room in the slots (known for the slot repository only) and under maxSpawnCount.
    bool HasRoom() const {
        if (_repo == nullptr) {
            return false;
        }
        if (auto* const slots = dynamic_cast<const QuorVella::DefaultObjectRepository*>(_repo.get())) {
            return slots->HasSpace() && slots->Count() < maxSpawnCount;
        }
        return static_cast<int64_t>(_repo->GetAll().Count()) < maxSpawnCount;
    }

    std::shared_ptr<QuorVella::SceneObjectRepository> _repo;
    bool                                              _isActive = false;
    Engine::Coroutine                                 _spawning;
};

}  // namespace QuorVella::Scripts::ObjectSpawnerSystem
