/*
 * Keeps the table of scenes, each with a handle, a name and an ordered list of root objects, and
 * carries out requests to load, unload, merge and activate them. Requests made through the async
 * calls wait in a queue that ProcessPending works through in order, while LoadSceneNow and
 * UnloadSceneNow act at once; both ways end in Apply or Unload. Handles count up from 1, so 0
 * stands for no scene. One scene is set apart for objects kept across loads: it survives single
 * loads, is left out of counts and cannot be made active. All of this state sits in one
 * ManagerState that has no locking.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonRecordFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

// Raised at the end of Apply, when the scene's objects are built and the active scene is settled.
// Scenes made by CreateScene or Reset do not raise it.
Signal<Scene, LoadSceneMode> SceneManager::sceneLoaded;
// Raised by Unload after the roots are destroyed but before the scene's entry is erased, so a
// listener can still ask for its name and path by handle.
Signal<Scene>                SceneManager::sceneUnloaded;
Signal<Scene, Scene>         SceneManager::activeSceneChanged;

namespace {

// A scene's root objects in the order they became roots. A root that leaves makes a hole, found
// through a table of each root's place, and the holes are closed (the order kept) once they are as
// many as the roots or when the list is read, so removing a root costs the same however many there
// are.
class RootList {
public:
    // Grows the table before it is more than half taken, counting removed slots too. With 16
    // slots, eight objects fit and the ninth add rehashes to 32. Find and Insert rely on this,
    // since their probes stop at a never-used slot.
    void Add(GameObject* object) {
        if (_used + 1 > _slots.size() / 2) {
            Rehash(std::max<size_t>(16, _slots.size() * 2));
        }
        Insert(object, static_cast<uint32_t>(_roots.size()));
        _roots.push_back(object);
    }
    void Remove(GameObject* object) {
        if (_slots.empty()) {
            return;
        }
        const size_t at = Find(object);
        if (_slots[at].object != object) {
            return;
        }
        _roots[_slots[at].place] = nullptr;
        // The slot gets a marker rather than nullptr, because nullptr would end the probe for an
        // object that had been pushed past this slot by a collision.
        _slots[at].object = kRemoved;
        ++_holes;
        // With 10 roots, the fifth removal leaves 5 holes against 5 live roots and compacts. The
        // full pass is thus paid for by the removals before it.
        if (_holes >= _roots.size() - _holes) {
            Compact();
        }
    }
    // The roots, in order, without holes.
    const std::vector<GameObject*>& Roots() {
        // Reading can rewrite both the list and the table, which is why this method is not const.
        // The returned reference shows later adds and removals, so a caller that changes roots
        // while walking must copy it first.
        if (_holes > 0) {
            Compact();
        }
        return _roots;
    }
    size_t Count() const { return _roots.size() - _holes; }

private:
    struct Slot {
        GameObject* object = nullptr;  // nullptr: never used; kRemoved: used before
        // Index of the object in _roots, holes included; it goes stale whenever the list is
        // compacted.
        uint32_t    place = 0;
    };
    // A non-null value used purely as a marker: it is compared with, and must not be dereferenced.
    static inline GameObject* const kRemoved = reinterpret_cast<GameObject*>(alignof(GameObject));

    // Objects are aligned, so the low bits of their addresses hardly differ, yet the mask keeps
    // just the low bits. The shifts and the multiplication spread the higher bits down into them.
    static size_t Hash(const GameObject* object) {
        auto bits = reinterpret_cast<uintptr_t>(object);
        bits ^= bits >> 17;
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(bits ^ (bits >> 29));
    }
    // The slot holding `object`, or the free one where it would go.
    size_t Find(const GameObject* object) const {
        // Works as a modulo only while the table length is a power of two, and needs a table that
        // is not empty; Remove checks for that before calling.
        const size_t mask = _slots.size() - 1;
        size_t       at = Hash(object) & mask;
        while (_slots[at].object != nullptr && _slots[at].object != object) {
            at = (at + 1) & mask;
        }
        return at;
    }
    void Insert(GameObject* object, uint32_t place) {
        const size_t mask = _slots.size() - 1;
        size_t       at = Hash(object) & mask;
        while (_slots[at].object != nullptr && _slots[at].object != kRemoved && _slots[at].object != object) {
            at = (at + 1) & mask;
        }
        // A reused removed slot was counted when it was first taken, so only a never-used one
        // raises the count.
        if (_slots[at].object == nullptr) {
            ++_used;
        }
        _slots[at] = Slot{object, place};
    }
    void Rehash(size_t capacity) {
        _slots.assign(capacity, Slot{});
        _used = 0;
        for (size_t place = 0; place < _roots.size(); ++place) {
            if (_roots[place] != nullptr) {
                Insert(_roots[place], static_cast<uint32_t>(place));
            }
        }
    }
    // Keeps the table's length: the live roots are no more than the slots already taken, so the
    // half-full limit still holds after the rehash.
    void Compact() {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), nullptr), _roots.end());
        _holes = 0;
        // The places moved and the removed slots are dropped with them.
        Rehash(std::max<size_t>(16, _slots.size()));
    }

    std::vector<GameObject*> _roots;
    std::vector<Slot>        _slots;     // open addressing, a power of two long
    size_t                   _used = 0;  // slots ever taken since the last rehash
    size_t                   _holes = 0;
};

struct SceneData {
    int         handle = 0;
    std::string name;
    std::string path;
    // -1 means the scene is not in the build list.
    int         buildIndex = -1;
    // Set at creation, before the scene's file is read, and cleared by Unload before sceneUnloaded
    // is raised, so lookups made by a listener pass over the leaving scene.
    bool        loaded = true;
    RootList    roots;
};

struct ManagerState {
    std::string                                  buildListRoot;  // content root the build list was read from
    std::map<int, SceneData>                     scenes;  // by handle; handles grow, so this is load order
    int                                          nextHandle = 1;
    int                                          activeHandle = 0;
    int                                          dontDestroyHandle = 0;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    std::vector<std::string>                     buildList;
    bool                                         buildListRead = false;
};

// Built on first use, so it is ready even when objects are created during static initialisation of
// another file.
ManagerState& State() {
    static ManagerState state;
    return state;
}

SceneData* Data(int handle) {
    auto& scenes = State().scenes;
    auto  it = scenes.find(handle);
    return it == scenes.end() ? nullptr : &it->second;
}

// Reads the list once and again after Reset or when the content root changes. A missing file gives
// an empty list. A malformed one is logged and also gives an empty list, even if some names were
// already read.
const std::vector<std::string>& BuildList() {
    ManagerState&     state = State();
    const std::string root = Application::contentPath();
    if (!state.buildListRead || state.buildListRoot != root) {
        // Marked as read before parsing, so a broken file is reported once and not on each lookup.
        state.buildListRead = true;
        state.buildListRoot = root;
        state.buildList.clear();
        const auto    path = std::filesystem::path(root) / "scenes" / "build.json";
        std::ifstream in(path);
        if (in) {
            try {
                const auto json = nlohmann::json::parse(in);
                if (!json.is_object() || !json.contains("scenes")) {
                    throw FormatException("expected {\"scenes\": [scene names]}");
                }
                // A lone value would iterate as a list of itself.
                const auto& scenes = json["scenes"];
                if (!scenes.is_array()) {
                    throw FormatException(fmt::format(
                        "field 'scenes': expected a list of scene names, got {}", QuoteShort(scenes.dump())));
                }
                for (size_t i = 0; i < scenes.size(); ++i) {
                    if (!scenes[i].is_string()) {
                        throw FormatException(fmt::format("field 'scenes[{}]': expected a scene name, got {}",
                                                          i, QuoteShort(scenes[i].dump())));
                    }
                    state.buildList.push_back(scenes[i].get<std::string>());
                }
            } catch (const std::exception& error) {
                state.buildList.clear();
                Debug::LogError(fmt::format("build.json: {}", error.what()));
            }
        }
    }
    return state.buildList;
}

// Only registers an empty scene: it raises no signal and does not touch the active scene, both of
// which are left to the caller.
int NewScene(std::string name, std::string path, int buildIndex) {
    ManagerState& state = State();
    const int     handle = state.nextHandle++;
    SceneData     data;
    data.handle = handle;
    data.name = std::move(name);
    data.path = std::move(path);
    data.buildIndex = buildIndex;
    state.scenes.emplace(handle, std::move(data));
    return handle;
}

// The new handle is stored before the signal goes out, so listeners that ask for the active scene
// already get the new one.
void SetActive(int handle) {
    ManagerState& state = State();
    if (state.activeHandle == handle) {
        return;
    }
    const Scene previous(state.activeHandle);
    state.activeHandle = handle;
    SceneManager::activeSceneChanged.Invoke(previous, Scene(handle));
}

// Destroys the scene's roots, picks another active scene if needed, raises sceneUnloaded and
// erases the entry. An unknown handle, or a scene already marked as unloaded, is ignored, so a
// listener may ask for the same unload again without effect.
void Unload(int handle) {
    SceneData* data = Data(handle);
    if (data == nullptr || !data->loaded) {
        return;
    }
    // Destroying a root removes it from the list, so walk a copy.
    const std::vector<GameObject*> roots = data->roots.Roots();
    for (GameObject* root : roots) {
        // Destroying an earlier root can bring down a later one in the copy, which is then passed
        // over.
        if (root->IsAlive()) {
            Runtime::DestroyNow(root);
        }
    }
    data = Data(handle);
    data->loaded = false;
    const Scene   scene(handle);
    ManagerState& state = State();
    if (state.activeHandle == handle) {
        int next = 0;
        // The loop runs in handle order and keeps overwriting, so the newest loaded scene wins:
        // with 2, 3 and 4 loaded and 3 leaving, 4 becomes active. If none is left the active
        // handle becomes 0. The handle is set directly here, without activeSceneChanged.
        for (auto& [other, otherData] : state.scenes) {
            if (other != handle && other != state.dontDestroyHandle && otherData.loaded) {
                next = other;
            }
        }
        state.activeHandle = next;
    }
    SceneManager::sceneUnloaded.Invoke(scene);
    state.scenes.erase(handle);
}

std::string ScenePath(std::string_view name) {
    return (std::filesystem::path(Application::contentPath()) / "scenes" / (std::string(name) + ".json"))
        .string();
}

// The name becomes a file name in ScenePath, so separators are refused. Two dots are refused
// anywhere, which also rules out a name such as "a..b".
bool ValidSceneName(std::string_view name) {
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// Applies a load: for a single load, every other scene but the keep-alive one goes first.
Scene Apply(std::string_view name, LoadSceneMode mode) {
    if (!ValidSceneName(name)) {
        throw ArgumentException(fmt::format("Scene '{}' couldn't be loaded: invalid scene name.", name));
    }
    const std::string path = ScenePath(name);
    // The test is for the scene's file, not the build list; a scene with a file but no entry loads
    // with build index -1. Both checks come before any unloading, so a wrong name leaves the
    // current scenes as they are.
    if (!std::filesystem::exists(path)) {
        throw ArgumentException(fmt::format(
            "Scene '{}' couldn't be loaded because it has not been added to the build settings.", name));
    }
    ManagerState& state = State();
    if (mode == LoadSceneMode::Single) {
        // Handles are gathered first because Unload erases from the map being walked.
        std::vector<int> handles;
        for (auto& [handle, data] : state.scenes) {
            if (handle != state.dontDestroyHandle) {
                handles.push_back(handle);
            }
        }
        for (int handle : handles) {
            Unload(handle);
        }
    }
    const int handle = NewScene(std::string(name), path, SceneManager::GetBuildIndexByName(name));
    try {
        SceneLoader::LoadSceneFile(path, handle);
    } catch (...) {
        // Objects waking during the load may have made this scene active, so after the erase the
        // active handle is checked and dropped to 0 if it points at nothing. Scenes already
        // unloaded for a single load do not come back.
        state.scenes.erase(handle);
        if (state.activeHandle == 0 || Data(state.activeHandle) == nullptr) {
            state.activeHandle = 0;
        }
        throw;
    }
    const Scene scene(handle);
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || state.activeHandle == 0) {
        SetActive(handle);
    }
    SceneManager::sceneLoaded.Invoke(scene, mode);
    return scene;
}

}  // namespace

Scene SceneManager::GetActiveScene() {
    return Scene(State().activeHandle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* data = Data(scene.handle());
    if (data == nullptr || !data->loaded || scene.handle() == State().dontDestroyHandle) {
        return false;
    }
    SetActive(scene.handle());
    return true;
}

int SceneManager::sceneCount() {
    int count = 0;
    for (auto& [handle, data] : State().scenes) {
        count += handle != State().dontDestroyHandle && data.loaded ? 1 : 0;
    }
    return count;
}

// Counts loaded scenes in handle order, leaving out the keep-alive one, to match sceneCount. A
// negative index never matches and throws as well.
Scene SceneManager::GetSceneAt(int index) {
    int at = 0;
    for (auto& [handle, data] : State().scenes) {
        if (handle == State().dontDestroyHandle || !data.loaded) {
            continue;
        }
        if (at++ == index) {
            return Scene(handle);
        }
    }
    throw ArgumentException(fmt::format("Index {} is out of range of loaded scenes.", index));
}

// Several loaded scenes can share a name, as additive loads do not check for it; the one with the
// lowest handle is returned.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& [handle, data] : State().scenes) {
        if (data.name == name && data.loaded) {
            return Scene(handle);
        }
    }
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    return GetSceneByName(GetSceneNameByBuildIndex(buildIndex));
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    const auto& list = BuildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        return {};
    }
    return list[static_cast<size_t>(buildIndex)];
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    const auto& list = BuildList();
    auto        it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The scene starts empty and does not become active; no signal is raised.
Scene SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name).IsValid()) {
        throw ArgumentException(fmt::format("A scene named '{}' is already loaded.", name));
    }
    return Scene(NewScene(std::move(name), "", -1));
}

void SceneManager::MoveGameObjectToScene(GameObject* gameObject, Scene scene) {
    if (gameObject == nullptr || !gameObject->IsAlive()) {
        throw ArgumentException("The object to move is null.");
    }
    // Scenes list roots only, and a child goes wherever its root goes.
    if (gameObject->transform()->parent() != nullptr) {
        throw ArgumentException("Only a root object can be moved to another scene.");
    }
    if (!scene.isLoaded()) {
        throw ArgumentException("The scene to move the object to is not loaded.");
    }
    detail::MoveRootToScene(gameObject, scene.handle());
}

void SceneManager::MergeScenes(Scene sourceScene, Scene destinationScene) {
    if (!sourceScene.isLoaded() || !destinationScene.isLoaded()) {
        throw ArgumentException("Both scenes of a merge must be loaded.");
    }
    if (sourceScene == destinationScene) {
        throw ArgumentException("A scene cannot be merged into itself.");
    }
    if (sourceScene.handle() == State().dontDestroyHandle) {
        throw ArgumentException("The objects kept across loads cannot be merged into a scene.");
    }
    // Noted before anything moves. The destination is activated before the source is unloaded, as
    // Unload would otherwise choose the newest loaded scene instead.
    const bool wasActive = GetActiveScene() == sourceScene;
    // Moving a root takes it out of the source's list, so walk a copy.
    const std::vector<GameObject*> roots = *Roots(sourceScene.handle());
    for (GameObject* root : roots) {
        detail::MoveRootToScene(root, destinationScene.handle());
    }
    if (wasActive) {
        SetActiveScene(destinationScene);
    }
    Unload(sourceScene.handle());
}

// Only queues the request: the current scenes stay until ProcessPending reaches it.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    LoadSceneAsync(name, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadSceneAsync(buildIndex, mode);
}

// The name is not checked here. A bad one surfaces when ProcessPending applies the load, as a
// logged error and a failed operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = std::string(name);
    op->_mode = mode;
    State().pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty()) {
        Debug::LogError(fmt::format(
            "Scene with build index {} couldn't be loaded because it is out of range.", buildIndex));
        // The operation is returned already finished and failed, and does not enter the queue.
        auto op = std::make_shared<AsyncOperation>();
        op->_done = true;
        op->_failed = true;
        op->_progress = 1;
        return op;
    }
    return LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->_unload = true;
    op->_sceneHandle = scene.handle();
    if (!scene.isLoaded()) {
        Debug::LogError("Scene to unload is invalid.");
        op->_done = true;
        op->_failed = true;
        op->_progress = 1;
        return op;
    }
    // If the scene has gone by the time its turn comes, Unload does nothing and the operation
    // still ends without failure.
    State().pending.push_back(op);
    return op;
}

// Runs ahead of anything queued, and errors reach the caller as exceptions instead of being
// logged.
Scene SceneManager::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
    return Apply(name, mode);
}

void SceneManager::UnloadSceneNow(Scene scene) {
    Unload(scene.handle());
}

// Meant to be called once per frame. With unload A, load B and load C queued, the first call
// unloads A and marks B as waiting, the second applies B and marks C, and the third applies C.
void SceneManager::ProcessPending() {
    ManagerState& state = State();
    // One operation at a time, in request order: a load reads its file in its first frame
    // (progress 0.9) and switches scenes in the next, once activation is allowed.
    while (!state.pending.empty()) {
        std::shared_ptr<AsyncOperation> op = state.pending.front();
        if (!op->_unload && op->_framesWaited == 0) {
            op->_framesWaited = 1;
            op->_progress = 0.9f;
            return;
        }
        // A load held back by its caller also holds back everything queued behind it.
        if (!op->_unload && !op->allowSceneActivation) {
            return;
        }
        // Taken off the queue before it runs, since objects and listeners may queue more requests
        // meanwhile; the local pointer keeps the operation alive.
        state.pending.erase(state.pending.begin());
        try {
            if (op->_unload) {
                Unload(op->_sceneHandle);
            } else {
                op->_sceneHandle = Apply(op->_sceneName, op->_mode).handle();
            }
        } catch (const std::exception& error) {
            Debug::LogException(error);
            op->_failed = true;
        }
        // A failed operation also reaches progress 1 and raises completed, so listeners must look
        // at the failure flag.
        op->_progress = 1;
        op->_done = true;
        op->completed.Invoke(op.get());
    }
}

// Forgets all scenes and requests without destroying objects or raising signals, then sets up the
// keep-alive scene and an empty active one. Handles keep counting up, so an old handle cannot come
// to mean a new scene.
void SceneManager::Reset() {
    ManagerState& state = State();
    state.scenes.clear();
    state.pending.clear();
    state.activeHandle = 0;
    state.dontDestroyHandle = NewScene("DontDestroyOnLoad", "", -1);
    state.activeHandle = NewScene("Untitled", "", -1);
    state.buildListRead = false;
}

int SceneManager::DontDestroyOnLoadHandle() {
    ManagerState& state = State();
    if (state.dontDestroyHandle == 0) {
        Reset();
    }
    return state.dontDestroyHandle;
}

// The first root ever added sets up the default scenes. An unknown handle falls back to the active
// scene; if there is none either, the object is not listed.
void SceneManager::AddRoot(int sceneHandle, GameObject* object) {
    if (State().scenes.empty()) {
        Reset();
        if (sceneHandle == 0) {
            sceneHandle = State().activeHandle;
        }
    }
    SceneData* data = Data(sceneHandle);
    if (data == nullptr) {
        data = Data(State().activeHandle);
    }
    if (data != nullptr) {
        data->roots.Add(object);
    }
}

void SceneManager::RemoveRoot(int sceneHandle, GameObject* object) {
    if (SceneData* data = Data(sceneHandle)) {
        data->roots.Remove(object);
    }
}

// Null for an unknown scene. The list is the live one, so copy it before destroying or moving
// roots.
const std::vector<GameObject*>* SceneManager::Roots(int sceneHandle) {
    SceneData* data = Data(sceneHandle);
    return data != nullptr ? &data->roots.Roots() : nullptr;
}

bool SceneManager::IsLoaded(int sceneHandle) {
    SceneData* data = Data(sceneHandle);
    return data != nullptr && data->loaded;
}

std::string SceneManager::NameOf(int sceneHandle) {
    SceneData* data = Data(sceneHandle);
    return data != nullptr ? data->name : std::string();
}

std::string SceneManager::PathOf(int sceneHandle) {
    SceneData* data = Data(sceneHandle);
    return data != nullptr ? data->path : std::string();
}

int SceneManager::BuildIndexOf(int sceneHandle) {
    SceneData* data = Data(sceneHandle);
    return data != nullptr ? data->buildIndex : -1;
}

}  // namespace Engine
