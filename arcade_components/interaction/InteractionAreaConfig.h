#pragma once

namespace Engine {
class Fields;
}  // namespace Engine

namespace TembuPavro::Arcade {

// How an interaction area serves the interactors inside it. Its members carry their JSON names
// in scenes too.
struct InteractionAreaConfig {
    float TimeToInteract = 0.2f;                         // "time_to_interact_sec": the dwell a stop needs
    float TimeBetweenInteractions = 0.25f;               // "time_between_interactions_sec"
    bool  RequiresStop = false;                          // "requires_stop"
    bool  MultiInteractors = false;                      // "multi_interactors"
    bool  OneTimeInteraction = false;                    // "one_time_interaction"
    bool  IgnoreInteractorInsideTheAreaOnEnable = true;  // "ignore_interactor_inside_area_on_enable"

    void Reflect(Engine::Fields& fields);
};

}  // namespace TembuPavro::Arcade
