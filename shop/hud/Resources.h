#pragma once

#include "foundation/events_and_popups/IEventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

#include <any>
#include <array>
#include <string_view>

namespace QuorVella {
class CurrencyManager;
class ResourceUIUpdate;
}  // namespace QuorVella

namespace UI {

// The HUD's top bar: the gem, player-coin, cash and energy-cell counters of the scene. It fills
// them on its first frame and binds them to the wallet's change events while it is enabled, so the
// counters follow the wallet only then and catch up at once when the bar is enabled again. The
// wallet outlives the scene: whatever the bar joined it leaves when it is disabled or destroyed.
//
// The player-coin and energy-cell counters can wait hidden until the player meets their feature,
// and are then revealed once with the counter's pop: the player-coin counter by a popup close
// ("PopUpOnHide": the skins-and-abilities popup, or the gamer road popup with coins in the wallet),
// the energy-cell counter when the tutorial "UnlockEnergyCellProducer" completes. Which player
// waits is the tutorials' to say: a player who has not completed "UnlockEnergyCellProducer" waits
// for the energy-cell counter (no tutorial system: it shows); until the user-interface tutorials
// are part of the game every player counts as having completed "PlayerAbilityTutorial", so the
// player-coin counter shows from the start.
class Resources final : public Engine::Behaviour, public QuorVella::IEventListener {
    ENGINE_COMPONENT("Resources")

public:
    static constexpr const char* PopUpOnHideEvent = "PopUpOnHide";
    static constexpr const char* TutorialCompletedEvent = "TutorialCompleted";
    static constexpr const char* EnergyCellTutorialId = "UnlockEnergyCellProducer";
    static constexpr const char* PlayerAbilityTutorialId = "PlayerAbilityTutorial";

    void Reflect(Engine::Fields& fields) override;
    // The first frame: the texts, then the bindings.
    void Start() override;
    // After the first frame: the texts catch up, then the bindings.
    void OnEnable() override;
    // Leaves the wallet's change events.
    void OnDisable() override;
    // Leaves the bus.
    void OnDestroy() override;

    void OnEvent(std::string_view eventType, const std::any& eventData) override;

    // Hides the player-coin counter and listens to popup closes for its reveal.
    void HidePlayerCoinCounter();
    // Listens to completed tutorials for the energy-cell counter's reveal, and hides it.
    void HideEnergyCellCounter();
    // Stops listening to popup closes and plays the player-coin counter's reveal.
    void RevealPlayerCoinCounter();
    // Each present counter shows its wallet amount; a missing counter is skipped.
    void UpdateTextFields();
    // Each present counter joins its wallet change event (once: a second call changes nothing).
    // The wallet calls a counter through a weak handle, so a destroyed counter is never called.
    void UpdateActions();
    void PopUpOnHideHandler(const std::any& eventData);
    void OnTutorialCompletedHandler(const std::any& eventData);

    bool IsInitialized() const { return _isInitialized; }
    bool IsBound() const { return _bound; }
    bool ListensForPopups() const { return _listensForPopups; }
    bool ListensForTutorials() const { return _listensForTutorials; }

    Engine::Ref<QuorVella::ResourceUIUpdate> gatchaTokenResource;  // nothing reads it
    Engine::Ref<QuorVella::ResourceUIUpdate> gemResource;
    Engine::Ref<QuorVella::ResourceUIUpdate> playerCoinResource;
    Engine::Ref<QuorVella::ResourceUIUpdate> cashResource;  // of the current map
    Engine::Ref<QuorVella::ResourceUIUpdate> energyCellResource;

private:
    // The gem, player-coin, cash and energy-cell bindings, in that order.
    static constexpr size_t BindingCount = 4;

    void Unbind();
    void Listen(const char* eventType, bool& listening);
    void StopListening(const char* eventType, bool& listening);

    bool                                                     _isInitialized = false;
    bool                                                     _bound = false;
    bool                                                     _listensForPopups = false;
    bool                                                     _listensForTutorials = false;
    std::array<Engine::ScopedSignalConnection, BindingCount> _bindings;
};

}  // namespace UI
