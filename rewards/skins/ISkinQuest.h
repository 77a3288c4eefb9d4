#pragma once

#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QuorVella {
class SaveSystem;
}  // namespace QuorVella

namespace SkinSystem {

// The quest of a locked quest skin: a goal on one of the player's lifetime counters. Its cell
// creates it, lets it listen, and is told to grant the skin when the counter reaches the target.
class ISkinQuest {
public:
    virtual ~ISkinQuest() = default;

    // The counter has reached the target.
    virtual bool IsQuestCompleted() = 0;
    // Keeps the save system and starts listening; the task is complete when returned.
    virtual Engine::Task<void> Initalize(std::shared_ptr<QuorVella::SaveSystem> saveSystem) = 0;
    virtual int32_t            GetCurrentProgress() = 0;
    virtual int32_t            GetTargetProgress() const = 0;
    // What the panel shows under the locked skin.
    virtual std::string GetQuestDescription() const = 0;
    // Stops listening, then tells the cell to grant the skin; once.
    virtual void CompleteQuest() = 0;
    // Stops listening without completing: the cell goes away or its scene ends.
    virtual void StopListening() = 0;
};

}  // namespace SkinSystem
