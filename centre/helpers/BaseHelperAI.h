#pragma once

#include "centre/characters/HumanAI.h"
#include "ledger/entities/IEntityComponent.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Engine {
class CapsuleCollider;
}  // namespace Engine

namespace TembuPavro::Core {
class PavroEntity;
}  // namespace TembuPavro::Core

namespace Helpers {

// A helper robot: a walking character that works only while it is sold (IsSold). A robot at rest
// keeps its body thin (radius RestingRadius) so that it never blocks the player's way; at work it
// takes its scene radius back. Robots bound to a ledger entity hear of its levels through
// IEntityComponent.
class BaseHelperAI : public AI::HumanAI, public TembuPavro::Core::IEntityComponent {
public:
    static constexpr float RestingRadius = 0.8f;

    void Reflect(Engine::Fields& fields) override;
    // Remembers the body's scene radius, thins it and switches the agent on.
    void Start() override;

    // IEntityComponent: a level change runs OnUpgrade; the other calls do nothing.
    void Init(TembuPavro::Core::PavroEntity& entity) override;
    void OnEntityUpgraded() override { OnUpgrade(); }
    void OnEntityUpgradabilityChanged() override {}
    void OnEntityConsumed() override {}
    void Cleanup() override {}

    virtual void StartHelper(bool isDefault);
    virtual void StopHelper();
    virtual void OnUpgrade() {}

    const std::string& GetHelperId() const { return _helperId; }
    bool               IsSold() const { return _isSold; }
    float              ColliderRadius() const { return colliderRadius; }

    Engine::Ref<TembuPavro::Core::PavroEntity> pavroEntity;
    Engine::Ref<Engine::CapsuleCollider>       capCollider;         // the robot's body
    float                                      colliderRadius = 0;  // the body's scene radius
    float                                      ActiveDuration = 0;  // seconds of work of a temporary robot

protected:
    void SetBodyRadius(float radius);

    bool        _isSold = false;
    std::string _helperId;
};

}  // namespace Helpers
