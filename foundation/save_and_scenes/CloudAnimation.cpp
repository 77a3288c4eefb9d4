/*
 * Moves one cloud between two places by tweening its transform, flipping direction each time a
 * move lands. AnimationStart remembers where the cloud stands, asks _movePos for the target and
 * starts the tween; OnMoveCompleted then turns the remembered start into the next target. The set
 * direction therefore serves for one move, and later moves shuttle between the two end points.
 */
#include "foundation/save_and_scenes/CloudAnimation.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformShortcuts.h"

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(CloudAnimation);

void CloudAnimation::Reflect(Engine::Fields& fields) {
    fields.Field("_moveTo", _moveTo);
    fields.Field("ease", ease);
    fields.Field("duration", duration);
}

glm::vec3 CloudAnimation::_movePos() const {
    const glm::vec3 p = transform()->position();
    // On a 1080 wide screen this is 2080, so a cloud at x 540 sent Left goes to -1540.
    const float     across = static_cast<float>(Engine::Screen::width()) + OffScreenMargin;
    const float     upDown = static_cast<float>(Engine::Screen::height()) + OffScreenMargin;
    switch (_moveTo) {
    case CloudMovePosition::Left:
        return p + glm::vec3(-across, 0, 0);
    case CloudMovePosition::Right:
        return p + glm::vec3(across, 0, 0);
    case CloudMovePosition::Top:
        return p + glm::vec3(0, upDown, 0);
    case CloudMovePosition::Bottom:
        return p + glm::vec3(0, -upDown, 0);
    case CloudMovePosition::LeftTop:
        return p + glm::vec3(-DiagonalOffset, DiagonalOffset, 0);
    case CloudMovePosition::LeftBottom:
        return p + glm::vec3(-DiagonalOffset, -DiagonalOffset, 0);
    case CloudMovePosition::RightTop:
        return p + glm::vec3(DiagonalOffset, DiagonalOffset, 0);
    case CloudMovePosition::RightBottom:
        return p + glm::vec3(DiagonalOffset, -DiagonalOffset, 0);
    }
    // Reached with ReturnMove, which matches no case; this is an absolute position, not an offset
    // from p.
    return _returnPos;
}

void CloudAnimation::AnimationStart() {
    const glm::vec3                   start = transform()->position();
    const Engine::Ref<CloudAnimation> self(this);
    // The tween ends untouched when the cloud's transform is destroyed, so the completion only
    // runs while the cloud exists; the handle is checked anyway, as the callback outlives this call.
    Tweening::DOMove(transform(), _movePos(), duration).SetEase(ease).OnComplete([self, start] {
        if (CloudAnimation* const cloud = self.Get()) {
            cloud->OnMoveCompleted(start);
        }
    });
}

// Listeners run first, so they still see the direction and return position of the move that just
// landed.
void CloudAnimation::OnMoveCompleted(const glm::vec3& start) {
    OnAnimationComplete.Invoke();
    _returnPos = start;
    _moveTo = ReturnMove;
    ease = Tweening::Ease::OutCubic;
}

}  // namespace QuorVella
