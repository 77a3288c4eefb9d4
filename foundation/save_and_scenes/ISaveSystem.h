#pragma once

#include "platform/engine/async/Task.h"

#include <optional>
#include <string>

namespace QuorVella {

// The owner of the two saved-data documents of type TDocument: the player's, shared by every map,
// and the current map's.
template <class TDocument>
class ISaveSystem {
public:
    virtual ~ISaveSystem() = default;

    virtual TDocument* MapSavedData() const = 0;
    virtual TDocument* PlayerData() const = 0;

    // None stands for the current map.
    virtual Engine::Task<void> Load(std::optional<std::string> mapId) = 0;
    virtual Engine::Task<void> Save(std::optional<std::string> mapId) = 0;
};

}  // namespace QuorVella
