/*
 * Answers configuration reads from two layers of text: the flags fetched from the live-ops service
 * and, beneath them, the defaults of a text resource. InitializeAsync fills the defaults first and
 * the flags second, and reads look at the flags first. The typed reads in the header build on the
 * lookups here, parse the text they return, and come back for the build number, the warning about
 * a bad remote value and the error for a bad default. A remote value that cannot be parsed costs
 * only a warning, while a bad default throws.
 */
#include "foundation/save_and_scenes/RemoteConfigSystem.h"

#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/kit/liveops/LiveOpsSystem.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

// A local member's text: a JSON string gives its text, true and false give "True" and "False",
// anything else (a whole RCData envelope, a number) its JSON text. JSON null gives no text.
std::string MemberText(const nlohmann::ordered_json& value) {
    // Taken without its quotes, so the members "5" and 5 both give the text 5.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    // Without this case dump would give the text "null". A typed read takes the empty text as no
    // default, while a plain read returns it as an empty string.
    if (value.is_null()) {
        return std::string();
    }
    return value.dump();
}

}  // namespace

// Only the names listed here are requested from the service, so a new remote flag needs its name
// added as well as a default in the resource.
RemoteConfigSystem::RemoteConfigSystem(std::shared_ptr<MetaKit::LiveOpsSystem> liveOpsSystem,
                                       std::shared_ptr<ResourcesSystem>        resourcesSystem)
    : _liveOpsSystem(std::move(liveOpsSystem)),
      _resourcesSystem(std::move(resourcesSystem)), _flagNameList{"MinBuildNumber",
                                                                  "StoreLink",
                                                                  "AdsConfig",
                                                                  "FeedbackForm",
                                                                  "PlayerAbilityConfig",
                                                                  "CenterLevelExp",
                                                                  "GamerRoadRewards",
                                                                  "SkinsConfig",
                                                                  "ShopCategories",
                                                                  "Notifications",
                                                                  "FirstDayShopCategories",
                                                                  "IAPOffersConfig",
                                                                  "Tutorials",
                                                                  "GameplayTutorials",
                                                                  SessionRecordingThresholdFlag,
                                                                  "DailyRewardConfig",
                                                                  "UnlockingNightTime",
                                                                  "UnlockingDaytime",
                                                                  "Boosters",
                                                                  "CorvintPredictionDatas",
                                                                  "EnergySystemConfig",
                                                                  "EnergyOffersConfig"} {
    if (!_liveOpsSystem || !_resourcesSystem) {
        throw Engine::ArgumentNullException(
            "RemoteConfigSystem needs the live-ops system and the resources system.");
    }
}

Engine::Task<void> RemoteConfigSystem::InitializeAsync() {
    if (_isInitialized) {
        co_return;
    }
    // The coroutine holds its own reference, so the system outlives the wait for the service even
    // if its owner lets go. The object must already be held by a shared_ptr, or shared_from_this
    // throws.
    const std::shared_ptr<RemoteConfigSystem> keepAlive = shared_from_this();
    LoadLocalDefaults();
    Engine::Task<std::vector<MetaKit::LiveOpsFlag>> fetch = _liveOpsSystem->GetFlagsAsync(_flagNameList);
    std::vector<MetaKit::LiveOpsFlag>               flags = co_await fetch;
    // Reached only when the fetch succeeded. A failure leaves through the co_await with the flags
    // unset and _isInitialized false, so a later call runs both steps again.
    _flagsOnServer = std::move(flags);
    _isInitialized = true;
}

Engine::Task<void> RemoteConfigSystem::InitializeFailedAsync(MetaKit::ILogger& /*logger*/,
                                                             std::exception_ptr /*error*/) {
    co_return;
}

Engine::Task<void> RemoteConfigSystem::ShutdownAsync() {
    co_return;
}

void RemoteConfigSystem::LoadLocalDefaults() {
    const std::optional<Engine::TextAsset> resource = Engine::Resources::LoadText(DefaultConfigFileName);
    if (!resource) {
        throw Engine::ContentException(fmt::format(
            "The text resource \"{0}\" is missing: the remote configuration has no local defaults.",
            DefaultConfigFileName));
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the same error as a document of the wrong kind.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(resource->text, nullptr, false);
    if (!document.is_object()) {
        throw Engine::ContentException(
            fmt::format("The text resource \"{0}\" is not a JSON object of flag names to default values.",
                        DefaultConfigFileName));
    }
    Engine::Dictionary<std::string, std::string> defaults;
    for (const auto& [name, value] : document.items()) {
        defaults.TryAdd(name, MemberText(value));
    }
    // Replaced only once the whole resource has been read, so a load that throws leaves the
    // earlier defaults in place.
    _flagsOnLocal = std::move(defaults);
}

// The pointer leads into _flagsOnServer and holds only until that list is replaced, so callers
// copy or parse the text at once.
const std::string* RemoteConfigSystem::ServerValue(const std::string& key) const {
    if (!_flagsOnServer) {
        return nullptr;
    }
    for (const MetaKit::LiveOpsFlag& flag : *_flagsOnServer) {
        if (flag.Name == key) {
            // The first flag of that name decides. If it is empty the default answers, even when a
            // later flag of the same name has text.
            return flag.Value.empty() ? nullptr : &flag.Value;
        }
    }
    return nullptr;
}

// The minimum build number is not looked at here: with build 40 and a remote envelope asking for
// 50, this returns the remote text while the typed read falls back to the default record.
std::optional<std::string> RemoteConfigSystem::GetData(const std::string& key) const {
    if (const std::string* remote = ServerValue(key)) {
        return *remote;
    }
    return GetDefaultData(key);
}

std::optional<std::string> RemoteConfigSystem::GetDefaultData(const std::string& key) const {
    if (const std::string* text = _flagsOnLocal.Find(key)) {
        return *text;
    }
    return std::nullopt;
}

int32_t RemoteConfigSystem::BuildNumber() const {
    const auto& configuration = _resourcesSystem->ConfigurationData();
    // With no configuration the build counts as 0, so a remote record asking for build 1 or higher
    // gives way to its default, while one asking for 0, or naming no minimum, still applies.
    return configuration ? configuration->BuildNumber : 0;
}

void RemoteConfigSystem::WarnInvalidRemote(const std::string& key, const RCDataException& error) const {
    // A text that fails to parse is not kept by Parse, so each typed read of it fails again. The
    // set holds the log to one warning per key, whatever record type was asked for.
    if (!_warnedKeys.insert(key).second) {
        return;
    }
    Engine::Debug::LogWarning(fmt::format(
        "{0}: the remote value of \"{1}\" is not a valid record ({2}); the local default is used instead.",
        Name(), key, error.what()));
}

// Called from the catch block of the typed GetDefaultData, which has no return after it and relies
// on this function never returning. The new exception type also keeps a bad default apart from a
// bad remote value, which is caught and replaced.
void RemoteConfigSystem::ThrowInvalidDefault(const std::string& key, const RCDataException& error) const {
    throw Engine::ContentException(fmt::format(
        "{0}: the local default of \"{1}\" in the text resource \"{2}\" is not a valid record: {3}", Name(),
        key, DefaultConfigFileName, error.what()));
}

}  // namespace QuorVella
