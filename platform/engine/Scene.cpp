/*
 * Answers queries on a Scene handle by asking SceneManager at the moment of the call, so copies of
 * a Scene hold nothing but the number.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/SceneManager.h"

namespace Engine {

bool Scene::IsValid() const {
    // Handle 0 is refused without a lookup; other handles are valid while SceneManager has a
    // non-empty name for them.
    return _handle != 0 && !SceneManager::NameOf(_handle).empty();
}
bool Scene::isLoaded() const {
    return SceneManager::IsLoaded(_handle);
}
std::string Scene::name() const {
    return SceneManager::NameOf(_handle);
}
std::string Scene::path() const {
    return SceneManager::PathOf(_handle);
}
int Scene::buildIndex() const {
    return SceneManager::BuildIndexOf(_handle);
}

int Scene::rootCount() const {
    const auto* roots = SceneManager::Roots(_handle);
    return roots != nullptr ? static_cast<int>(roots->size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    const auto* roots = SceneManager::Roots(_handle);
    return roots != nullptr ? *roots : std::vector<GameObject*>{};
}

}  // namespace Engine
