/*
 * Carries out scene-object operations by combining state kept on each object (its own active flag,
 * component list and scene handle) with the shared `Runtime` registry. Changes to activity,
 * components or lifetime are passed on to `Runtime`, and searches walk its objects and skip
 * inactive ones. Copies are built by `SceneLoader`, with a callback to place them. The helpers in
 * `detail` serve saving of references and ordering of components.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

namespace Engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::NewGameObject(std::move(name), parent, 0);
}

// Climbs the parents recursively, so one switched-off ancestor makes the whole branch below it
// inactive. The alive test comes before `_transform` is touched.
bool GameObject::activeInHierarchy() const {
    if (!_activeSelf || !IsAlive()) {
        return false;
    }
    const Transform* parent = _transform->parent();
    return parent == nullptr || parent->gameObject()->activeInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) {
        return;
    }
    // The effective state is sampled before and after the flag changes, because only a real change
    // may activate or deactivate. Under an inactive parent both samples are false: the flag is
    // stored and neither call is made.
    const bool wasActive = activeInHierarchy();
    _activeSelf = value;
    Runtime::StructureChanged();
    const bool isActive = activeInHierarchy();
    if (wasActive && !isActive) {
        Runtime::Deactivate(this);
    } else if (!wasActive && isActive) {
        Runtime::Activate(this);
    }
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    // The raw pointer is taken first because the move empties `component`. The list already owns
    // the component when `Runtime` registers it.
    Component* raw = component.get();
    _components.push_back(std::move(component));
    Runtime::RegisterComponent(this, raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto component = ComponentFactory::Create(typeName);
    if (!component) {
        throw ArgumentException(fmt::format("Unknown component type '{}'.", typeName));
    }
    // `keep` holds a share of the ownership, so `IsAlive` can still be asked if the component was
    // destroyed while being attached. In that case the caller gets nullptr instead of a dead
    // component.
    const std::shared_ptr<Component> keep = detail::AddComponentPrepared(this, std::move(component));
    return keep->IsAlive() ? keep.get() : nullptr;
}

std::shared_ptr<Component> GameObject::SharedComponent(const Component* component) const {
    for (const auto& each : _components) {
        if (each.get() == component) {
            return each;
        }
    }
    return nullptr;
}

// Built from the object up to its root by prepending: "Gun" under "Hand" under "Player" gives
// "Player/Hand/Gun".
std::string GameObject::HierarchyPath() const {
    std::string path = name();
    for (const Transform* at = _transform->parent(); at != nullptr; at = at->parent()) {
        path = at->gameObject()->name() + "/" + path;
    }
    return path;
}

// Matches the path from its end without building the full string. For "Player/Gun" on "Gun" it
// strips "Gun", then "/", then "Player", and succeeds because root and text run out together.
// "Gun" alone fails here, since a parent is left with no text to match.
bool GameObject::HasHierarchyPath(std::string_view path) const {
    const Transform* at = _transform;
    while (at != nullptr) {
        const std::string& name = at->gameObject()->name();
        if (path.size() < name.size() || path.substr(path.size() - name.size()) != name) {
            return false;
        }
        path.remove_suffix(name.size());
        at = at->parent();
        if (at == nullptr) {
            return path.empty();
        }
        if (path.empty() || path.back() != '/') {
            return false;
        }
        path.remove_suffix(1);
    }
    return false;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // A slash anywhere switches to matching the full path from the root; otherwise the bare name
    // matches at any depth.
    const bool  isPath = nameOrPath.find('/') != std::string_view::npos;
    GameObject* found = nullptr;
    Runtime::ForEachObject([&](GameObject* object) {
        // The name test goes first, so the climb through the parents for activity is made only for
        // objects that match. Returning false ends the walk at the first hit.
        if ((isPath ? object->HasHierarchyPath(nameOrPath) : object->name() == nameOrPath) &&
            object->activeInHierarchy()) {
            found = object;
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Runtime::ForEachObject([&](GameObject* object) {
        if (object->CompareTag(tag) && object->activeInHierarchy()) {
            found = object;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Runtime::ForEachObject([&](GameObject* object) {
        if (object->CompareTag(tag) && object->activeInHierarchy()) {
            found.push_back(object);
        }
        return true;
    });
    return found;
}

void Destroy(Object* object, float delaySeconds) {
    Runtime::QueueDestroy(object, delaySeconds);
}

// A null pointer fails both casts, so nothing happens.
void DestroyImmediate(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        Runtime::DestroyNow(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        Runtime::DestroyComponentNow(component);
    }
}

void DontDestroyOnLoad(Object* object) {
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->gameObject();
        }
    }
    if (gameObject == nullptr || !gameObject->IsAlive()) {
        return;
    }
    // Only roots can be moved, since a child belongs to the scene of its root; a child stays where
    // it is and a warning is logged.
    if (gameObject->transform()->parent() != nullptr) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    detail::MoveRootToScene(gameObject, SceneManager::DontDestroyOnLoadHandle());
}

namespace detail {

void MoveRootToScene(GameObject* root, int sceneHandle) {
    if (root->_sceneHandle == sceneHandle) {
        return;
    }
    // The root is taken off its old scene's list while `_sceneHandle` still names that scene; the
    // loop below overwrites the handle on the root and all its descendants.
    SceneManager::RemoveRoot(root->_sceneHandle, root);
    SceneManager::AddRoot(sceneHandle, root);
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* at = stack.back();
        stack.pop_back();
        at->gameObject()->_sceneHandle = sceneHandle;
        for (Transform* child : at->children()) {
            stack.push_back(child);
        }
    }
}

}  // namespace detail

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (original == nullptr || !original->IsAlive()) {
        throw ArgumentException("The Object you want to instantiate is null.");
    }
    const glm::vec3 worldPosition = original->transform()->position();
    const glm::quat worldRotation = original->transform()->rotation();
    // The callback captures locals by reference, so it is valid only during this call. With
    // `worldPositionStays` the clone gets the original's world pose even under another parent;
    // without it the pose is left as `Clone` built it.
    GameObject*     clone = SceneLoader::Clone(original, parent, [&](GameObject* built) {
        if (worldPositionStays) {
            built->transform()->SetPositionAndRotation(worldPosition, worldRotation);
        }
    });
    return clone;
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    if (original == nullptr || !original->IsAlive()) {
        throw ArgumentException("The Object you want to instantiate is null.");
    }
    return SceneLoader::Clone(original, parent, [&](GameObject* built) {
        built->transform()->SetPositionAndRotation(position, rotation);
    });
}

std::vector<GameObject*> AllGameObjects() {
    return Runtime::Objects();
}

namespace detail {

// Attaches a copy of the pointer and returns the other, so the caller still owns a share even if
// the object drops the component meanwhile.
std::shared_ptr<Component> AddComponentPrepared(GameObject* object, std::shared_ptr<Component> component) {
    if (object == nullptr || !object->IsAlive()) {
        throw MissingReferenceException(
            "The game object has been destroyed but you are still trying to access it.");
    }
    object->Attach(component);
    return component;
}

size_t IndexInParentComponents(const GameObject* object, const Component* component) {
    const auto& list = object->components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == component) {
            return i;
        }
    }
    throw ArgumentException("The component does not belong to its game object.");
}

// Gives a component's place as (object's storage index, index in its component list). Pairs
// compare by the first number, then the second, so (2, 5) comes before (3, 0). Empty means the
// walk would pass the component over.
std::optional<std::pair<size_t, size_t>> ObjectWalkPlace(const Component* component, bool includeInactive) {
    // What Runtime::StorageAt and ForEachObjectOfType let through.
    const GameObject* const object = component != nullptr ? component->gameObject() : nullptr;
    // A null component leaves `object` null, which ends the test before `component` is
    // dereferenced. A negative storage index must be ruled out here, as the cast to `size_t` below
    // would turn it into a huge number.
    if (object == nullptr || !component->IsAlive() || !object->IsAlive() || object->_destroying ||
        object->_storageIndex < 0) {
        return std::nullopt;
    }
    if (!includeInactive && (!object->activeInHierarchy() || !component->IsEnabledSelf())) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<size_t>(object->_storageIndex),
                          IndexInParentComponents(object, component));
}

// Lets a saved reference name its object whether the field holds the object itself or one of its
// components; null stays null.
GameObject* OwnerObject(Object* target) {
    if (target == nullptr) {
        return nullptr;
    }
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        return object;
    }
    if (auto* component = dynamic_cast<Component*>(target)) {
        return component->gameObject();
    }
    return nullptr;
}

// Null and game objects both fail the cast and give "", the value `ReferenceSlot` uses for a game
// object.
std::string ComponentTypeName(Object* target) {
    if (auto* component = dynamic_cast<Component*>(target)) {
        return std::string(component->TypeName());
    }
    return {};
}

}  // namespace detail
}  // namespace Engine
