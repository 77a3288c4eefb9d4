/*
 * Turns JSON content into live object hierarchies and data assets, and writes hierarchies back as
 * JSON. Scenes, prefabs and clones all pass through BuildAndWake: the objects are built with the
 * lifecycle suspended, then references are resolved, and only then are the roots woken. A
 * BuildContext carries the state of one build down the recursion: the references noted so far, the
 * depth, the chain of prefabs and whether unknown members are reported. Parsed scene files and
 * loaded prefabs sit in static caches shared between builds. Malformed content ends the build with
 * an exception, and the objects built so far are discarded.
 */
#include "platform/engine/SceneLoader.h"

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HierarchyCopy.h"
#include "platform/engine/JsonRecordFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScriptableObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

using Json = JsonValue;

// The JSON in `root` stays as it was loaded: an instance's overrides go onto a copy of it.
// `warned` is mutable because instantiation receives a const Prefab and still has to set it.
struct Prefab::Data {
    std::string  name;
    Json         root;
    mutable bool warned = false;  // unknown fields are warned about on the first build only
};

namespace {

// A reference read from a field, resolved once the whole hierarchy exists.
struct PendingReference {
    // A copy of the slot, kept until ResolveReferences calls assign on it. The target may be built
    // later than the field that names it, so nothing can be assigned while reading.
    ReferenceSlot slot;
    std::string   path;
    // When set, `instanceId` alone picks the target, and `path` and `scope` are not consulted.
    bool          byId = false;
    int           instanceId = 0;
    std::string   componentType;
    // The object and field paths are kept for error messages, as the reader that knew them is gone
    // by the time references are resolved.
    std::string   objectPath;
    std::string   fieldPath;
    GameObject*   scope = nullptr;  // a prefab instance's root: the path is read below it
};

// Objects nest at most this deep in one build, prefab instances included; the builder recurses
// once per level, and no content comes near it.
constexpr int kMaxObjectDepth = 128;
// Instantiations started from inside an instantiation (a component that instantiates a prefab as
// it wakes, whose prefab does the same ...) nest at most this deep.
constexpr int kMaxInstantiationDepth = 32;

// One context serves one build. BuildObject restores `warnUnknown`, `depth` and `prefabs` only
// when it returns normally; after an exception they stay as they were, so the context must be
// dropped and not used for another build.
struct BuildContext {
    std::string                   source;
    std::vector<PendingReference> references;
    bool                          warnUnknown = true;  // off below a prefab already warned about
    std::vector<std::string>      prefabs{};           // the prefabs being expanded, outermost first
    int                           depth = 0;           // the object being built, counted from the roots
};

// The chain of prefab files from the outermost to `last`, for messages.
std::string PrefabChain(const std::vector<std::string>& prefabs, std::string_view last) {
    // With prefabs A and B being expanded and A met again, the text runs A.json > B.json > A.json,
    // which shows where the circle closes.
    std::string chain;
    for (const std::string& name : prefabs) {
        chain += QuoteShort(name + ".json") + " > ";
    }
    return chain + QuoteShort(std::string(last) + ".json");
}

// Counts the instantiations under way, so one started while another wakes is bounded.
class InstantiationDepth {
public:
    explicit InstantiationDepth(std::string_view what) {
        // The check comes before the increment, so a refused instantiation leaves the count
        // unchanged: no destructor runs for an object whose constructor threw. With 32 under way,
        // the next one throws.
        if (_depth >= kMaxInstantiationDepth) {
            throw ContentException(fmt::format(
                "{}: instantiations nest deeper than {} (an object that instantiates itself as it wakes?)",
                QuoteShort(what), kMaxInstantiationDepth));
        }
        ++_depth;
    }
    ~InstantiationDepth() { --_depth; }
    InstantiationDepth(const InstantiationDepth&) = delete;
    InstantiationDepth& operator=(const InstantiationDepth&) = delete;

private:
    // One count for Clone and InstantiatePrefab together, so a chain that alternates between the
    // two is bounded as well.
    static inline int _depth = 0;
};

void WarnUnknown(const BuildContext& context, std::string_view objectPath, std::string_view field) {
    if (context.warnUnknown) {
        Debug::LogWarning(
            fmt::format("{}: object '{}': unknown field '{}' is ignored", context.source, objectPath, field));
    }
}

[[noreturn]] void Fail(const BuildContext& context, std::string_view objectPath, std::string_view field,
                       std::string_view what) {
    // An empty field means that the object as a whole is wrong, and the message then leaves out
    // the field part.
    if (field.empty()) {
        throw ContentException(fmt::format("{}: object '{}': {}", context.source, objectPath, what));
    }
    throw ContentException(
        fmt::format("{}: object '{}': field '{}': {}", context.source, objectPath, field, what));
}

constexpr JsonRecordStyle kSceneStyle{};

// Reads a component's (or the transform's) fields: the engine's record reader, with references
// to scene objects noted for later and assets loaded by name. Members no field asked for are
// warned about, naming the file, the object and the member, as they are most often a misspelt
// field name.
class SceneFieldReader final : public JsonRecordReader {
public:
    // The base class is initialised before the members, so its error callback copies `objectPath`
    // before the string is moved into `_objectPath`. The context is held by reference and must
    // outlive the reader.
    SceneFieldReader(const Json& root, BuildContext& context, std::string objectPath, std::string label)
        : JsonRecordReader(
              root, kSceneStyle, context.source,
              [&context, objectPath](const std::string& field, std::string_view expected) {
                  Fail(context, objectPath, field, fmt::format("expected {}", expected));
              },
              std::move(label)),
          _context(context), _objectPath(std::move(objectPath)) {
        // The handler captures `this`, so a reader has to stay where it was constructed until
        // ReportUnknownMembers has run.
        SetUnknownMemberHandler(
            [this](const std::string& field) { WarnUnknown(_context, _objectPath, field); });
    }

    void VisitReference(std::string_view name, ReferenceSlot& slot) override {
        // A member that is not there leaves the slot untouched, and no reference is noted for it.
        const Json* j = Child(name);
        if (j == nullptr) {
            return;
        }
        PendingReference pending;
        pending.slot = slot;
        pending.objectPath = _objectPath;
        pending.fieldPath = FieldPath(name);
        if (!j->is_object() || (!j->contains("ref") && !j->contains("id"))) {
            Error(name, "expected a reference {\"ref\": \"path\"}");
        }
        // Extra members inside a reference are only reported, with the field's path in front: a
        // "reff" beside "ref" in the field "target" is reported as "target.reff" if that is the
        // field's full path.
        for (const auto& [key, value] : j->items()) {
            if (key != "ref" && key != "id" && key != "component") {
                WarnUnknown(_context, _objectPath, pending.fieldPath + "." + key);
            }
        }
        // "id" wins when both are given, and "ref" is then not even checked. An id finds an object
        // that is already live, while a path is looked up among the objects being built.
        if (j->contains("id")) {
            const Json& id = (*j)["id"];
            if (!id.is_number_integer() || id.get<int64_t>() < INT32_MIN || id.get<int64_t>() > INT32_MAX) {
                Error(name, "a reference id must be a whole number");
            }
            pending.byId = true;
            pending.instanceId = id.get<int>();
        } else {
            if (!(*j)["ref"].is_string()) {
                Error(name, "a reference path must be a text");
            }
            pending.path = (*j)["ref"].get<std::string>();
        }
        if (j->contains("component")) {
            if (!(*j)["component"].is_string()) {
                Error(name, "a reference's component must be a type name");
            }
            pending.componentType = (*j)["component"].get<std::string>();
        }
        // Noted only after every check has passed, so ResolveReferences can rely on each entry
        // having either an id or a path.
        _context.references.push_back(std::move(pending));
    }

    void VisitAsset(std::string_view name, AssetSlot& slot) override {
        const Json* j = Child(name);
        if (j == nullptr) {
            return;
        }
        if (!j->is_string()) {
            Error(name, "expected the name of an asset");
        }
        // A ContentException passes through with its own message. Other standard exceptions are
        // turned into one that names the file, the object and the field, which the loader of the
        // asset does not know.
        try {
            slot.load(j->get<std::string>());
        } catch (const ContentException&) {
            throw;
        } catch (const std::exception& error) {
            Error(name, error.what());
        }
    }

private:
    [[noreturn]] void Error(std::string_view name, std::string_view what) const {
        Fail(_context, _objectPath, FieldPath(name), what);
    }

    BuildContext& _context;
    std::string   _objectPath;
};

// Writes fields into JSON for a dump: references as the target's path from its scene root, assets
// as their names.
class SceneFieldWriter final : public JsonRecordWriter {
public:
    explicit SceneFieldWriter(Json& root) : JsonRecordWriter(root, kSceneStyle) {}

    void VisitReference(std::string_view name, ReferenceSlot& slot) override {
        // A reference without a target is written as null, so the dump still shows that the field
        // exists.
        GameObject* target = slot.currentObject();
        if (target == nullptr) {
            Put(name, nullptr);
            return;
        }
        Json              reference = Json::object();
        // The component type is written only when the slot reports one; a reference to a plain
        // object has just "ref".
        const std::string component = slot.currentComponentType();
        reference["ref"] = target->HierarchyPath();
        if (!component.empty()) {
            reference["component"] = component;
        }
        Put(name, std::move(reference));
    }
    void VisitAsset(std::string_view name, AssetSlot& slot) override {
        const std::string asset = slot.currentName();
        if (asset.empty()) {
            Put(name, nullptr);
        } else {
            Put(name, asset);
        }
    }
};

// The members an object may have, and those of a prefab instance.
constexpr std::string_view kObjectKeys[] = {"name",      "tag",        "layer",   "active",
                                            "transform", "components", "children"};
constexpr std::string_view kPrefabInstanceKeys[] = {"prefab", "name", "tag", "layer", "active", "transform"};

// Warns about members of an object's entry that nothing reads (a misspelt "childern" would
// otherwise drop a whole subtree without a word).
void WarnUnknownKeys(const BuildContext& context, const Json& j, const std::string& parentPath,
                     std::span<const std::string_view> known) {
    for (const auto& [key, value] : j.items()) {
        // "components" and "children" are passed over even when `known` lacks them: on a prefab
        // instance ExpandPrefabInstance refuses them with an error, so a warning that they are
        // ignored would be wrong.
        if (std::find(known.begin(), known.end(), key) == known.end() &&
            !(key == "components" || key == "children")) {
            // The entry's name has not been read and checked yet at this point, so a usable one is
            // taken here and anything else falls back to the default name.
            const std::string name =
                j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
            WarnUnknown(context, parentPath.empty() ? name : parentPath + "/" + name, key);
        }
    }
}

// Resolves a path below `root` ("" is the root); a "#n" part is the n-th child.
GameObject* FindBelow(GameObject* root, std::string_view path) {
    // Walks one part per turn and stops as soon as a part has no match. "Panel/#2" first finds the
    // child "Panel" and then takes its third child, since indices start at 0; an index outside the
    // child list gives null. The returned object is null whenever the walk ended without a
    // transform.
    Transform* at = root->transform();
    while (at != nullptr && !path.empty()) {
        const size_t           slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part[0] == '#') {
            const int index = std::atoi(std::string(part.substr(1)).c_str());
            at = index >= 0 && index < at->childCount() ? at->GetChild(index) : nullptr;
        } else {
            at = at->Find(part);
        }
        // Without a further slash the rest becomes empty, which ends the loop with `at` on the
        // last part's transform.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at != nullptr ? at->gameObject() : nullptr;
}

// Builds one object and its children. The top object is recorded in `roots` as soon as it
// exists, so a failure further down still lets the caller discard everything built.
// An object given as {"prefab": "Systems/SoundManager", ...} is that prefab's object, with the
// instance's own "name", "tag", "layer", "active" and "transform" over the prefab's. References
// inside it are read as they are when the prefab is instantiated: paths below the instance's root.
Json ExpandPrefabInstance(const Json& j, const BuildContext& context, const std::string& parentPath,
                          std::shared_ptr<Prefab>& prefab);

GameObject* BuildObject(const Json& given, Transform* parent, int sceneHandle, BuildContext& context,
                        const std::string& parentPath, std::vector<GameObject*>* roots) {
    if (!given.is_object()) {
        Fail(context, parentPath.empty() ? "<root>" : parentPath + "/?", "",
             "an object must be a JSON object");
    }
    const bool instance = given.contains("prefab");
    WarnUnknownKeys(context, given, parentPath,
                    instance ? std::span<const std::string_view>(kPrefabInstanceKeys)
                             : std::span<const std::string_view>(kObjectKeys));
    std::shared_ptr<Prefab> prefab;
    // `expanded` owns the merged JSON for an instance, and `j` refers to it or to the caller's
    // entry. It has to live as long as this call, because the children below are built from
    // references into it.
    const Json  expanded = instance ? ExpandPrefabInstance(given, context, parentPath, prefab) : Json();
    const Json& j = instance ? expanded : given;
    // Roots are built at depth 0, so levels 0 to 127 are accepted and a child of level 127 fails.
    // The check comes before the object is created and bounds the recursion on the call stack.
    if (context.depth >= kMaxObjectDepth) {
        Fail(context, parentPath.empty() ? "<root>" : parentPath + "/?", "",
             fmt::format("objects nest deeper than {}", kMaxObjectDepth));
    }
    if (instance) {
        const std::string& name = prefab->data().name;
        // A prefab that is still being expanded further up must not be entered again, or the
        // expansion would go on until the depth limit. Two instances of one prefab side by side
        // are fine, as the name is popped when the first is finished.
        if (std::find(context.prefabs.begin(), context.prefabs.end(), name) != context.prefabs.end()) {
            Fail(context, parentPath.empty() ? "<root>" : parentPath + "/?", "prefab",
                 fmt::format("the prefab includes itself: {}", PrefabChain(context.prefabs, name)));
        }
        context.prefabs.push_back(name);
    }
    ++context.depth;
    // A prefab's own mistakes are told once, however often it is placed.
    const bool warnAbove = context.warnUnknown;
    if (instance) {
        // The flag is read before it is set, so the first placement reports and later ones stay
        // silent. An instance inside a silent prefab is silent too, because `warnAbove` is part of
        // the condition.
        context.warnUnknown = warnAbove && !prefab->data().warned;
        prefab->data().warned = true;
        WarnUnknownKeys(context, expanded, parentPath, kObjectKeys);
    }
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            Fail(context, parentPath + "/?", "name", "expected a text");
        }
        name = j["name"].get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Marks where this subtree's references begin. If 5 were noted before and this object and its
    // children add 3, entries 5 to 7 belong to it, and the scoping step further down looks only at
    // those.
    const size_t      firstReference = context.references.size();
    GameObject*       object = Runtime::NewGameObject(name, parent, sceneHandle);
    // Only top objects are recorded; children are passed null here, since discarding a root takes
    // its whole hierarchy with it.
    if (roots != nullptr) {
        roots->push_back(object);
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) {
            Fail(context, path, "tag", "expected a text");
        }
        object->set_tag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        // The unsigned test covers numbers beyond the signed 64-bit range: 18446744073709551615
        // read as int64_t becomes -1, which the first two comparisons would let through.
        if (!j["layer"].is_number_integer() || j["layer"].get<int64_t>() < INT32_MIN ||
            j["layer"].get<int64_t>() > INT32_MAX ||
            (j["layer"].is_number_unsigned() && j["layer"].get<uint64_t>() > INT32_MAX)) {
            Fail(context, path, "layer", "expected a whole number");
        }
        object->set_layer(j["layer"].get<int>());
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            Fail(context, path, "active", "expected true or false");
        }
        object->SetActive(j["active"].get<bool>());  // no callbacks while the lifecycle is suspended
    }
    if (j.contains("transform")) {
        if (!j["transform"].is_object()) {
            Fail(context, path, "transform", "expected an object");
        }
        SceneFieldReader reader(j["transform"], context, path, "transform");
        object->transform()->Reflect(reader);
        // Must follow Reflect: a member counts as unknown when no field asked for it, so an
        // earlier call would report every member.
        reader.ReportUnknownMembers();
    }
    if (j.contains("components")) {
        const Json& components = j["components"];
        if (!components.is_array()) {
            Fail(context, path, "components", "expected a list");
        }
        for (size_t i = 0; i < components.size(); ++i) {
            const Json&       entry = components[i];
            const std::string label = fmt::format("components[{}]", i);
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Fail(context, path, label, "a component needs a \"type\" text");
            }
            const std::string type = entry["type"].get<std::string>();
            for (const auto& [key, value] : entry.items()) {
                if (key != "type" && key != "enabled" && key != "fields") {
                    WarnUnknown(context, path, label + "." + key);
                }
            }
            std::shared_ptr<Component> component;
            // Caught ahead of the factory so that the message can say where the transform belongs.
            if (type == "Transform") {
                Fail(context, path, label, "the transform is given under \"transform\", not as a component");
            }
            component = ComponentFactory::Create(type);
            if (!component) {
                Fail(context, path, label, fmt::format("unknown component type '{}'", type));
            }
            if (entry.contains("enabled")) {
                if (!entry["enabled"].is_boolean()) {
                    Fail(context, path, label + ".enabled", "expected true or false");
                }
                // The value's type is checked for every component, but it takes effect only on a
                // Behaviour; other components have no enabled state to set here. It is set before
                // the component is attached to the object.
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                    behaviour->set_enabled(entry["enabled"].get<bool>());
                }
            }
            // Attached before its fields are read, and without lifecycle calls, as the build runs
            // suspended. Waking waits until the fields and the references are in place.
            detail::AddComponentPrepared(object, component);
            if (entry.contains("fields")) {
                if (!entry["fields"].is_object()) {
                    Fail(context, path, label + ".fields", "expected an object");
                }
                SceneFieldReader reader(entry["fields"], context, path, type);
                component->Reflect(reader);
                reader.ReportUnknownMembers();
            }
        }
    }
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            Fail(context, path, "children", "expected a list");
        }
        // Each child gets this object's path as its parent path, so a message from deep in the
        // file names the whole way down from the root.
        for (const Json& child : children) {
            BuildObject(child, object->transform(), sceneHandle, context, path, nullptr);
        }
    }
    if (given.contains("prefab")) {
        // Inner instances have scoped their own references already.
        for (size_t i = firstReference; i < context.references.size(); ++i) {
            // Paths written inside a prefab are read below its instance's root, whatever that
            // instance is called or wherever it is placed. Inner instances finish first and keep
            // their scope, since only entries without one are set. References by id need no scope.
            PendingReference& pending = context.references[i];
            if (!pending.byId && pending.scope == nullptr) {
                pending.scope = object;
            }
        }
    }
    // Siblings that follow must see the setting of the level above and not the one chosen for this
    // prefab.
    context.warnUnknown = warnAbove;
    --context.depth;
    if (instance) {
        context.prefabs.pop_back();
    }
    return object;
}

Json ExpandPrefabInstance(const Json& j, const BuildContext& context, const std::string& parentPath,
                          std::shared_ptr<Prefab>& prefab) {
    // The instance has no checked name yet, so messages point to its parent with a "?" for the
    // entry itself.
    const std::string where = parentPath.empty() ? "<root>" : parentPath + "/?";
    if (!j["prefab"].is_string()) {
        Fail(context, where, "prefab", "expected the name of a prefab");
    }
    const std::string name = j["prefab"].get<std::string>();
    try {
        // Load throws for a name it does not accept and returns null when no such file exists.
        // Both become content errors that name the file and the place of the instance.
        prefab = Prefab::Load(name);
    } catch (const ArgumentException& error) {
        Fail(context, where, "prefab", error.what());
    }
    if (!prefab) {
        Fail(context, where, "prefab", fmt::format("no prefab '{}' in the content", name));
    }
    // A copy, because the cached prefab is shared by all its instances and must not take on the
    // overrides of one of them.
    Json expanded = prefab->data().root;
    // Each override replaces the whole member. A "transform" on the instance therefore stands in
    // for the prefab's entire transform entry: members that only the prefab gave there are lost,
    // not merged. An instance {"prefab": "Door", "name": "Left"} changes just the name.
    for (const char* key : {"name", "tag", "layer", "active", "transform"}) {
        if (j.contains(key)) {
            expanded[key] = j[key];
        }
    }
    for (const char* key : {"components", "children"}) {
        if (j.contains(key)) {
            Fail(context, where, key, "a prefab instance takes its components and children from the prefab");
        }
    }
    return expanded;
}

// Resolves every pending reference. Paths are relative to `scopeRoot` when it is given, else
// they start with the name of a root of `sceneRoots`.
void ResolveReferences(BuildContext& context, GameObject* scopeRoot,
                       const std::vector<GameObject*>& sceneRoots) {
    // The target is looked for in a fixed order: by id, below the prefab instance that holds the
    // reference, below `scopeRoot`, and last among the scene's roots. The first unresolved
    // reference throws, which makes the caller discard the whole build.
    for (PendingReference& pending : context.references) {
        GameObject* target = nullptr;
        if (pending.byId) {
            // The id may belong to an object or to something on it; OwnerObject gives the object
            // that the slot is then matched against.
            target = detail::OwnerObject(Object::FindByInstanceId(pending.instanceId));
        } else if (pending.scope != nullptr) {
            target = FindBelow(pending.scope, pending.path);
        } else if (scopeRoot != nullptr) {
            target = FindBelow(scopeRoot, pending.path);
        } else {
            const std::string_view path = pending.path;
            const size_t           slash = path.find('/');
            const std::string_view first = path.substr(0, slash);
            // For "Level/Doors/#1" the root is "Level" and the rest "Doors/#1" is looked up below
            // it. Several roots may share a name, so the search goes on until one of them has the
            // rest of the path. A path without a slash means the root itself.
            for (GameObject* root : sceneRoots) {
                if (root->name() == first) {
                    target = FindBelow(root, slash == std::string_view::npos ? std::string_view{}
                                                                             : path.substr(slash + 1));
                    if (target != nullptr) {
                        break;
                    }
                }
            }
        }
        if (target == nullptr) {
            Fail(context, pending.objectPath, pending.fieldPath,
                 pending.byId ? fmt::format("no live object with id {}", pending.instanceId)
                              : fmt::format("no object at '{}'", pending.path));
        }
        // The slot decides whether the target fits; a false result means that the object exists
        // but has nothing of the requested type for this field.
        if (!pending.slot.assign(target, pending.componentType)) {
            Fail(context, pending.objectPath, pending.fieldPath,
                 fmt::format("'{}' has no {} the field can hold", target->HierarchyPath(),
                             pending.componentType.empty() ? std::string("component")
                                                           : pending.componentType));
        }
    }
}

// Builds with the lifecycle suspended, resolves references, then wakes what is active. On an
// error nothing built survives.
template <class Build>
std::vector<GameObject*> BuildAndWake(BuildContext& context, Build build, bool relativeToRoot) {
    // `build` must add each top object to `roots` as soon as it exists: on an error that list is
    // all that is known about what to free. With `relativeToRoot` it must add at least one,
    // because the first is taken as the scope.
    std::vector<GameObject*> roots;
    Runtime::SuspendLifecycle();
    try {
        build(roots);
        ResolveReferences(context, relativeToRoot ? roots.front() : nullptr, roots);
    } catch (...) {
        // Resumed on the failing path too, as the suspension would otherwise outlast this build.
        // The objects have had no lifecycle calls yet, so they are discarded without any.
        Runtime::ResumeLifecycle();
        for (GameObject* root : roots) {
            Runtime::DiscardUnstarted(root);
        }
        throw;
    }
    // Must come before waking: objects that a component creates as it wakes need their own
    // lifecycle calls.
    Runtime::ResumeLifecycle();
    for (GameObject* root : roots) {
        // Waking one root may destroy another that is still waiting in the list, so each is tested
        // just before its turn.
        if (root->IsAlive()) {
            Runtime::Activate(root);
        }
    }
    return roots;
}

// Writes the same members that BuildObject reads, and leaves out those at their default: the tag
// "Untagged", layer 0, active, enabled, and empty lists. Children are saved by recursion.
Json SaveObject(const GameObject* object) {
    Json j = Json::object();
    j["name"] = object->name();
    if (object->tag() != "Untagged") {
        j["tag"] = object->tag();
    }
    if (object->layer() != 0) {
        j["layer"] = object->layer();
    }
    if (!object->activeSelf()) {
        j["active"] = false;
    }
    Json             transform = Json::object();
    SceneFieldWriter transformWriter(transform);
    object->transform()->Reflect(transformWriter);
    j["transform"] = std::move(transform);
    Json components = Json::array();
    for (const auto& component : object->components()) {
        // Components that are already destroyed are left out, and the transform has its own entry
        // above; as a component it would be refused on loading.
        if (!component->IsAlive() || component.get() == object->transform()) {
            continue;
        }
        Json entry = Json::object();
        entry["type"] = std::string(component->TypeName());
        if (!component->IsEnabledSelf()) {
            entry["enabled"] = false;
        }
        Json             fields = Json::object();
        SceneFieldWriter writer(fields);
        component->Reflect(writer);
        if (!fields.empty()) {
            entry["fields"] = std::move(fields);
        }
        components.push_back(std::move(entry));
    }
    if (!components.empty()) {
        j["components"] = std::move(components);
    }
    Json children = Json::array();
    for (const Transform* child : object->transform()->children()) {
        children.push_back(SaveObject(child->gameObject()));
    }
    if (!children.empty()) {
        j["children"] = std::move(children);
    }
    return j;
}

Json ParseText(std::string_view text, const std::string& source) {
    Json        root;
    std::string problem;
    // `source` serves only to say in the message which text could not be parsed.
    if (!ParseJsonText(text, root, problem)) {
        throw ContentException(fmt::format("{}: {}", source, problem));
    }
    return root;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, without line end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException(fmt::format("Could not open '{}'.", path));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scene files parsed before, with the text each was parsed from: loading a scene again (a map the
// player returns to, a second run in one process) skips the parse when the file still reads the
// same. The few most recent files are kept.
struct ParsedScene {
    std::string                 path;
    std::string                 text;
    std::shared_ptr<const Json> root;
};
constexpr size_t kParsedScenesKept = 8;

std::vector<ParsedScene>& ParsedScenes() {
    static std::vector<ParsedScene> scenes;
    return scenes;
}

std::shared_ptr<const Json> ParseSceneFile(const std::string& path, const std::string& source) {
    // The file is read on every call; only the parse is saved. Comparing the full text notices any
    // edit, whatever the file's time stamp says.
    std::string               text = ReadFile(path);
    std::vector<ParsedScene>& scenes = ParsedScenes();
    const auto                found = std::find_if(scenes.begin(), scenes.end(),
                                                   [&](const ParsedScene& scene) { return scene.path == path; });
    if (found != scenes.end()) {
        if (found->text == text) {
            return found->root;
        }
        // The outdated entry goes before the new text is parsed, so a parse error leaves no old
        // version behind.
        scenes.erase(found);
    }
    auto root = std::make_shared<const Json>(ParseText(text, source));
    if (scenes.size() >= kParsedScenesKept) {
        // New entries go to the back, so the front is the one parsed longest ago. A hit does not
        // move its entry: with 8 files kept, a ninth drops the first parsed even if it was just
        // used.
        scenes.erase(scenes.begin());
    }
    scenes.push_back(ParsedScene{path, std::move(text), root});
    return root;
}

std::vector<GameObject*> BuildScene(const Json& root, const std::string& source, int sceneHandle) {
    BuildContext context{source, {}};
    // Checked before anything is built or suspended. An empty "objects" list is accepted and gives
    // a scene without roots.
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        throw ContentException(fmt::format("{}: a scene needs an \"objects\" list", source));
    }
    return BuildAndWake(
        context,
        [&](std::vector<GameObject*>& roots) {
            for (const Json& object : root["objects"]) {
                BuildObject(object, nullptr, sceneHandle, context, "", &roots);
            }
        },
        false);
}

}  // namespace

std::vector<GameObject*> SceneLoader::LoadSceneFile(const std::string& path, int sceneHandle) {
    const std::string                 source = std::filesystem::path(path).filename().string();
    // The shared pointer keeps the JSON alive for the whole build, even if a component loads
    // further scenes as it wakes and this entry is dropped from the cache. The full path is the
    // cache key, while messages use only the file name.
    const std::shared_ptr<const Json> root = ParseSceneFile(path, source);
    return BuildScene(*root, source, sceneHandle);
}

std::vector<GameObject*> SceneLoader::LoadSceneText(std::string_view text, const std::string& source,
                                                    int sceneHandle) {
    return BuildScene(ParseText(text, source), source, sceneHandle);
}

GameObject* SceneLoader::Clone(const GameObject* original, Transform* parent,
                               const std::function<void(GameObject*)>& place) {
    const InstantiationDepth nesting(original->name());
    detail::HierarchyCopy    copy;
    // The original is recorded before the lifecycle is suspended and before any new object exists,
    // so an error here leaves nothing to clean up.
    copy.Take(original);
    BuildContext context;  // the copy resolves its own references
    // A copy under a parent belongs to the parent's scene; without one it goes to the active
    // scene.
    const int    sceneHandle =
        parent != nullptr ? parent->gameObject()->scene().handle() : SceneManager::GetActiveScene().handle();
    auto roots = BuildAndWake(
        context,
        [&](std::vector<GameObject*>& built) {
            GameObject* clone = copy.Build(parent, sceneHandle, built);
            clone->set_name(original->name() + "(Clone)");
            // `place` runs while the lifecycle is still suspended, so components see the final
            // position when they wake.
            if (place) {
                place(clone);
            }
            copy.ResolveReferences(clone);
        },
        true);
    return roots.front();
}

GameObject* SceneLoader::InstantiatePrefab(const Prefab& prefab, Transform* parent,
                                           const std::function<void(GameObject*)>& place) {
    const InstantiationDepth nesting(prefab.data().name + ".json");
    BuildContext             context{prefab.data().name + ".json", {}};
    // The prefab being instantiated heads the chain itself, so one that contains an instance of
    // itself is caught at that first inner instance.
    context.prefabs.push_back(prefab.data().name);
    // Read before it is set on the next line, so only the first instantiation reports unknown
    // members.
    context.warnUnknown = !prefab.data().warned;
    prefab.data().warned = true;
    const int sceneHandle =
        parent != nullptr ? parent->gameObject()->scene().handle() : SceneManager::GetActiveScene().handle();
    auto roots = BuildAndWake(
        context,
        [&](std::vector<GameObject*>& built) {
            GameObject* clone = BuildObject(prefab.data().root, parent, sceneHandle, context, "", &built);
            // Renaming does not disturb references, as their paths start below the root and do not
            // contain its name: an object "Door" becomes "Door(Clone)", and the path "" still
            // means that object.
            clone->set_name(clone->name() + "(Clone)");
            if (place) {
                place(clone);
            }
        },
        true);
    return roots.front();
}

std::shared_ptr<ScriptableObject> SceneLoader::LoadAsset(std::string_view text, const std::string& source) {
    const Json   root = ParseText(text, source);
    BuildContext context{source, {}};
    if (!root.is_object() || !root.contains("type") || !root["type"].is_string()) {
        throw ContentException(fmt::format("{}: a data asset needs a \"type\" text", source));
    }
    const std::string type = root["type"].get<std::string>();
    auto              asset = AssetFactory::Create(type);
    if (!asset) {
        throw ContentException(fmt::format("{}: unknown data asset type '{}'", source, type));
    }
    if (root.contains("fields")) {
        if (!root["fields"].is_object()) {
            throw ContentException(fmt::format("{}: \"fields\" must be an object", source));
        }
        // The same reader as for components, with the asset's type in place of an object path, so
        // messages name the type.
        SceneFieldReader reader(root["fields"], context, type, "");
        asset->Reflect(reader);
        reader.ReportUnknownMembers();
    }
    // The reader only notes references, so they have to be refused here. An asset is loaded apart
    // from any hierarchy in which a path could be resolved.
    if (!context.references.empty()) {
        Fail(context, type, context.references.front().fieldPath,
             "a data asset cannot reference scene objects");
    }
    return asset;
}

std::string SceneLoader::Dump(const GameObject* object) {
    return SaveObject(object).dump(2);
}

// Defined here because the unique pointer to Data can only be destroyed where Data is a complete
// type.
Prefab::~Prefab() = default;

namespace {
std::map<std::string, std::shared_ptr<Prefab>, std::less<>>& PrefabCache() {
    // The transparent comparison lets a string_view be looked up without building a std::string
    // first.
    static std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Prefab> Prefab::FromText(std::string name, std::string_view text) {
    const std::string source = name + ".json";
    Json              root = ParseText(text, source);
    if (!root.is_object()) {
        throw ContentException(fmt::format("{}: a prefab must be one object", source));
    }
    auto prefab = std::shared_ptr<Prefab>(new Prefab());
    // The name is used here before the next line moves it into Data. The result is not put in the
    // cache; only Load does that.
    prefab->set_name(name);
    prefab->_data = std::make_unique<Data>(Data{std::move(name), std::move(root)});
    return prefab;
}

std::shared_ptr<Prefab> Prefab::Load(std::string_view name) {
    auto& cache = PrefabCache();
    // Instances loaded under one name share one Prefab, and with it the flag that limits its
    // warnings to the first build.
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    // Names are relative to the prefabs folder: "Systems/SoundManager" reads
    // prefabs/Systems/SoundManager.json below the content path. A leading slash would make the
    // joined path drop that base, and ".." is refused anywhere in the name.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
        throw ArgumentException(fmt::format("Invalid prefab name {}.", QuoteShort(name)));
    }
    const auto path =
        std::filesystem::path(Application::contentPath()) / "prefabs" / (std::string(name) + ".json");
    // A name the file system cannot hold (too long, say) names no prefab either.
    std::error_code missing;
    // A missing file is not remembered, so a later call finds the prefab once the file is there.
    if (!std::filesystem::is_regular_file(path, missing)) {
        return nullptr;
    }
    auto prefab = FromText(std::string(name), ReadFile(path.string()));
    cache.emplace(std::string(name), prefab);
    return prefab;
}

void Prefab::ClearCache() {
    // Prefabs still held elsewhere live on through their shared pointers; the next Load of the
    // same name reads the file again and gives a separate object.
    PrefabCache().clear();
}

void PrefabField(Fields& fields, std::string_view name, std::shared_ptr<Prefab>& prefab,
                 std::string_view owner) {
    // Stored as a name. The current name goes in first, so a load that leaves the text unchanged
    // keeps the prefab already held and does not look it up again. An empty name clears it, and
    // when saving nothing is changed.
    std::string prefabName = prefab ? prefab->name() : std::string();
    fields.Field(name, prefabName);
    if (!fields.IsLoading()) {
        return;
    }
    if (prefabName.empty()) {
        prefab = nullptr;
    } else if (!prefab || prefab->name() != prefabName) {
        prefab = Prefab::Load(prefabName);
        if (!prefab) {
            throw ContentException(
                fmt::format("{}: no prefab named '{}' for its {}", owner, prefabName, name));
        }
    }
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return SceneLoader::InstantiatePrefab(prefab, parent, {});
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return SceneLoader::InstantiatePrefab(prefab, parent, [&](GameObject* built) {
        // Runs before the copy is woken, so its components already find it at this position and
        // rotation.
        built->transform()->SetPositionAndRotation(position, rotation);
    });
}

}  // namespace Engine
