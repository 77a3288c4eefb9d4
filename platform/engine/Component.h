#pragma once

#include "platform/engine/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider;
class Fields;
class GameObject;
class Transform;

// Declares a component's registered type name inside its class body; pair it with
// ENGINE_REGISTER_COMPONENT in the .cpp so scenes can create it by that name.
#define ENGINE_COMPONENT(NameText)                                                                           \
public:                                                                                                      \
    static constexpr std::string_view StaticTypeName = NameText;                                             \
    std::string_view                  TypeName() const override {                                            \
        return StaticTypeName;                                                              \
    }                                                                                                        \
                                                                                                             \
private:

// Base of every scene component (its lookup templates are defined in GameObject.h). The engine calls the
// lifecycle members in its fixed order: Awake and OnEnable when the component becomes part of an active
// object, Start before its first frame step, FixedUpdate per fixed step, Update and LateUpdate per frame,
// OnDisable and OnDestroy on the way out. An exception escaping any of them is logged and ends that call
// only.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual std::string_view TypeName() const { return "Component"; }

    // Declares the serialised fields once; used by scene loading, cloning and debug dumps.
    virtual void Reflect(Fields& fields);

    GameObject*        gameObject() const { return _gameObject; }
    Transform*         transform() const;
    const std::string& tag() const;
    bool               CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }

    // The engine's lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Behaviours can be switched off; plain components always count as enabled.
    virtual bool IsBehaviour() const { return false; }
    virtual bool IsEnabledSelf() const { return true; }

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }
    // True from the moment the engine starts destroying the component (its OnDestroy included).
    bool IsDestroying() const { return _destroying; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* _gameObject = nullptr;
    bool        _awoken = false;
    bool        _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool        _started = false;
    bool        _startQueued = false;
    bool        _destroying = false;
    int         _updateIndex = -1;  // position in the engine's update list
};

}  // namespace Engine
