#pragma once

#include "platform/backend/services/kit/KitDefinitions.h"

#include <string>
#include <string_view>
#include <vector>

namespace Backend {

// The kit's seed data: what the game's content defines for the server side of the kit's systems.
// It is read once when the server starts, from the JSON files of one folder
// (content/backend/kit; the format is in that folder's README.md):
//   inventory.json    the item codex
//   energies.json     the energies every player has
//   store.json        the store catalogue
//   achievements.json achievements and repeat achievements with their sub-achievements
//   progressions.json progressions and their preconditions
//   center_energy_levels.json  the centre energies and the energy settings of every centre level,
//                              the only ones "rpc_grant_energy_modifiers" accepts
// A missing file leaves its part empty. A malformed file, or data that names an item, energy,
// achievement or progression nobody defines, throws ContentException naming the file and entry,
// so a content mistake stops the server at start instead of surfacing in a purchase.
class KitSeed {
public:
    static constexpr const char* InventoryFile = "inventory.json";
    static constexpr const char* EnergiesFile = "energies.json";
    static constexpr const char* StoreFile = "store.json";
    static constexpr const char* AchievementsFile = "achievements.json";
    static constexpr const char* ProgressionsFile = "progressions.json";
    static constexpr const char* CenterEnergyLevelsFile = "center_energy_levels.json";

    // Reads the five files of `folder` and checks the references between them.
    static KitSeed LoadFolder(const std::string& folder);

    // Each replaces its part with the document `jsonText`; `source` names it in errors. Call
    // Validate after the last one.
    void LoadInventory(std::string_view jsonText, std::string_view source = InventoryFile);
    void LoadEnergies(std::string_view jsonText, std::string_view source = EnergiesFile);
    void LoadStore(std::string_view jsonText, std::string_view source = StoreFile);
    void LoadAchievements(std::string_view jsonText, std::string_view source = AchievementsFile);
    void LoadProgressions(std::string_view jsonText, std::string_view source = ProgressionsFile);
    void LoadCenterEnergyLevels(std::string_view jsonText, std::string_view source = CenterEnergyLevelsFile);
    void Validate() const;

    const std::vector<CodexItem>&           Codex() const { return _codex; }
    const std::vector<EnergyDefinition>&    Energies() const { return _energies; }
    const std::vector<StoreItemDefinition>& StoreItems() const { return _storeItems; }
    // Top-level achievements, the plain ones first, then the repeat ones, each in seed order.
    const std::vector<AchievementDefinition>& Achievements() const { return _achievements; }
    const std::vector<ProgressionDefinition>& Progressions() const { return _progressions; }
    // Empty without center_energy_levels.json: the level settings procedure then refuses everything.
    const CenterEnergyTable& CenterEnergies() const { return _centerEnergies; }

    const CodexItem*           FindItem(std::string_view id) const;
    const EnergyDefinition*    FindEnergy(std::string_view id) const;
    const StoreItemDefinition* FindStoreItem(std::string_view id) const;
    // The first store item sold under the product `sku`.
    const StoreItemDefinition* FindStoreItemBySku(std::string_view sku) const;
    // A top-level achievement or a sub-achievement; ids are unique across both.
    const AchievementDefinition* FindAchievement(std::string_view id) const;
    const ProgressionDefinition* FindProgression(std::string_view id) const;

private:
    void ValidateReward(const RewardContents& reward, std::string_view where) const;
    // An empty id names nothing and passes.
    void RequireKnownItem(const std::string& itemId, std::string_view where) const;

    std::vector<CodexItem>             _codex;
    std::vector<EnergyDefinition>      _energies;
    std::vector<StoreItemDefinition>   _storeItems;
    std::vector<AchievementDefinition> _achievements;
    std::vector<ProgressionDefinition> _progressions;
    CenterEnergyTable                  _centerEnergies;
};

}  // namespace Backend
