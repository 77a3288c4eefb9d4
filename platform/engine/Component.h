#pragma once

#include "platform/engine/Object.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Collider;
class Component;
class Fields;
class GameObject;
class Transform;

namespace detail {
// The engine callbacks a component type overrides, one bit each. The engine keeps a component only
// in the per-frame lists of the callbacks it overrides and skips the calls of the others, which
// would do nothing; a component made without its type known counts as overriding them all.
enum CallbackKind : uint16_t {
    kAwake = 1u << 0,
    kOnEnable = 1u << 1,
    kStart = 1u << 2,
    kFixedUpdate = 1u << 3,
    kUpdate = 1u << 4,
    kLateUpdate = 1u << 5,
    kOnDisable = 1u << 6,
    kOnDestroy = 1u << 7,
    kOnTriggerEnter = 1u << 8,
    kOnTriggerStay = 1u << 9,
    kOnTriggerExit = 1u << 10,
    kOnApplicationPause = 1u << 11,
    kOnApplicationFocus = 1u << 12,
    kOnApplicationQuit = 1u << 13,
    kAllCallbacks = (1u << 14) - 1,
};
template <class T>
constexpr uint16_t CallbackKindsOf();
struct ComponentCallbacks;
}  // namespace detail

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
    // Whether this component's type overrides the callbacks of `kinds` (detail::CallbackKind bits);
    // true for all of them when the component was made without its type known.
    bool Overrides(uint16_t kinds) const { return (_callbacks & kinds) != 0; }

private:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::ComponentCallbacks;
    GameObject* _gameObject = nullptr;
    bool        _awoken = false;
    bool        _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool        _started = false;
    bool        _startQueued = false;
    bool        _destroying = false;
    uint16_t    _callbacks = detail::kAllCallbacks;  // the callbacks the type overrides
    int         _listIndex[4] = {-1, -1, -1, -1};    // positions in the engine's component lists
};

namespace detail {

// Sets the callbacks a component overrides before the engine registers it.
struct ComponentCallbacks {
    static void Set(Component& component, uint16_t kinds) { component._callbacks = kinds; }
};

// A callback counts as not overridden only when `&T::Member` names the base's own member: an
// override, an overload or a non-public redeclaration anywhere between Component and T makes it
// read as overridden, so a doubt always ends in the call being made.
#define ENGINE_DETAIL_KEEPS_BASE(Member)                                                                     \
    requires {                                                                                               \
        { &T::Member } -> std::same_as<decltype(&Component::Member)>;                                        \
    }

template <class T>
constexpr uint16_t CallbackKindsOf() {
    static_assert(std::derived_from<T, Component>);
    uint16_t kinds = 0;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(Awake) ? 0 : kAwake;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnEnable) ? 0 : kOnEnable;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(Start) ? 0 : kStart;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(FixedUpdate) ? 0 : kFixedUpdate;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(Update) ? 0 : kUpdate;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(LateUpdate) ? 0 : kLateUpdate;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnDisable) ? 0 : kOnDisable;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnDestroy) ? 0 : kOnDestroy;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnTriggerEnter) ? 0 : kOnTriggerEnter;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnTriggerStay) ? 0 : kOnTriggerStay;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnTriggerExit) ? 0 : kOnTriggerExit;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnApplicationPause) ? 0 : kOnApplicationPause;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnApplicationFocus) ? 0 : kOnApplicationFocus;
    kinds |= ENGINE_DETAIL_KEEPS_BASE(OnApplicationQuit) ? 0 : kOnApplicationQuit;
    return kinds;
}

#undef ENGINE_DETAIL_KEEPS_BASE

}  // namespace detail

}  // namespace Engine
