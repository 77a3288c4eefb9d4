#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class GameObject;
void DontDestroyOnLoad(Object* object);
namespace detail {
std::shared_ptr<Component> AddComponentPrepared(GameObject* object, std::shared_ptr<Component> component);
// Makes a root object, with everything below it, a root of another scene.
void MoveRootToScene(GameObject* root, int sceneHandle);
// Where a walk of every object (FindObjectsOfType) meets the component: its object's place in the
// engine's storage (creation order) and its own place in the object's list; nothing when that walk
// would skip it (destroyed, not on a live object, or inactive or disabled when those are left out).
std::optional<std::pair<size_t, size_t>> ObjectWalkPlace(const Component* component, bool includeInactive);
}  // namespace detail

// A scene object: a name, tag, layer, active flag, a transform and an ordered list of
// components. The engine owns every game object; code holds them through `Ref<GameObject>`.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under `parent`) and returns it.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);

    Transform*         transform() const { return _transform; }
    const std::string& tag() const { return _tag; }
    void               set_tag(std::string value) { _tag = std::move(value); }
    bool               CompareTag(std::string_view tag) const { return _tag == tag; }
    int                layer() const { return _layer; }
    void               set_layer(int value) { _layer = value; }
    bool               activeSelf() const { return _activeSelf; }
    bool               activeInHierarchy() const;
    // Activates or deactivates the object; children follow through the hierarchy.
    void  SetActive(bool value);
    Scene scene() const { return Scene(_sceneHandle); }

    template <class T>
    T* AddComponent();
    // Adds a component by its registered type name (throws ArgumentException when unknown).
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its children depth-first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    bool TryGetComponent(T*& component) const {
        component = GetComponent<T>();
        return component != nullptr;
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }
    std::shared_ptr<Component>                     SharedComponent(const Component* component) const;

    // The active object with this name, or this path of names ("Root/Child"); nullptr when none.
    static GameObject*              Find(std::string_view nameOrPath);
    static GameObject*              FindWithTag(std::string_view tag);
    static GameObject*              FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // "Root/Child/Leaf", from the scene root.
    std::string HierarchyPath() const;
    // Whether HierarchyPath() is `path`, compared from the leaf up without building the path.
    bool HasHierarchyPath(std::string_view path) const;

private:
    friend class Runtime;
    friend class Transform;
    friend void DontDestroyOnLoad(Object* object);
    friend void detail::MoveRootToScene(GameObject* root, int sceneHandle);
    friend std::optional<std::pair<size_t, size_t>> detail::ObjectWalkPlace(const Component*, bool);
    friend std::shared_ptr<Component> detail::AddComponentPrepared(GameObject*, std::shared_ptr<Component>);
    GameObject() = default;
    void Attach(std::shared_ptr<Component> component);

    Transform*                              _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components;
    std::string                             _tag = "Untagged";
    int                                     _layer = 0;
    bool                                    _activeSelf = true;
    bool                                    _destroying = false;
    int                                     _sceneHandle = 0;
    int                                     _storageIndex = -1;
};

// Destroys an object or component at the end of the frame, or after `delaySeconds` of game time.
void        Destroy(Object* object, float delaySeconds = 0);
inline void Destroy(const Ref<GameObject>& object, float delaySeconds = 0) {
    Destroy(object.Get(), delaySeconds);
}
// Destroys at once, with OnDisable and OnDestroy, instead of at the end of the frame.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) alive across single scene loads.
void DontDestroyOnLoad(Object* object);

// Clones an object with its children and components. References inside the cloned hierarchy
// point at the clones; references outside it are kept.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const glm::vec3& position,
                                                        const glm::quat& rotation,
                                                        Transform*       parent = nullptr);

// Every game object the engine holds, in creation order.
std::vector<GameObject*> AllGameObjects();

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- template definitions ----

namespace detail {
std::shared_ptr<Component> AddComponentPrepared(GameObject* object, std::shared_ptr<Component> component);
size_t                     IndexInParentComponents(const GameObject* object, const Component* component);
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    auto component = std::make_shared<T>();
    T*   raw = component.get();
    detail::ComponentCallbacks::Set(*component, detail::CallbackKindsOf<T>());
    // Held here: a component may remove itself while it wakes.
    const std::shared_ptr<Component> keep = detail::AddComponentPrepared(this, std::move(component));
    return keep->IsAlive() ? raw : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (component->IsAlive()) {
            if (auto* typed = detail::ComponentCast<T>(component.get())) {
                return typed;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
        if (component->IsAlive()) {
            if (auto* typed = detail::ComponentCast<T>(component.get())) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (Transform* child : _transform->children()) {
        if (T* found = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (Transform* child : _transform->children()) {
        for (T* inChild : child->gameObject()->template GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(inChild);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = _transform; at != nullptr; at = at->parent()) {
        const GameObject* object = at->gameObject();
        if (!includeInactive && !object->activeInHierarchy()) {
            continue;
        }
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent,
                                                        bool worldPositionStays) {
    GameObject*  clone = Instantiate(original->gameObject(), parent, worldPositionStays);
    const size_t index = detail::IndexInParentComponents(original->gameObject(), original);
    return detail::ComponentCast<T>(clone->components().at(index).get());
}

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, const glm::vec3& position,
                                                        const glm::quat& rotation, Transform* parent) {
    GameObject*  clone = Instantiate(original->gameObject(), position, rotation, parent);
    const size_t index = detail::IndexInParentComponents(original->gameObject(), original);
    return detail::ComponentCast<T>(clone->components().at(index).get());
}

template <class Visit>
void Runtime::ForEachObject(Visit&& visit) {
    // Read afresh each time round: objects made during the walk are appended.
    const std::vector<std::unique_ptr<GameObject>>& storage = Storage();
    for (size_t i = 0; i < storage.size(); ++i) {
        GameObject* const object = storage[i].get();
        if (object != nullptr && object->IsAlive() && !object->_destroying) {
            if (!visit(object)) {
                return;
            }
        }
    }
}

namespace detail {
// Calls `visit` with each component of type T in creation order until it returns false.
// Walks the engine's storage in place: nothing is copied.
template <class T, class Visit>
void ForEachObjectOfType(bool includeInactive, Visit visit) {
    Runtime::ForEachObject([&](GameObject* object) {
        if (!includeInactive && !object->activeInHierarchy()) {
            return true;
        }
        for (const auto& component : object->components()) {
            if (!component->IsAlive() || (!includeInactive && !component->IsEnabledSelf())) {
                continue;
            }
            if (auto* typed = detail::ComponentCast<T>(component.get())) {
                if (!visit(typed)) {
                    return false;
                }
            }
        }
        return true;
    });
}
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObjectOfType<T>(includeInactive, [&found](T* each) {
        found = each;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    detail::ForEachObjectOfType<T>(includeInactive, [&found](T* each) {
        found.push_back(each);
        return true;
    });
    return found;
}

namespace detail {
template <class T>
T* ResolveReference(GameObject* object, std::string_view componentType) {
    if (object == nullptr) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return object->transform();
    } else {
        for (const auto& component : object->components()) {
            if (!componentType.empty() && component->TypeName() != componentType) {
                continue;
            }
            if (auto* typed = detail::ComponentCast<T>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
}
}  // namespace detail

}  // namespace Engine
