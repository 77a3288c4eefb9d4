/*
 * Runs a sign's pop-in and shrink through one shared tween handle. Show and Close each kill what
 * that handle still runs before storing their own animation, so the later call decides whether the
 * sign ends up active. Text and rotation are set separately, and a missing label or camera skips
 * its step.
 */
#include "centre/areas/LevelRequirement.h"

#include "foundation/save_and_scenes/GameAssets.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "foundation/services/HapticSystem.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/tween/TransformShortcuts.h"

#include <fmt/format.h>

namespace Quorvella::CenterLevel {

ENGINE_REGISTER_COMPONENT(LevelRequirement);

void LevelRequirement::Reflect(Engine::Fields& fields) {
    Engine::Behaviour::Reflect(fields);
    fields.Field("text", text);
}

void LevelRequirement::Start() {
    const General::GameAssets* const assets = General::GameAssets::Instance();
    const Engine::Camera* const      camera = assets != nullptr ? assets->MainCam.Get() : nullptr;
    // Copied once, so later camera turns are not followed.
    if (camera != nullptr) {
        transform()->set_rotation(camera->transform()->rotation());
    }
}

void LevelRequirement::SetRequirement(int level) {
    if (Engine::TextLabel* const label = text.Get()) {
        // Level 5 gives "REACH LEVEL 5".
        label->set_text(fmt::format(fmt::runtime(RequirementFormat), level));
    }
}

void LevelRequirement::Show() {
    if (const General::GameManager* const host = General::GameManager::Instance()) {
        if (auto* const haptics = host->GetSystem<QuorVella::Systems::Haptic::HapticSystem>()) {
            haptics->Play(QuorVella::Systems::Haptic::HapticType::Warning);
        }
    }
    // A shrink still running from Close would otherwise deactivate the sign after it was shown
    // again.
    tween.Kill();
    // Zeroed before activation, so the sign never appears at its old size.
    transform()->set_localScale(glm::vec3(0, 0, 0));
    gameObject()->SetActive(true);
    tween = Tweening::DOScale(transform(), 1.0f, AnimationDuration)
                .SetEase(Tweening::Ease::OutBack)
                .OnComplete([this]() { tween = nullptr; });
}

void LevelRequirement::Close() {
    tween.Kill();
    tween = Tweening::DOScale(transform(), 0.0f, AnimationDuration)
                .SetEase(Tweening::Ease::InBack)
                .OnComplete([this]() {
                    // Waits for the end of the shrink, which would be invisible on an inactive
                    // object.
                    gameObject()->SetActive(false);
                    tween = nullptr;
                });
}

}  // namespace Quorvella::CenterLevel
