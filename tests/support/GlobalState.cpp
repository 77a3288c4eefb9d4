#include "tests/support/GlobalState.h"

#include "platform/engine/Application.h"
#include "platform/engine/CredentialStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/TextResources.h"
#include "platform/engine/WallClock.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/audio/AudioHistory.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/web/Connectivity.h"

// Each test executable compiles this file with ARCADE_LINKS_<MODULE> set for every library it
// links, so the resets of the libraries above the engine are here exactly where they exist.
#if defined(ARCADE_LINKS_PLATFORM_BACKEND)
#include "platform/backend/Endpoints.h"
#endif
#if defined(ARCADE_LINKS_PLATFORM_KIT)
#include "platform/kit/core/MetaKitCoordinator.h"
#endif
#if defined(ARCADE_LINKS_PLATFORM_SDK)
#include "platform/sdk/ads/AdsPlatform.h"
#include "platform/sdk/attribution/AttributionPlatform.h"
#include "platform/sdk/cloudanalytics/CloudAnalyticsPlatform.h"
#include "platform/sdk/haptics/HapticsPlatform.h"
#include "platform/sdk/notifications/NotificationsPlatform.h"
#include "platform/sdk/prediction/PredictionService.h"
#include "platform/sdk/sessionrecording/SessionRecordingPlatform.h"
#include "platform/sdk/social/SocialPlatform.h"
#include "platform/sdk/storegames/StoreGamesPlatform.h"
#include "platform/sdk/storereview/StoreReviewPlatform.h"
#endif
#if defined(ARCADE_LINKS_GAME)
#include "centre/CentreRunCounters.h"
#include "foundation/services/SoundManager.h"
#include "ledger/entities/PavroHub.h"
#include "progression/DayNightCycle.h"
#include "progression/ProgressionReport.h"
#include "rewards/abilities/AbilityReport.h"
#include "rewards/achievements/AchievementReport.h"
#include "services/CorvintSystem.h"
#include "services/analytics/AnalyticsRunFigures.h"
#include "shop/ShopReport.h"
#include "shop/ShopRunCounters.h"
#include "ui_template/settings/AbstractSettingsManager.h"
#endif

namespace TestSupport {
namespace {

// The instances that register themselves while the world runs; they go with it.
void ResetRegisteredInstances() {
#if defined(ARCADE_LINKS_PLATFORM_KIT)
    MetaKit::MetaKitCoordinator::ResetInstanceForTests();
#endif
#if defined(ARCADE_LINKS_GAME)
    TembuPavro::Core::PavroHub::ResetInstanceForTests();
#endif
}

}  // namespace

void RestartProcess() {
    // Objects first, with their callbacks, while the instances they reach still exist.
    Engine::Runtime::Reset();
    ResetRegisteredInstances();
#if defined(ARCADE_LINKS_GAME)
    // The day clock's shared state, the days ended and the run's counters live in the process,
    // not in a scene.
    QuorVella::DayNightCycle::ResetStaticsForTests();
    QuorVella::ResetEndedDays();
    QuorVella::CentreRunCounters::Reset();
    Lirra::Analytics::AnalyticsRunFigures::Reset();
    Managers::AchievementReport::Reset();
    PlayerAbilitySystem::AbilityRunRecord::Reset();
    QuorVella::Scripts::Core::UI::ShopRunFigures::Reset();
    QuorVella::ShopRunCounters::Reset();
    Corvint::CorvintSystem::ResetRunFigures();
    Lirra::UI::Template::AbstractSettingsManager::ResetSavedSettings();
#endif
#if defined(ARCADE_LINKS_PLATFORM_SDK)
    // The SDKs start afresh with the process; what the device keeps (notifications) stays.
    Sdk::AdsPlatform::Restart();
    Sdk::SocialPlatform::Restart();
    Sdk::SessionRecordingPlatform::Reset();
#endif
}

void ResetGlobals() {
    RestartProcess();
#if defined(ARCADE_LINKS_GAME)
    Quorvella::Systems::Sound::SoundManager::IsMusicsActive = true;
    Quorvella::Systems::Sound::SoundManager::IsSoundsActive = true;
#endif
#if defined(ARCADE_LINKS_PLATFORM_SDK)
    Sdk::AdsPlatform::Reset();
    Sdk::AttributionPlatform::Reset();
    Sdk::CloudAnalyticsPlatform::Reset();
    Sdk::Haptics::HapticsPlatform::Reset();
    Sdk::Notifications::NotificationsPlatform::Reset();
    Sdk::SocialPlatform::Reset();
    Sdk::StoreGamesPlatform::Reset();
    Sdk::StoreReviewPlatform::Reset();
    Sdk::PredictionService::Reset();
#endif
#if defined(ARCADE_LINKS_PLATFORM_BACKEND)
    Backend::Endpoints::Clear();
#endif
    Engine::Connectivity::ResetForTests();
    Engine::Screen::Reset();
    Engine::Input::Reset();
    Engine::LayerMask::ResetLayerNames();
    Engine::Prefab::ClearCache();
    Engine::Resources::UnloadUnusedAssets();
    Engine::TextResources::SetRoot("");
    Engine::TextResources::ClearCache();
    Engine::AudioHistory::Clear();
    Engine::Application::ResetForTests();
    Engine::SystemInfo::ResetForTests();
    Engine::PlayerPrefs::UseStore(nullptr);
    Engine::CredentialStore::UseStore(nullptr);
    Engine::WallClock::Reset();
    Engine::Debug::SetLevel(Engine::LogLevel::Debug);
    Engine::Random::InitState(Engine::Random::kDefaultSeed);
}

}  // namespace TestSupport
