#pragma once

#include <cstdint>

namespace Engine::detail {

// Counts the changes that decide which components an object and its ancestors hold, whether
// active or not: a parent set, a component added or destroyed, an object made or destroyed, a
// reset. Unlike Runtime::StructureVersion it ignores activation and enabling, which happen many
// times a second (pooled objects, UI), so a cache of a lookup that takes inactive components too
// (a collider's body) stays valid across them.
uint64_t HierarchyVersion();
void     HierarchyChanged();

}  // namespace Engine::detail
