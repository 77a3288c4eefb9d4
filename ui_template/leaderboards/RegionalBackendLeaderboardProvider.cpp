/*
 * Builds a region key from the device language and asks for the top rows under that key, with the
 * player as the one owner. The language is read on each load, so a later load follows a changed
 * setting.
 */
#include "ui_template/leaderboards/RegionalBackendLeaderboardProvider.h"

#include "platform/engine/Application.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/systems/LeaderboardsSystem.h"
#include "ui_template/leaderboards/Utilities.h"

#include <optional>
#include <string>
#include <vector>

namespace Lirra::Leaderboards {

ENGINE_REGISTER_ASSET(RegionalBackendLeaderboardProvider);

Engine::Task<LeaderboardProvider::Records>
RegionalBackendLeaderboardProvider::LoadRecordsAsync(std::shared_ptr<MetaKit::BackendSystem> backend) {
    // A device set to French asks for "region-FR", and one whose language is undetermined for
    // "region-EN".
    const std::optional<std::string> region =
        "region-" +
        Utils::Utilities::Get2LetterISOCodeFromSystemLanguage(Engine::Application::systemLanguage());
    std::vector<std::string> owners;
    owners.push_back(backend->UserId());
    MetaKit::LeaderboardRecordList list = co_await _leaderboardsBackendSystem->GetLeaderboardRecordsAsync(
        _leaderboardId, std::move(owners), MetaKit::LeaderboardsSystem::MaxRecords, region);
    co_return std::move(list.Records);
}

}  // namespace Lirra::Leaderboards
