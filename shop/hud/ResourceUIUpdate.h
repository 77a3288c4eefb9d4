#pragma once

#include "centre/wallet/CurrencieType.h"
#include "foundation/utils/IUITextUpdate.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

#include <string>

#include <glm/vec3.hpp>

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace QuorVella {

// One counter of the HUD's top bar: shows a wallet amount in the short money form and, when the
// wallet reports that its own currency was short, shakes its text and flashes it red. The bar
// (UI::Resources) feeds it the amounts; the counter itself only hears the not-enough report.
class ResourceUIUpdate final : public Engine::Behaviour, public Scripts::Areas::Interfaces::IUITextUpdate {
    ENGINE_COMPONENT("ResourceUIUpdate")

public:
    static constexpr float ShakeDuration = 0.4f;  // seconds
    static constexpr int   ShakeVibrato = 20;
    static constexpr float ShakeRandomness = 90.0f;
    static constexpr float RedDuration = 0.15f;         // seconds to turn red
    static constexpr float WhiteDuration = 0.5f;        // seconds back to white
    static constexpr float WhiteDelay = 0.1f;           // seconds red lasts
    static constexpr float OpenPeakScale = 1.5f;        // the reveal's overshoot
    static constexpr float OpenGrowDuration = 0.5f;     // seconds to the overshoot
    static constexpr float OpenSettleDuration = 0.25f;  // seconds back to 1

    void Reflect(Engine::Fields& fields) override;
    // Waits a frame (the layout has placed the text by then), records where the text stands and
    // joins the wallet's not-enough report; once only.
    void Start() override;
    // Leaves the wallet's not-enough report: the wallet outlives the scene.
    void OnDestroy() override;

    // The amount in the short money form ("950", "2.5K", "12K", "1.2M").
    void UpdateText(int amount);
    // The text as given.
    void UpdateText(std::string text) override;
    // For this counter's own currency only: the text shakes for 0.4 s and comes back to where it
    // was recorded, and turns red for 0.15 s, then white again over 0.5 s after 0.1 s.
    void OnResourceNotEnough(UI::CurrencieType type);
    // The reveal: from nothing to 1.5 times in 0.5 s, then to its size in 0.25 s (linear); a
    // hidden counter is shown first.
    void ResourceOpenAnimation();

    // What the counter shows now; empty without a text widget.
    std::string Text() const;
    bool        IsInitialized() const { return _isInitalized; }
    glm::vec3   TextPosition() const { return _textPos; }

    Engine::Ref<Engine::TextLabel> resourceCountText;
    UI::CurrencieType              resourceType = UI::CurrencieType::Cash;

private:
    Engine::Routine InitializeRoutine();

    bool                           _isInitalized = false;
    glm::vec3                      _textPos{0, 0, 0};          // world position of the text, recorded once
    glm::vec3                      _shakeStrentgh{15, 15, 0};  // of the not-enough shake
    Engine::ScopedSignalConnection _notEnough;                 // the wallet's OnResourceNotEnough
};

}  // namespace QuorVella
