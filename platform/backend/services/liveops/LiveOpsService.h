#pragma once

#include "platform/backend/ITransport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Backend {

class Database;

struct LiveOpsOptions {
    std::string ApiKey;                     // what Authenticate must present; empty accepts any
    std::string DatabasePath = ":memory:";  // see LiveOpsService::DatabaseFileIn
    std::string FlagsPath;                  // content/backend/liveops/flags.json; empty: no flags
    std::string EventsPath;                 // see LiveOpsService::EventsFileIn; empty: not written
};

// The live-ops service the game's analytics and remote configuration talk to, in the same process:
// players sign in with their backend user id and two sets of properties; property updates are kept
// per player (in its own SQLite database, so a second run finds them); feature flags come from the
// flags file (the remote-config values, format in content/backend/liveops/README.md); and every
// event received is appended, one JSON object per line, to the events file in the data directory.
//
// Reached through a transport (LocalServiceTransport over Handle). Every call but Authenticate
// carries a session token from Authenticate, checked first; sessions last as long as the service.
class LiveOpsService {
public:
    using Properties = std::vector<std::pair<std::string, std::string>>;

    struct PlayerProperties {
        Properties Default;
        Properties Custom;
        Properties Computed;  // recomputed when an update asks for it
    };

    static std::string DatabaseFileIn(const std::string& dataDirectory);  // "<dir>/liveops.sqlite"
    static std::string EventsFileIn(const std::string& dataDirectory);    // "<dir>/liveops-events.jsonl"

    explicit LiveOpsService(LiveOpsOptions options = {});
    ~LiveOpsService();
    LiveOpsService(const LiveOpsService&) = delete;
    LiveOpsService& operator=(const LiveOpsService&) = delete;

    // Answers one request; never throws (a failure is an answer with its status).
    TransportResponse Handle(const TransportRequest& request);

    // Replaces the flags with those of a flags document; ContentException names `source` for a
    // malformed one.
    void LoadFlags(std::string_view jsonText, std::string_view source = "flags.json");
    // The flag's value, or none for a flag the service does not have.
    std::optional<std::string> Flag(const std::string& name) const;

    // Events go to this file from now on (its folder is made when missing); empty stops writing.
    void               SetEventsPath(std::string path);
    const std::string& EventsPath() const { return _options.EventsPath; }
    // Events received since the service started.
    int64_t EventCount() const { return _eventCount; }

    // None for a player who never signed in.
    std::optional<PlayerProperties> PropertiesOf(const std::string& userId) const;

private:
    class Dispatcher;

    std::string RequireSession(const std::string& token) const;

    LiveOpsOptions                                   _options;
    std::unique_ptr<Database>                        _database;
    std::vector<std::pair<std::string, std::string>> _flags;     // in file order
    std::map<std::string, std::string>               _sessions;  // token -> user id, looked up only
    int64_t                                          _eventCount = 0;
};

}  // namespace Backend
