#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

#include <string>
#include <type_traits>
#include <vector>

namespace QuorVella::Scripts::Helper {

namespace detail {
// True inside the engine's editor (its Windows or macOS editor platform); false on a device.
bool RunsInEditor();
}  // namespace detail

// Base of a scene component of which one instance should exist; T is the subclass itself:
//     class Sound final : public Singleton<Sound> { ... };
//
// `Instance()` finds the instance on first use (creating one when the scene has none) and keeps
// it. The holder is a weak handle: once that object is destroyed, Instance() gives nullptr
// instead of a dangling pointer (and in the editor, where the destruction step drops the holder,
// the next call looks again).
//
// The four flags are per T and false unless the subclass (or its set-up code) sets them:
// Persist keeps the object across scene loads, DestroyOthers removes extra instances,
// FindInactive also searches inactive objects, and Lazy makes the creation step do nothing.
//
// The log messages name the type as the letter "T" itself.
template <class T>
class Singleton : public Engine::Behaviour {
public:
    static inline bool Persist = false;
    static inline bool DestroyOthers = false;
    static inline bool FindInactive = false;
    static inline bool Lazy = false;

    static T* Instance();

    static bool ApplicationIsQuitting() { return detail::RunsInEditor(); }

    // The creation step; subclasses hook into AwakeSingleton instead.
    void Awake() final;
    // Drops the holder in the editor; nothing on a device. A subclass that overrides it calls it.
    void OnDestroy() override;

protected:
    Singleton() = default;
    virtual void AwakeSingleton() {}

private:
    static T*   Resolve();
    static void RemoveExtra(Singleton* extra);

    static inline Engine::Ref<T> s_instance;
    static inline bool           s_resolved = false;

    bool _removedAsExtra = false;  // already told to go, so its own creation step need not repeat it
};

// ---- template definitions ----

template <class T>
T* Singleton<T>::Instance() {
    if (!s_resolved) {
        return Resolve();
    }
    return s_instance.Get();
}

template <class T>
T* Singleton<T>::Resolve() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "Singleton<T> needs T to derive from it");
    const std::vector<T*> candidates = Engine::FindObjectsOfType<T>(FindInactive);
    if (candidates.size() > 1) {
        Engine::Debug::LogWarningFormat("[Singleton] {0} instances of '{1}'!", candidates.size(), "T");
        if (DestroyOthers) {
            for (size_t i = 1; i < candidates.size(); ++i) {
                RemoveExtra(candidates[i]);
            }
        }
    }
    if (!candidates.empty()) {
        s_instance.Reset(candidates.front());
        s_resolved = true;
        return candidates.front();
    }

    // None in the scene: make one. The object is built inactive so that the holder is set before
    // the new component's creation step runs; that step asks for Instance() again and must find
    // this very component, not resolve a second one.
    Engine::GameObject* const object = Engine::GameObject::Create("T [Singleton]");
    object->SetActive(false);
    T* const created = object->AddComponent<T>();
    s_instance.Reset(created);
    s_resolved = true;
    object->SetActive(true);
    Engine::Debug::LogWarning("[Singleton] An instance of 'T' is needed in the scene, so '" + object->name() +
                              "' was created" + (Persist ? " and is kept across scene loads." : "."));
    return s_instance.Get();
}

template <class T>
void Singleton<T>::RemoveExtra(Singleton* extra) {
    extra->_removedAsExtra = true;
    Engine::Debug::LogWarning("[Singleton] Deleting extra 'T' instance attached to '" +
                              extra->gameObject()->name() + "'");
    Engine::Destroy(extra);
}

template <class T>
void Singleton<T>::Awake() {
    if (Lazy) {
        return;
    }
    T* const instance = Instance();
    if (_removedAsExtra) {
        return;
    }
    if (instance != static_cast<T*>(this) && DestroyOthers) {
        RemoveExtra(this);
        return;
    }
    AwakeSingleton();
    if (Persist) {
        Engine::DontDestroyOnLoad(gameObject());
    }
}

template <class T>
void Singleton<T>::OnDestroy() {
    if (ApplicationIsQuitting()) {
        s_instance.Reset(nullptr);
        s_resolved = false;
    }
}

}  // namespace QuorVella::Scripts::Helper
