#pragma once

#include "foundation/events_and_popups/tasks/IObjectRepository.h"

#include <memory>

namespace QuorVella::Scripts::ObjectSpawnerSystem {

// Something that fills a repository with spawned objects.
class IObjectSpawner {
public:
    virtual ~IObjectSpawner() = default;

    // Spawns one object into the repository.
    virtual void SpawnObject() = 0;
    // To be called after an object was taken out of the repository: spawning resumes.
    virtual void                                              OnTake() = 0;
    virtual std::shared_ptr<QuorVella::SceneObjectRepository> Repo() const = 0;
    virtual void set_Repo(std::shared_ptr<QuorVella::SceneObjectRepository> value) = 0;
};

}  // namespace QuorVella::Scripts::ObjectSpawnerSystem
