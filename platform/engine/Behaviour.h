#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/async/Cancellation.h"

#include <memory>

namespace Engine {

// A component that can be switched on and off and can run routines (per-frame coroutines).
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void set_enabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    bool IsBehaviour() const override { return true; }
    bool IsEnabledSelf() const override { return _enabled; }

    // Starts a routine: it runs at once to its first wait and is then stepped once per frame.
    // It ends when it returns, when stopped, or when this object is destroyed or deactivated.
    Coroutine StartCoroutine(Routine routine);
    void      StopCoroutine(Coroutine coroutine);
    void      StopAllCoroutines();

    // Cancelled by the engine when this component is destroyed, before its memory goes away, so
    // flows that wait on it unwind while the component still exists.
    CancellationToken destroyCancellationToken();

private:
    friend class Runtime;
    bool                                     _enabled = true;
    std::unique_ptr<CancellationTokenSource> _destroySource;
};

}  // namespace Engine

// Components reach their object and siblings through the templates defined with GameObject.
#include "platform/engine/GameObject.h"
