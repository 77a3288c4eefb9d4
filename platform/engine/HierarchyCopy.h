#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

namespace detail {

class HierarchyCopyState;

// Copies an object hierarchy for a clone without a text in between. Take walks each component's
// `Reflect` over the original (saving) into a flat list of values; Build makes the objects and walks
// each new component's `Reflect` over that list (loading), so a component sees what it would see
// reading the original's scene form: the same values, absent fields left as they are, a float that
// is not finite left as it is, the same refusals with the same messages. References inside the
// original are pointed at the clone's matching objects, those outside it keep their targets, assets
// are shared. The list is kept per nesting level and reused, so a clone allocates little beyond its
// objects and components.
class HierarchyCopy {
public:
    HierarchyCopy();
    ~HierarchyCopy();
    HierarchyCopy(const HierarchyCopy&) = delete;
    HierarchyCopy& operator=(const HierarchyCopy&) = delete;

    // Takes the state of `original` and everything below it.
    void Take(const GameObject* original);
    // Builds the copy under `parent` in the scene `sceneHandle`, with the lifecycle suspended; the
    // root is added to `roots` as soon as it exists, so a failure further down lets the caller
    // discard what was built. Throws ContentException naming the object and field on a refused value.
    GameObject* Build(Transform* parent, int sceneHandle, std::vector<GameObject*>& roots);
    // Points the copy's references at their targets (below `root` for those inside the original).
    void ResolveReferences(GameObject* root);

private:
    std::unique_ptr<HierarchyCopyState> _state;
};

}  // namespace detail
}  // namespace Engine
