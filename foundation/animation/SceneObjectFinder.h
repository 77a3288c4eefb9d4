#pragma once

#include "platform/engine/GameObject.h"

namespace QuorVella::Extensions {

class SceneObjectFinder {
public:
    // The first active object of type T in the loaded scenes, or nullptr.
    template <class T>
    static T* FindObjectByType() {
        return Engine::FindObjectOfType<T>(false);
    }
};

}  // namespace QuorVella::Extensions
