#pragma once

#include "ledger/maps/mosvane/MosvaneEvent.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroManager;
}  // namespace TembuPavro::Core

namespace TembuPavro::Mosvane {
class Mosvane;
class MosvaneObject;
}  // namespace TembuPavro::Mosvane

namespace TembuPavro::Utils {

// Points the ground payment labels of a layered map at the entities they sell, and puts them on
// the scene entity manager's list of objects to initialise. Bound to Mosvane's
// PreMapGenerationModifiers ("PreMapGeneration", which must come first) and MapObjectModifiers
// ("SetupGroundPaymentLabelData"); it runs while the map is built in the editor.
class MosvaneMapGroundPaymentLabelsDataAssigner final
    : public Engine::Behaviour,
      public Mosvane::IMosvaneModifierReceiver<Mosvane::Mosvane*>,
      public Mosvane::IMosvaneModifierReceiver<const std::string&, Mosvane::MosvaneObject&,
                                               Engine::GameObject*> {
    ENGINE_COMPONENT("MosvaneMapGroundPaymentLabelsDataAssigner")

public:
    // Takes the first scene entity manager of the loaded scenes for this build and takes the upgrade
    // labels of an earlier build off its list (the other entries stay, in order).
    void PreMapGeneration();
    // For an object whose metadata has a non-empty "target_entity_id": the first upgrade label in
    // the created wrapper sells that entity and joins the manager's list.
    void SetupGroundPaymentLabelData(const std::string& objectId, Mosvane::MosvaneObject& object,
                                     Engine::GameObject* created);

    // The manager PreMapGeneration found, or none.
    Core::PavroManager* pavroManager() const { return _pavroManager.Get(); }

    bool OnMapModifier(std::string_view method, Mosvane::Mosvane* map) override;
    bool OnMapModifier(std::string_view method, const std::string& objectId, Mosvane::MosvaneObject& object,
                       Engine::GameObject* created) override;

private:
    Engine::Ref<Core::PavroManager> _pavroManager;  // found for one build, not saved
};

}  // namespace TembuPavro::Utils
