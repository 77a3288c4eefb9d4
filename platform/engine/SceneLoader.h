#pragma once

#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Fields;
class GameObject;
class ScriptableObject;
class Transform;

// A prefab: a stored object hierarchy under `<content>/prefabs/<name>.json`, instantiated as
// many times as needed.
class Prefab final : public Object {
public:
    ~Prefab() override;
    // The prefab with this name (cached), or none when the file does not exist. A malformed file
    // throws ContentException.
    static std::shared_ptr<Prefab> Load(std::string_view name);
    // A prefab from JSON text (the same format as a file), named `name` in error messages.
    static std::shared_ptr<Prefab> FromText(std::string name, std::string_view text);
    static void                    ClearCache();

    struct Data;
    const Data& data() const { return *_data; }

private:
    Prefab() = default;
    std::unique_ptr<Data> _data;
};

// A data field that names a prefab: it is written as the prefab's name and read back by loading
// that prefab ("" reads as none). A name with no prefab behind it throws ContentException naming
// `owner` and the field.
void PrefabField(Fields& fields, std::string_view name, std::shared_ptr<Prefab>& prefab,
                 std::string_view owner);

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Builds scene objects from their JSON form. Objects are
//   {"name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//    "components": [{"type", "enabled", "fields": {...}}], "children": [...]}
// and a reference field is {"ref": "Root/Child", "component": "Type"} (in prefabs the path is
// relative to the prefab root, "" naming the root itself) or {"id": instanceId}. An object may
// instead be a prefab instance, {"prefab": "Name", "name", "tag", "layer", "active",
// "transform"}: the prefab's object with those given over its own (references inside it are read
// below the instance's root, as when the prefab is instantiated). Every error names the file, the
// object and the field.
class SceneLoader {
public:
    // Builds a scene file's objects into the scene and wakes them; returns the roots.
    static std::vector<GameObject*> LoadSceneFile(const std::string& path, int sceneHandle);
    // Builds a scene from JSON text; `source` names it in errors.
    static std::vector<GameObject*> LoadSceneText(std::string_view text, const std::string& source,
                                                  int sceneHandle);
    // Clones a hierarchy; `place` runs on the clone before it wakes.
    static GameObject* Clone(const GameObject* original, Transform* parent,
                             const std::function<void(GameObject*)>& place);
    static GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent,
                                         const std::function<void(GameObject*)>& place);
    // A data asset from its text {"type": "<TypeName>", "fields": {...}}; `source` names it in
    // errors. Assets cannot reference scene objects.
    static std::shared_ptr<ScriptableObject> LoadAsset(std::string_view text, const std::string& source);
    // The object and its components as JSON text (for debugging).
    static std::string Dump(const GameObject* object);
};

}  // namespace Engine
