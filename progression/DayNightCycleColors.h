#pragma once

#include "platform/engine/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Fields;
class Material;
}  // namespace Engine

namespace QuorVella {

// How one shared material of the scene looks by day and at night: its main colour keeps hue and
// value and takes the saturation of the time of day (percent, 0 to 100).
struct MaterialSaturationSettings {
    std::shared_ptr<Engine::Material> material;
    float                             daySaturation = 100;
    float                             nightSaturation = 100;

    void Reflect(Engine::Fields& fields);
};

// The materials the day clock tints towards night and back: those of every map, and the floor,
// whose entry is chosen by the current map.
struct DayNightCycleColors {
    std::vector<MaterialSaturationSettings> saturationMaterials;
    // One entry per map, in map order (entry 0 for map 1); dropped once the clock has chosen.
    std::vector<MaterialSaturationSettings> floorSaturationMaterials;
    // The current map's floor entry; none until chosen.
    std::shared_ptr<MaterialSaturationSettings> selectedFloorMaterial;

    void Reflect(Engine::Fields& fields);

    // Chooses the floor entry of map `mapNumber` (1 for the first) and drops the list. A number
    // outside the list throws ArgumentOutOfRangeException for "activeMap", naming `mapName`, and
    // leaves everything as it was.
    void SelectFloorMaterial(int mapNumber, const std::string& mapName);

    // Tweens every material, then the chosen floor, to its day or night saturation over
    // `duration` seconds after `delay` seconds; with neither, the colours change at once. A
    // delayed tint reads the colour it starts from when its delay is over.
    void SetTimeOfDayColors(bool isDayTime, float duration, float delay);
    void SetDayColors(float duration, float delay) { SetTimeOfDayColors(true, duration, delay); }
    void SetNightColors(float duration, float delay) { SetTimeOfDayColors(false, duration, delay); }
    // The chosen floor alone.
    void SetFloorColors(bool isDayTime, float duration, float delay);

    // Stops the running tints where they are.
    void KillTints();

    // The main colour `settings` tints its material to: the material's hue and value with the
    // saturation of the time of day, alpha 1.
    static Engine::Color TintedColor(const MaterialSaturationSettings& settings, bool isDayTime);
};

}  // namespace QuorVella
