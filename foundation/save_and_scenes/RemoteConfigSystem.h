#pragma once

#include "foundation/save_and_scenes/RCData.h"
#include "foundation/save_and_scenes/RCDataReader.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/async/Task.h"
#include "platform/kit/core/IGlobalSystem.h"
#include "platform/kit/liveops/LiveOpsRecords.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace MetaKit {
class ILogger;
class LiveOpsSystem;
}  // namespace MetaKit

namespace QuorVella {

class ResourcesSystem;

// Remote configuration: the live-ops flags of a fixed list of names, fetched once at start-up, over
// the local defaults of the text resource "DefaultRemoteConfig" (one member per flag name).
//
// A plain read answers the flag's text when the service sent one that is not empty, else the
// local default's text, else none. A typed read parses that text as an RCData envelope of the
// record; a remote record meant for a newer build than the running one, or one that is not valid
// for its record type (logged as a warning naming the key), gives way to the local default. A local
// default that is not valid is a fault of the build: the typed read throws ContentException naming
// the key. Names compare exactly ("boosters" does not answer "Boosters").
//
// Until the fetch succeeded (before initialisation, or when it failed) reads answer from the local
// defaults, once those are parsed; the flags are never fetched again during the run.
//
// Held by std::shared_ptr (the systems container owns it); its initialisation keeps it alive.
class RemoteConfigSystem final : public MetaKit::IGlobalSystem,
                                 public std::enable_shared_from_this<RemoteConfigSystem> {
public:
    static constexpr const char* DefaultConfigFileName = "DefaultRemoteConfig";
    // The whole-number threshold of the session-recording sample (recorded: sampling number above it).
    static constexpr const char* SessionRecordingThresholdFlag = "SessionRecordingThreshold";

    RemoteConfigSystem(std::shared_ptr<MetaKit::LiveOpsSystem> liveOpsSystem,
                       std::shared_ptr<ResourcesSystem>        resourcesSystem);

    std::string Name() const override { return "Remote Config System"; }
    bool        IsInitialized() const override { return _isInitialized; }
    // Parses the local defaults (a missing or unreadable resource fails here, before the fetch),
    // then fetches the flags of FlagNameList (a failed fetch fails the initialisation; the defaults
    // still answer). A second call after success completes at once.
    Engine::Task<void> InitializeAsync() override;
    // Nothing to undo: completes at once.
    Engine::Task<void> InitializeFailedAsync(MetaKit::ILogger& logger, std::exception_ptr error) override;
    Engine::Task<void> ShutdownAsync() override;

    // The names fetched, in order.
    const std::vector<std::string>& FlagNameList() const { return _flagNameList; }
    // What the service answered, in its order; none until the fetch succeeded.
    const std::optional<std::vector<MetaKit::LiveOpsFlag>>& FlagsOnServer() const { return _flagsOnServer; }

    // The flag's text when it is present and not empty, else the local default's text, else none.
    std::optional<std::string> GetData(const std::string& key) const;
    // The local default's text, or none. A JSON string member gives its text, true and false give
    // "True" and "False", any other member its JSON text.
    std::optional<std::string> GetDefaultData(const std::string& key) const;

    // The remote record of `key` when it is valid and applies to the running build, else the local
    // default's record, else none.
    template <class T>
    std::optional<RCData<T>> GetData(const std::string& key) const;
    // The local default's record (its minimum build number is not consulted), or none when there is
    // no default text. ContentException when the default is not a valid record.
    template <class T>
    std::optional<RCData<T>> GetDefaultData(const std::string& key) const;

private:
    // A record parsed from a text, kept while the text it came from stays the same: the game reads
    // some records several times a second (the centre's level targets, for its report).
    struct ParsedRecord {
        std::string                 text;
        std::shared_ptr<const void> record;  // the std::optional<RCData<T>> of the entry's type
    };
    using ParsedRecords = std::map<std::tuple<std::type_index, std::string, bool>, ParsedRecord>;
    // RCDataReader::Parse<RCData<T>>(text), kept for the next read of the same text; `remote`
    // keeps the server's and the default's records apart.
    template <class T>
    std::optional<RCData<T>> Parse(const std::string& key, bool remote, const std::string& text) const;

    // The fetched flag's text, when the first flag named `key` has one that is not empty.
    const std::string* ServerValue(const std::string& key) const;
    int32_t            BuildNumber() const;
    void               WarnInvalidRemote(const std::string& key, const RCDataException& error) const;
    [[noreturn]] void  ThrowInvalidDefault(const std::string& key, const RCDataException& error) const;
    void               LoadLocalDefaults();

    std::shared_ptr<MetaKit::LiveOpsSystem>          _liveOpsSystem;
    std::shared_ptr<ResourcesSystem>                 _resourcesSystem;  // gives the running build number
    std::optional<std::vector<MetaKit::LiveOpsFlag>> _flagsOnServer;
    Engine::Dictionary<std::string, std::string>     _flagsOnLocal;  // name -> text, in resource order
    std::vector<std::string>                         _flagNameList;
    mutable std::set<std::string>                    _warnedKeys;  // invalid remote values already logged
    mutable ParsedRecords                            _parsed;      // by record type, key, remote or default
    bool                                             _isInitialized = false;
};

template <class T>
std::optional<RCData<T>> RemoteConfigSystem::GetData(const std::string& key) const {
    if (const std::string* remote = ServerValue(key)) {
        std::optional<RCData<T>> record;
        try {
            record = Parse<T>(key, true, *remote);
        } catch (const RCDataException& error) {
            WarnInvalidRemote(key, error);
        }
        if (record && BuildNumber() >= record->minBuildNumber) {
            return record;
        }
    }
    return GetDefaultData<T>(key);
}

template <class T>
std::optional<RCData<T>> RemoteConfigSystem::GetDefaultData(const std::string& key) const {
    const std::optional<std::string> text = GetDefaultData(key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        return Parse<T>(key, false, *text);
    } catch (const RCDataException& error) {
        ThrowInvalidDefault(key, error);
    }
}

template <class T>
std::optional<RCData<T>> RemoteConfigSystem::Parse(const std::string& key, bool remote,
                                                   const std::string& text) const {
    ParsedRecord& parsed = _parsed[{std::type_index(typeid(T)), key, remote}];
    if (parsed.record == nullptr || parsed.text != text) {
        auto record = std::make_shared<const std::optional<RCData<T>>>(RCDataReader::Parse<RCData<T>>(text));
        parsed.text = text;
        parsed.record = std::move(record);
    }
    return *static_cast<const std::optional<RCData<T>>*>(parsed.record.get());
}

}  // namespace QuorVella
