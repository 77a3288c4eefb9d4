#pragma once

#include <span>

namespace Engine {
class Transform;
}  // namespace Engine

namespace QuorVella::Scripts::Algorithm {

// Nearest-object search over scene transforms.
class Finder {
public:
    // The transform of `transforms` whose world position is nearest to `origin`'s, skipping origin
    // itself and null entries; ties keep the earlier one. nullptr when no other transform is there
    // (an empty sequence included). Throws ArgumentNullException when `origin` is null.
    static Engine::Transform* FindNearest(std::span<Engine::Transform* const> transforms,
                                          const Engine::Transform*            origin);
};

}  // namespace QuorVella::Scripts::Algorithm
