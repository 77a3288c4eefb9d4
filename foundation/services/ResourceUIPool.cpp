/*
 * Creates and takes back pooled transforms under a configurable parent. Awake stands in for the
 * base version: it clones the template under IconParent and gives the clones to ObjectPooling,
 * whose callbacks return to this object. IconParent is resolved again at each release.
 */
#include "foundation/services/ResourceUIPool.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ObjectPools {

ENGINE_REGISTER_COMPONENT(ResourceUIPool);

void ResourceUIPool::Reflect(Engine::Fields& fields) {
    Poolable<Engine::Transform>::Reflect(fields);
    fields.Field("parent", parent);
}

Engine::Transform* ResourceUIPool::IconParent() {
    if (Engine::Transform* const live = parent.Get()) {
        return live;
    }
    Engine::Debug::LogWarning("ResourceUIPool " + gameObject()->name() +
                              " has no parent: set it to the HUD transform the icons fly under. The icons "
                              "are kept under the pool meanwhile.");
    return transform();
}

void ResourceUIPool::Awake() {
    std::vector<Engine::Transform*> copies;
    // With maxCount at zero or below the template is not checked here; a missing one is then
    // reported by Creator when a copy is first needed.
    if (maxCount > 0) {
        const Engine::Transform* const original = poolObject.Get();
        if (original == nullptr) {
            throw Engine::InvalidOperationException("The pool has no template object to copy.");
        }
        // Resolved once before the loop, so an unset parent logs one warning for the batch instead
        // of one per copy.
        Engine::Transform* const under = IconParent();
        copies.reserve(static_cast<size_t>(maxCount));
        for (int32_t i = 0; i < maxCount; ++i) {
            copies.push_back(Engine::Instantiate(original, under));
        }
    }
    Pool = std::make_unique<QuorVella::Scripts::Optimization::ObjectPooling<Engine::Transform>>(
        [this]() { return Creator(); }, [this](Engine::Transform* obj) { OnObjectAcquired(obj); },
        [this](Engine::Transform* obj) { OnObjectReleased(obj); },
        std::optional<std::vector<Engine::Transform*>>(std::move(copies)), InitialSize, MaxFreeObjects);
}

void ResourceUIPool::OnObjectReleased(Engine::Transform* obj) {
    obj->gameObject()->SetActive(false);
    // The base release calls ResetLocal after this step; leaving it out is what keeps the icon's
    // local placement.
    obj->SetParent(IconParent(), false);
}

}  // namespace ObjectPools
