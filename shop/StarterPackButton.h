#pragma once

#include "platform/engine/Behaviour.h"

namespace QuorVella::Scripts::Core::UI {

// The HUD's starter-pack button: shown once the starter pack has been offered on this device
// ("StarterPackOffered" 1), for as long as the player does not own "no_ads". What its click opens
// is the scene's.
class StarterPackButton final : public Engine::Behaviour {
    ENGINE_COMPONENT("StarterPackButton")

public:
    void Start() override { CheckNoAdsButton(); }

    void CheckNoAdsButton();
};

}  // namespace QuorVella::Scripts::Core::UI
