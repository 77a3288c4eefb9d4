#pragma once

#include "platform/engine/Errors.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

#include <string>

namespace MetaKit::Tembu::UI::Tutorials {

// A tutorial or step the runner keeps across awaits. When it is a scene component it may be
// destroyed while the runner waits; Get then throws instead of reaching freed memory, so the
// run records an error. A target that is not an engine object is the caller's to keep alive.
template <class T>
class TutorialTarget {
public:
    TutorialTarget(T* target, const char* what) : _target(target), _what(what) {
        if (Engine::Object* const object = dynamic_cast<Engine::Object*>(target)) {
            _object.Reset(object);
            _tracked = true;
        }
    }

    T* Raw() const { return _target; }

    // The target; throws NullReferenceException for none and MissingReferenceException once its
    // object has been destroyed.
    T& Get() const {
        if (_target == nullptr) {
            throw Engine::NullReferenceException();
        }
        if (_tracked && _object == nullptr) {
            throw Engine::MissingReferenceException(
                std::string("The ") + _what +
                " has been destroyed but the tutorial runner is still using it.");
        }
        return *_target;
    }

private:
    T*                          _target;
    const char*                 _what;  // "tutorial", "tutorial step": names it in the error
    Engine::Ref<Engine::Object> _object;
    bool                        _tracked = false;
};

}  // namespace MetaKit::Tembu::UI::Tutorials
