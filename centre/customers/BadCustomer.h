#pragma once

#include "centre/customers/BaseCustomerAI.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registered.h"
#include "platform/engine/async/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class GameObject;
class ParticleSystem;
class Sprite;
}  // namespace Engine

namespace QuorVella {
class NavigationItem;
}  // namespace QuorVella

namespace Customers {

// The troublemaker: queues like any customer, but the machine he is handed breaks when he finishes
// playing it, unless the player touches him on his way there or while he plays. A slapped bad
// customer drops a few tokens, cries and walks home; the machine is free again at once.
// States: 0 arrival, 1 walking, 2 queueing, 3 playing, 4 leaving (back to the pool). He has no
// vending step. The centre's report counts them through their registry.
class BadCustomer final : public BaseCustomerAI, public Engine::Registered<BadCustomer> {
    ENGINE_COMPONENT("BadCustomer")

public:
    static constexpr const char* BadGuySound = "BadGuy";
    static constexpr const char* SlapSound = "Slap";
    static constexpr float       SoundCooldown = 0.05f;
    static constexpr float       WarningHeight = 3.0f;  // the sign and the tokens start this far above him
    static constexpr int64_t     SlapHitDelayMs = 250;
    static constexpr int64_t     StunnedMs = 1900;  // after the hit, before he walks home

    void Reflect(Engine::Fields& fields) override;
    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    void               AssignMachine(QuorVella::Machines* machine) override;
    void               StartPlaying(bool isArcade) override;
    Engine::Task<void> StopPlaying(std::string animationName, bool isArcade) override;
    void               ImmediatelyReturnHome() override;
    void               ResetData() override;

    // Counts only while he heads for or plays his machine, once per visit; anything else is ignored.
    void Slap();
    bool IsSlapped() const { return _isSlapped; }
    // Asks the HUD arrow to point at him (key 0, red), keeping the request to withdraw it.
    void TriggerEnableNavigation();
    // Withdraws his request, when he made one.
    void TriggerDisableNavigation();
    // Puts the token WarningHeight above him and hands it back.
    Engine::Transform* SetTokenPosition(Engine::Transform* token) const;

    Engine::Ref<Engine::ParticleSystem>          warningSign;
    std::vector<Engine::Ref<Engine::GameObject>> textParticles;  // one shown at random on a slap
    Engine::Ref<Engine::ParticleSystem>          stunnedStarParticle;
    Engine::Ref<Engine::GameObject>              cryEmojiParticle;
    Engine::Ref<Engine::GameObject>              hand;               // template of the slapping hand
    std::shared_ptr<Engine::Sprite>              iconForNavigation;  // shown on the HUD arrow

protected:
    std::vector<std::unique_ptr<FSM::FSMState>> GenerateStates() override;
    void                                        OnHeadingForMachine() override { TriggerEnableNavigation(); }

private:
    void               Leave();
    void               ShowWarningSign(bool show);
    void               DropToken();
    void               ShowTextEffect();
    void               ShowCryEffect();
    Engine::Task<void> SlapAnimationAsync();
    // Reports how his visit ended, once per visit.
    void ReportResult(bool slapped);

    std::shared_ptr<QuorVella::NavigationItem> _navigationItem;  // his arrow request, kept to withdraw it
    bool                                       _isSlapped = false;
    bool _sentHome = false;    // sent home before his play ended: the machine is spared
    bool _resultSent = false;  // this visit's result went to analytics
};

}  // namespace Customers
