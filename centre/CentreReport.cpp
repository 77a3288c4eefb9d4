#include "centre/CentreReport.h"

#include "centre/player/PlayerController.h"
#include "centre/wallet/CurrencyManager.h"
#include "foundation/save_and_scenes/GameManager.h"
#include "platform/engine/Transform.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace QuorVella {

namespace {

// Millimetres are enough to compare two runs and keep float noise out of the report.
double Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

}  // namespace

nlohmann::json CentreReportFields() {
    nlohmann::json               fields = nlohmann::json::object();
    const CurrencyManager* const wallet = CurrencyManager::Instance();
    fields["cash"] = wallet != nullptr ? wallet->GetCash() : 0;
    fields["gems"] = wallet != nullptr ? wallet->GetGemAmount() : 0;
    fields["player_coins"] = wallet != nullptr ? wallet->GetPlayerCoinAmount() : 0;
    fields["gatcha_tokens"] = wallet != nullptr ? wallet->GetGatchaTokenAmount() : 0;
    fields["energy_cells"] = wallet != nullptr ? wallet->GetEnergyCellAmount() : 0;

    const General::GameManager* const                      host = General::GameManager::Instance();
    const Scripts::PlayerMovement::PlayerController* const player =
        host != nullptr ? host->PlayerController.Get() : nullptr;
    if (player != nullptr) {
        const glm::vec3 position = player->transform()->position();
        fields["player_position"] = {Rounded(position.x), Rounded(position.y), Rounded(position.z)};
        fields["distance_walked"] = Rounded(player->DistanceWalked());
    } else {
        fields["player_position"] = nullptr;
        fields["distance_walked"] = 0.0;
    }
    return fields;
}

}  // namespace QuorVella
