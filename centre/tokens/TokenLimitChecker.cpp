/*
 * Lays a wide trigger below the map and moves tokens that touch it to a point above the player.
 */
#include "centre/tokens/TokenLimitChecker.h"

#include "centre/CentreRunCounters.h"
#include "centre/tokens/Token.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quorvella {

ENGINE_REGISTER_COMPONENT(TokenLimitChecker);

void TokenLimitChecker::Start() {
    // Kinematic, so gravity and collisions do not move the plane; as a trigger, its box reports
    // tokens instead of stopping them.
    if (Engine::Rigidbody* const body = GetComponent<Engine::Rigidbody>()) {
        body->set_isKinematic(true);
    }
    if (Engine::BoxCollider* const box = GetComponent<Engine::BoxCollider>()) {
        box->set_isTrigger(true);
    }
    transform()->set_position(glm::vec3(0, -5, 0));
    transform()->set_localScale(glm::vec3(500, 2, 500));
}

void TokenLimitChecker::OnTriggerStay(Engine::Collider* other) {
    if (other == nullptr) {
        return;
    }
    Engine::Debug::Log("qaa triggered");
    // Looked up on the collider's own object; a collider without a Token there is ignored.
    Collectables::Token* const token = other->gameObject()->GetComponent<Collectables::Token>();
    if (token == nullptr) {
        return;
    }
    const General::GameManager* const host = General::GameManager::Instance();
    const Engine::Transform* const    player = host != nullptr ? host->PlayerTransform.Get() : nullptr;
    if (player == nullptr) {
        return;
    }
    // With the player at (3, 0, 4) the token goes to (3, 5, 4). The stay event repeats while the
    // contact lasts, so a token found while there was no player gets another try.
    token->transform()->set_position(player->position() + glm::vec3(0, 5, 0));
    ++QuorVella::CentreRunCounters::Current().catchPlaneMoves;
    Engine::Debug::Log("qaa interaction");
}

}  // namespace Quorvella
