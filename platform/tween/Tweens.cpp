/*
 * Builds tweens from getter and setter pairs, and counts, kills or looks up tweens held by the
 * manager. The To overloads wrap the caller's typed functions in lambdas that widen to glm::vec4
 * on reading and narrow on writing, so Spawn and the core deal with one value type. Kills and
 * counts work on root cores: by id, or for all, they walk the root list, while a kill by target
 * climbs from the target's own cores to their roots. Public methods hold a Scope, directly or
 * through KillMatching, while they use the manager.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/detail/HandleAccess.h"
#include "platform/tween/detail/TweenManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Tweening {

using detail::HandleAccess;
using detail::TweenCore;
using detail::TweenManager;
using Scope = TweenManager::Scope;

namespace {

// The setters below write only the components their value has, so no component is read live.
constexpr unsigned kWhole = detail::TweenerCore::kAllComponents;

// Opens no Scope of its own: the To overloads hold one from before the spawn until the handle is
// made. No target is set here.
Tweener Spawn(float duration, unsigned mask, std::function<glm::vec4()> getter,
              std::function<void(const glm::vec4&)> setter, const glm::vec4& endValue) {
    detail::TweenerCore* core = TweenManager::Instance().SpawnTweener();
    // A negative duration becomes 0, and so does NaN, because std::max keeps its first argument
    // when the comparison is false.
    core->duration = std::max(0.0f, duration);
    core->mask = mask;
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = endValue;
    return HandleAccess::Make(core);
}

// Kills the roots `matches` picks; the list may grow while callbacks run, new tweens are spared.
template <class Match>
int KillMatching(bool complete, Match matches) {
    const Scope  scope;
    const auto&  roots = TweenManager::Instance().Roots();
    // Fixed before the first kill: with 5 roots now and 2 added by a callback, only indices 0 to 4
    // are visited. An index also stays usable when growth moves the elements.
    const size_t count = roots.size();
    int          killed = 0;
    for (size_t i = 0; i < count; ++i) {
        TweenCore* core = roots[i];
        // Entries can be null, so that test comes first. A core with a parent is skipped because
        // it goes when its sequence is killed.
        if (core != nullptr && core->active && core->parent == nullptr && matches(core)) {
            core->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

}  // namespace

// The value sits in x; y, z and w are zero in both the start and the end value, so owning them
// with kWhole has no effect on what the setter receives.
Tweener Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                   float duration) {
    const Scope scope;
    return Spawn(
        duration, kWhole, [get = std::move(getter)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); },
        [set = std::move(setter)](const glm::vec4& value) { set(value.x); },
        glm::vec4(endValue, 0.0f, 0.0f, 0.0f));
}

Tweener Tweens::To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
                   const glm::vec2& endValue, float duration) {
    const Scope scope;
    return Spawn(
        duration, kWhole, [get = std::move(getter)] { return glm::vec4(get(), 0.0f, 0.0f); },
        [set = std::move(setter)](const glm::vec4& value) { set(glm::vec2(value)); },
        glm::vec4(endValue, 0.0f, 0.0f));
}

Tweener Tweens::To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                   const glm::vec3& endValue, float duration) {
    const Scope scope;
    return Spawn(
        duration, kWhole, [get = std::move(getter)] { return glm::vec4(get(), 0.0f); },
        [set = std::move(setter)](const glm::vec4& value) { set(glm::vec3(value)); },
        glm::vec4(endValue, 0.0f));
}

Tweener Tweens::To(std::function<Engine::Color()> getter, std::function<void(const Engine::Color&)> setter,
                   const Engine::Color& endValue, float duration) {
    const Scope scope;
    return Spawn(
        duration, kWhole,
        [get = std::move(getter)] {
            // One call per read, so the four channels come from the same colour even if the
            // getter's source changes between calls.
            const Engine::Color c = get();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [set = std::move(setter)](const glm::vec4& v) { set(Engine::Color(v.x, v.y, v.z, v.w)); },
        glm::vec4(endValue.r, endValue.g, endValue.b, endValue.a));
}

Sequence Tweens::Sequence() {
    const Scope scope;
    return HandleAccess::Make(TweenManager::Instance().SpawnSequence());
}

// Counts roots, not tweens: a sequence holding two tweens of the target is reached twice but
// killed and counted once.
int Tweens::KillTarget(const void* identity, bool complete) {
    // The target's own cores lead to the roots to kill (sequences holding one included), taken in
    // creation order, as a walk of every root would meet them; roots made while callbacks run are
    // spared.
    const Scope                 scope;
    TweenManager&               manager = TweenManager::Instance();
    const TweenManager::Scratch roots;
    // Refiling a core rewrites its nextOfTarget link, so the chain is walked to its end before a
    // kill can run any callback.
    for (TweenCore* core = manager.FirstOfTarget(identity); core != nullptr; core = core->nextOfTarget) {
        TweenCore* const root = core->Root();
        if (root->active && root->rootIndex != TweenCore::kNotRoot) {
            roots.list.push_back(root);
        }
    }
    const auto bySpawn = [](const TweenCore* a, const TweenCore* b) { return a->spawnOrder < b->spawnOrder; };
    // std::unique drops only neighbouring duplicates, so the sort must come first: spawn orders 7,
    // 3, 7 become 3, 7, 7 and then 3, 7.
    std::sort(roots.list.begin(), roots.list.end(), bySpawn);
    roots.list.erase(std::unique(roots.list.begin(), roots.list.end()), roots.list.end());
    int killed = 0;
    for (TweenCore* const root : roots.list) {
        // A callback of an earlier kill may have ended it or changed its target meanwhile.
        if (root->active && root->parent == nullptr && root->HasTarget(identity)) {
            root->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int Tweens::Kill(std::string_view id, bool complete) {
    // HasId takes a pointer to a std::string, so the view is copied. The lambda refers to this
    // copy, which outlives the walk.
    const std::string text(id);
    return KillMatching(complete, [&text](const TweenCore* core) { return core->HasId(&text, nullptr); });
}

int Tweens::Kill(int id, bool complete) {
    return KillMatching(complete, [id](const TweenCore* core) { return core->HasId(nullptr, &id); });
}

int Tweens::KillAll(bool complete) {
    return KillMatching(complete, [](const TweenCore*) { return true; });
}

// The playing and complete flags are read from the root, so a target inside a playing sequence
// counts as tweening even while the timeline is outside its own segment. Nothing here runs
// callbacks, so the chain can be walked directly.
bool Tweens::IsTweeningTarget(const void* identity) {
    const Scope   scope;
    TweenManager& manager = TweenManager::Instance();
    for (TweenCore* core = manager.FirstOfTarget(identity); core != nullptr; core = core->nextOfTarget) {
        const TweenCore* const root = core->Root();
        if (root->active && root->parent == nullptr && root->playing && !root->complete) {
            return true;
        }
    }
    return false;
}

// A sequence counts as one however many tweens it holds. Paused and completed roots still count as
// long as they are active.
int Tweens::TotalActiveTweens() {
    const Scope scope;
    int         count = 0;
    for (const TweenCore* core : TweenManager::Instance().Roots()) {
        count += core != nullptr && core->active && core->parent == nullptr ? 1 : 0;
    }
    return count;
}

// Narrower than TotalActiveTweens: a root that is paused or complete is left out.
int Tweens::TotalPlayingTweens() {
    const Scope scope;
    int         count = 0;
    for (const TweenCore* core : TweenManager::Instance().Roots()) {
        count +=
            core != nullptr && core->active && core->parent == nullptr && core->playing && !core->complete
                ? 1
                : 0;
    }
    return count;
}

void Tweens::Clear() {
    const Scope scope;
    TweenManager::Instance().Clear();
}

void Tweens::SetTweensCapacity(int tweensCapacity, int sequencesCapacity) {
    const Scope scope;
    TweenManager::Instance().SetCapacity(tweensCapacity, sequencesCapacity);
}

int Tweens::TweensCapacity() {
    const Scope scope;
    return TweenManager::Instance().TweenersCapacity();
}

int Tweens::SequencesCapacity() {
    const Scope scope;
    return TweenManager::Instance().SequencesCapacity();
}

}  // namespace Tweening
