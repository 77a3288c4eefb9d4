/*
 * Fills one reward entry's icon and amount text through the two component references bound in
 * Reflect.
 */
#include "rewards/achievements/AchievementRewardContent.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/TextLabel.h"

#include <utility>

ENGINE_REGISTER_COMPONENT(AchievementRewardContent);

void AchievementRewardContent::Reflect(Engine::Fields& fields) {
    fields.Field("icon", icon);
    fields.Field("count", count);
}

// Without an icon component the sprite is dropped and the chain goes on, so an entry can be built
// with either part missing.
AchievementRewardContent& AchievementRewardContent::SetIcon(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* const image = icon.Get()) {
        image->set_sprite(std::move(sprite));
    }
    return *this;
}

// Skips an unset label in the same way.
AchievementRewardContent& AchievementRewardContent::SetCount(std::string text) {
    if (Engine::TextLabel* const label = count.Get()) {
        label->set_text(std::move(text));
    }
    return *this;
}
