#pragma once

#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroManager;
}  // namespace TembuPavro::Core

namespace TembuPavro::Utils {

// What the grid and layered maps' label assigners share.

// Takes the upgrade labels (and those derived from them) off the list; the other entries stay, in
// their order. The labels of the build this one replaces were destroyed with its objects before
// this step runs, and a destroyed entry no longer tells its type: entries whose object is gone
// leave as well, so each label is listed once however often the map is built.
void RemoveUpgradeLabels(std::vector<Engine::Ref<Engine::Component>>& objects);

// Points the first upgrade label of a created map object (depth first, the object first) at the
// entity `target` names and lists it with the manager; nothing without a target or a label.
void AssignUpgradeLabel(Core::PavroManager& manager, Engine::GameObject* created, const std::string* target);

}  // namespace TembuPavro::Utils
