#pragma once

#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Quorvella::DailyReward {

// The fonts and pictures of a tile's default and active looks, kept with the calendar's art;
// the tiles take their looks from their own images, so nothing reads it.
class DailyRewardGeneralUIData final : public Engine::ScriptableObject {
    ENGINE_ASSET("DailyRewardGeneralUIData")

public:
    void Reflect(Engine::Fields& fields) override {
        fields.Field("DefaultFontAsset", DefaultFontAsset);
        fields.Field("DefaultBackgorundSprite", DefaultBackgorundSprite);
        fields.Field("DefaultRewardBgSprite", DefaultRewardBgSprite);
        fields.Field("DefaultDayBgSprite", DefaultDayBgSprite);
        fields.Field("ActiveGreenFontAsset", ActiveGreenFontAsset);
        fields.Field("ActiveBackgorundSprite", ActiveBackgorundSprite);
        fields.Field("ActiveRewardBgSprite", ActiveRewardBgSprite);
        fields.Field("ActiveDayBgSprite", ActiveDayBgSprite);
    }

    std::string                     DefaultFontAsset;  // a font's name
    std::shared_ptr<Engine::Sprite> DefaultBackgorundSprite;
    std::shared_ptr<Engine::Sprite> DefaultRewardBgSprite;
    std::shared_ptr<Engine::Sprite> DefaultDayBgSprite;
    std::string                     ActiveGreenFontAsset;
    std::shared_ptr<Engine::Sprite> ActiveBackgorundSprite;
    std::shared_ptr<Engine::Sprite> ActiveRewardBgSprite;
    std::shared_ptr<Engine::Sprite> ActiveDayBgSprite;
};

}  // namespace Quorvella::DailyReward
