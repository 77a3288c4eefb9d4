/*
 * Loads the reward road once on Awake and answers lookups on it by scanning from the front, so the
 * order of entries decides between duplicates. The lookups do not alter the road and report a miss
 * as an empty result, which callers have to check. Ball icons come from a separate list set on the
 * component, matched by reward type.
 */
#include "progression/gacha/GatchaRewardManager.h"

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Sprite.h"

#include <exception>
#include <fmt/format.h>

namespace QuorVella {

ENGINE_REGISTER_COMPONENT(GatchaRewardManager);

// Looks the value up in the enum's name table; a value without an entry comes back as its number,
// so the text is not empty for it.
std::string GatchaRewardTypeName(GatchaRewardType type) {
    for (const auto& entry : RCEnumNames(GatchaRewardType{})) {
        if (entry.value == type) {
            return std::string(entry.name);
        }
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string BoosterTypeName(BoosterType type) {
    for (const auto& entry : RCEnumNames(BoosterType{})) {
        if (entry.value == type) {
            return std::string(entry.name);
        }
    }
    return std::to_string(static_cast<int32_t>(type));
}

void GatchaRewardBallData::Reflect(Engine::Fields& fields) {
    fields.Field("gatchaRewardType", gatchaRewardType);
    fields.Field("gatchaRewardBallIcon", gatchaRewardBallIcon);
}

void GatchaRewardManager::Reflect(Engine::Fields& fields) {
    fields.Field("gatchaRewardBallDataList", gatchaRewardBallDataList);
}

void GatchaRewardManager::Awake() {
    // Nothing else asks for the road, and the first reveal needs it.
    LoadGatchaRewardRoad();
}

void GatchaRewardManager::LoadGatchaRewardRoad() {
    const std::optional<Engine::TextAsset> asset = Engine::Resources::LoadText(FileName);
    if (!asset) {
        Engine::Debug::LogError("Failed to load GatchaRewardRoad.json");
        // A failed reload also drops the road loaded before, so the lookups do not go on serving
        // old entries.
        _gatchaRewardRoad = {};
        return;
    }
    try {
        // Failure can come as an empty optional or as an exception; both leave an empty road.
        _gatchaRewardRoad = RCDataReader::Parse<GatchaRewardRoad>(asset->text).value_or(GatchaRewardRoad{});
    } catch (const std::exception& error) {
        // An unreadable road pays nothing rather than half a road.
        Engine::Debug::LogErrorFormat("Failed to load GatchaRewardRoad.json: {}", error.what());
        _gatchaRewardRoad = {};
        return;
    }
    Engine::Debug::Log("Gatcha Reward Road successfully loaded.");
}

std::optional<GatchaReward> GatchaRewardManager::GetRewardBySpinNumber(int32_t spinNumber) const {
    for (const RewardRoadEntry& entry : _gatchaRewardRoad.gatchaRewardRoadList) {
        if (entry.spinNumber == spinNumber) {
            return entry.reward;
        }
    }
    return std::nullopt;
}

// Only the type counts: two rewards of one type with different amounts get the same icon.
std::shared_ptr<Engine::Sprite> GatchaRewardManager::GetRewardBallIcon(const GatchaReward& reward) const {
    for (const GatchaRewardBallData& data : gatchaRewardBallDataList) {
        if (data.gatchaRewardType == reward.gatchaRewardType) {
            return data.gatchaRewardBallIcon;
        }
    }
    return nullptr;
}

// Compares names whatever the reward's type, whereas GetGatchaSkinRewardDuration skips entries
// that are not skins.
std::optional<GatchaReward> GatchaRewardManager::GetGatchaSkinReward(const std::string& skinName) const {
    for (const RewardRoadEntry& entry : _gatchaRewardRoad.gatchaRewardRoadList) {
        if (!entry.reward.skinName.empty() && entry.reward.skinName == skinName) {
            return entry.reward;
        }
    }
    return std::nullopt;
}

// For a road with skin A at 3600 and then skin B at 0, asking for A, B or an unknown name gives
// 3600 each time.
int32_t GatchaRewardManager::GetGatchaSkinRewardDuration(const std::string& skinName) const {
    const GatchaReward* firstSkin = nullptr;
    for (const RewardRoadEntry& entry : _gatchaRewardRoad.gatchaRewardRoadList) {
        if (entry.reward.gatchaRewardType != GatchaRewardType::GatchaSkin) {
            continue;
        }
        if (firstSkin == nullptr) {
            firstSkin = &entry.reward;
        }
        if (entry.reward.skinName == skinName) {
            if (entry.reward.duration != 0) {
                return entry.reward.duration;
            }
            // The first entry of that name settles it: a later one with a duration is not tried,
            // and the fallback applies.
            break;
        }
    }
    return firstSkin != nullptr ? firstSkin->duration : 0;
}

}  // namespace QuorVella
