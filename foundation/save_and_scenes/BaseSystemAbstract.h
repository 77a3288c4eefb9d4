#pragma once

#include "foundation/save_and_scenes/ISceneSystem.h"
#include "platform/engine/Behaviour.h"

#include <exception>
#include <string>

namespace QuorVella {

// Base of every scene system: a scene component that the map's host initialises in the order its
// systemRefs list them and releases when the scene goes away.
//
// InitializeSystem's convention, which every subclass follows: return at once when already
// initialised; do its own set-up; then CompleteInitialization, which sets the initialised flag and
// tells OnInitializeComplete (clearing it first, unless the subclass keeps it set).
class BaseSystemAbstract : public Engine::Behaviour, public ISceneSystem {
public:
    bool IsInitialized() const override { return _isInitialized; }
    // The concrete type's name as C++ spells it, namespaces joined with "::"
    // ("QuorVella::SoundManager"); the same form for every system.
    std::string                 SystemName() const final;
    InitializeCompleteCallback& OnInitializeComplete() override { return _onInitializeComplete; }

    void InitializeSystem() override = 0;
    // Nothing to undo here; subclasses with partial set-up override it.
    void OnInitializeFailed(std::exception_ptr error) override;
    // Nothing to release here.
    void ReleaseSystem() override;

protected:
    // Sets the initialised flag and calls OnInitializeComplete with this system when one is set.
    // The callback is taken out before it runs when `clearCallback` is true, so a callback that
    // sets a new one keeps it.
    void CompleteInitialization(bool clearCallback = true);

    bool _isInitialized = false;

private:
    InitializeCompleteCallback _onInitializeComplete;
};

}  // namespace QuorVella
