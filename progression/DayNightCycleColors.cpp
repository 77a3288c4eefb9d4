/*
 * Recolours shared materials for day or night by replacing the saturation of their current colour.
 * A tint call goes through the common materials and then the chosen floor, works out each target
 * colour at once and either sets it or hands it to a delayed tween. The floor takes part only
 * after SelectFloorMaterial has picked its entry; until then the floor steps do nothing.
 */
#include "progression/DayNightCycleColors.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/media/rendering/Material.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiShortcuts.h"

#include <fmt/format.h>

namespace QuorVella {

namespace {

void Tint(const MaterialSaturationSettings& settings, bool isDayTime, float duration, float delay) {
    Engine::Material* const material = settings.material.get();
    if (material == nullptr) {
        return;
    }
    // The target keeps the hue and value the material has at this call, even when the tween starts
    // later.
    const Engine::Color target = DayNightCycleColors::TintedColor(settings, isDayTime);
    // Both must be zero for the direct change: 0 seconds after a delay of 2 still goes through a
    // tween.
    if (duration <= 0 && delay <= 0) {
        material->set_color(target);
        return;
    }
    Tweening::DOColor(material, target, duration).SetDelay(delay);
}

}  // namespace

void MaterialSaturationSettings::Reflect(Engine::Fields& fields) {
    fields.Field("material", material);
    fields.Field("daySaturation", daySaturation);
    fields.Field("nightSaturation", nightSaturation);
}

void DayNightCycleColors::Reflect(Engine::Fields& fields) {
    fields.Field("saturationMaterials", saturationMaterials);
    fields.Field("floorSaturationMaterials", floorSaturationMaterials);
}

void DayNightCycleColors::SelectFloorMaterial(int mapNumber, const std::string& mapName) {
    const int count = static_cast<int>(floorSaturationMaterials.size());
    // After a successful choice the list is empty, so a second call throws for every number.
    if (mapNumber < 1 || mapNumber > count) {
        throw Engine::ArgumentOutOfRangeException(
            fmt::format("The mapId '{0}' is out of the valid range. Valid values are from 1 to {1}. "
                        "(Parameter 'activeMap')",
                        mapName, count));
    }
    // Map 3 takes entry 2. The move leaves a hollow entry behind, so the list is cleared right
    // after.
    selectedFloorMaterial = std::make_shared<MaterialSaturationSettings>(
        std::move(floorSaturationMaterials[static_cast<size_t>(mapNumber - 1)]));
    floorSaturationMaterials.clear();
}

void DayNightCycleColors::SetTimeOfDayColors(bool isDayTime, float duration, float delay) {
    for (const MaterialSaturationSettings& settings : saturationMaterials) {
        Tint(settings, isDayTime, duration, delay);
    }
    SetFloorColors(isDayTime, duration, delay);
}

void DayNightCycleColors::SetFloorColors(bool isDayTime, float duration, float delay) {
    if (selectedFloorMaterial != nullptr) {
        Tint(*selectedFloorMaterial, isDayTime, duration, delay);
    }
}

void DayNightCycleColors::KillTints() {
    for (const MaterialSaturationSettings& settings : saturationMaterials) {
        if (settings.material != nullptr) {
            Tweening::Tweens::Kill(settings.material.get());
        }
    }
    if (selectedFloorMaterial != nullptr && selectedFloorMaterial->material != nullptr) {
        Tweening::Tweens::Kill(selectedFloorMaterial->material.get());
    }
}

Engine::Color DayNightCycleColors::TintedColor(const MaterialSaturationSettings& settings, bool isDayTime) {
    float h = 0;
    float s = 0;
    float v = 0;
    // Needs a non-null material, which Tint checks first. A saturation of 40 percent becomes 0.4
    // and replaces the old one, so repeated tints do not add up.
    Engine::Color::RGBToHSV(settings.material->color(), h, s, v);
    s = (isDayTime ? settings.daySaturation : settings.nightSaturation) / 100.0f;
    // Hue and value are kept as they are, brighter than white included.
    return Engine::Color::HSVToRGB(h, s, v);
}

}  // namespace QuorVella
