/*
 * Ties a helper robot's sold flag to the width of its body: StartHelper sets the flag and applies
 * colliderRadius, StopHelper clears it and goes back to RestingRadius. Both go through
 * SetBodyRadius, which does nothing without a capsule.
 */
#include "centre/helpers/BaseHelperAI.h"

#include "ledger/entities/PavroEntity.h"
#include "platform/engine/Fields.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"

namespace Helpers {

void BaseHelperAI::Reflect(Engine::Fields& fields) {
    AI::HumanAI::Reflect(fields);
    fields.Field("pavroEntity", pavroEntity);
    fields.Field("capCollider", capCollider);
    fields.Field("colliderRadius", colliderRadius);
    fields.Field("ActiveDuration", ActiveDuration);
}

void BaseHelperAI::Start() {
    // Read the radius before thinning the body: taken afterwards it would be 0.8, and StartHelper
    // would have no scene radius to put back.
    if (const Engine::CapsuleCollider* const body = capCollider.Get()) {
        colliderRadius = body->radius();
    }
    SetBodyRadius(RestingRadius);
    if (Engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        agent->set_enabled(true);
    }
}

void BaseHelperAI::Init(TembuPavro::Core::PavroEntity& entity) {
    pavroEntity.Reset(&entity);
    _helperId = entity.EntityId();
}

void BaseHelperAI::StartHelper(bool /*isDefault*/) {
    _isSold = true;
    SetBodyRadius(colliderRadius);
}

void BaseHelperAI::StopHelper() {
    _isSold = false;
    SetBodyRadius(RestingRadius);
}

void BaseHelperAI::SetBodyRadius(float radius) {
    if (Engine::CapsuleCollider* const body = capCollider.Get()) {
        body->set_radius(radius);
    }
}

}  // namespace Helpers
