/*
 * Answers the live-ops operations: it opens sessions, keeps player properties, hands out flags and
 * collects events. Handle parses the body, sends an Authenticate request straight to its handler
 * and others through a session check, and turns exceptions into error answers. Handlers that
 * change a player load the whole row with SeenPlayer, alter it in memory and store it with
 * WritePlayer. Flags are held in memory from a content file, players in a SQLite table, and events
 * as lines appended to a file.
 */
#include "platform/backend/services/liveops/LiveOpsService.h"

#include "platform/backend/Database.h"
#include "platform/backend/SecureRandom.h"
#include "platform/backend/ServerError.h"
#include "platform/backend/services/detail/JsonFields.h"
#include "platform/backend/services/liveops/LiveOpsOperations.h"
#include "platform/engine/Log.h"
#include "platform/engine/WallClock.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

namespace Backend {
namespace {

using detail::Blame;
using detail::Json;
using detail::JsonReader;
using Properties = LiveOpsService::Properties;

// Reads request bodies and lays mistakes on the caller; LoadFlags builds its own reader, which
// lays them on the content.
const JsonReader& Request() {
    static const JsonReader reader(Blame::Caller, "");
    return reader;
}

// A flag's text by the remote-config rule: a JSON string gives its text, true and false give
// "True" and "False", anything else (a whole record envelope, a number) its JSON text.
std::string FlagText(const Json& value) {
    // Strings come first because dump() would keep their quotes: the flag "on" must read as on.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "True" : "False";
    }
    return value.dump();
}

// Flattens each value to text: the number 7 becomes "7", and a nested object becomes its JSON
// text.
Properties ReadProperties(const Json& object) {
    Properties properties;
    for (const auto& [key, value] : object.items()) {
        properties.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return properties;
}

// Text that does not parse, or is not an object, reads as no properties instead of throwing.
Properties ParseProperties(const std::string& text) {
    const Json object = Json::parse(text, nullptr, false);
    return object.is_object() ? ReadProperties(object) : Properties{};
}

// If a key occurs twice in the list, the later value wins.
Json PropertiesJson(const Properties& properties) {
    Json object = Json::object();
    for (const auto& [key, value] : properties) {
        object[key] = value;
    }
    return object;
}

// Sets each key of `changes` in `properties`, keeping the place of keys already there.
void Merge(Properties& properties, const Properties& changes) {
    // Setting b to 3 and c to 4 over a=1, b=2 gives a=1, b=3, c=4. Keys that `changes` does not
    // mention stay, so a merge cannot remove a property.
    for (const auto& [key, value] : changes) {
        // The capture gives the key a name of its own because C++17 does not let a lambda capture
        // a structured binding directly.
        auto found = std::find_if(properties.begin(), properties.end(),
                                  [&name = key](const auto& entry) { return entry.first == name; });
        if (found != properties.end()) {
            found->second = value;
        } else {
            properties.emplace_back(key, value);
        }
    }
}

// A request's property map: an object of texts.
Properties RequestProperties(const Json& body, const char* name) {
    Properties properties;
    for (const auto& [key, value] : Request().OptionalStringMap(body, name)) {
        properties.emplace_back(key, value);
    }
    return properties;
}

// Puts the status both on the response and, as a number, in the body's "code", so the two agree.
TransportResponse ErrorAnswer(Status status, const std::string& message) {
    return TransportResponse{status,
                             Json{{"code", static_cast<int32_t>(status)}, {"message", message}}.dump()};
}

// One row of liveops_players in memory. ReadPlayer and SeenPlayer fill it by position, so a change
// in the order of the fields must be followed in both.
struct PlayerRow {
    Properties defaults;
    Properties custom;
    Properties computed;
    int64_t    firstSeen = 0;
    int64_t    lastSeen = 0;
    int64_t    sessionCount = 0;
    int64_t    eventCount = 0;
};

// Gives nothing for a player without a row, which lets callers tell a new player from one with
// empty properties. The column numbers follow the order of the SELECT list.
std::optional<PlayerRow> ReadPlayer(Database& database, const std::string& userId) {
    SQLite::Statement query(
        database.Connection(),
        "SELECT default_properties, custom_properties, computed_properties, first_seen, last_seen, "
        "session_count, event_count FROM liveops_players WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return PlayerRow{ParseProperties(query.getColumn(0).getString()),
                     ParseProperties(query.getColumn(1).getString()),
                     ParseProperties(query.getColumn(2).getString()),
                     query.getColumn(3).getInt64(),
                     query.getColumn(4).getInt64(),
                     query.getColumn(5).getInt64(),
                     query.getColumn(6).getInt64()};
}

// The player's row (a new one, first seen now, for a player never seen), marked as seen now.
PlayerRow SeenPlayer(Database& database, const std::string& userId) {
    const int64_t now = Engine::WallClock::UtcNowSeconds();
    // This changes the copy in memory alone; a new player or a new last-seen time is stored once
    // the caller runs WritePlayer.
    PlayerRow     row = ReadPlayer(database, userId).value_or(PlayerRow{{}, {}, {}, now, now, 0, 0});
    row.lastSeen = now;
    return row;
}

// Sets the two property sets a request carries over the player's own.
void MergeProperties(PlayerRow& row, const Json& body) {
    // Computed properties are not taken from the request; Recompute is what sets them.
    Merge(row.defaults, RequestProperties(body, "default_properties"));
    Merge(row.custom, RequestProperties(body, "custom_properties"));
}

// Inserts the player or overwrites every column of the existing row. Pass a row that began with
// SeenPlayer, since a partly filled one would wipe the stored counts and properties.
void WritePlayer(Database& database, const std::string& userId, const PlayerRow& row) {
    SQLite::Statement upsert(
        database.Connection(),
        "INSERT INTO liveops_players (user_id, default_properties, custom_properties, "
        "computed_properties, first_seen, last_seen, session_count, event_count) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET "
        "default_properties = excluded.default_properties, "
        "custom_properties = excluded.custom_properties, "
        "computed_properties = excluded.computed_properties, first_seen = excluded.first_seen, "
        "last_seen = excluded.last_seen, session_count = excluded.session_count, "
        "event_count = excluded.event_count");
    upsert.bind(1, userId);
    upsert.bind(2, PropertiesJson(row.defaults).dump());
    upsert.bind(3, PropertiesJson(row.custom).dump());
    upsert.bind(4, PropertiesJson(row.computed).dump());
    upsert.bind(5, row.firstSeen);
    upsert.bind(6, row.lastSeen);
    upsert.bind(7, row.sessionCount);
    upsert.bind(8, row.eventCount);
    upsert.exec();
}

// What the service works out about a player by itself.
void Recompute(PlayerRow& row) {
    // Replaces the whole computed set from the row's present numbers, so it has to run after the
    // counts are raised and before WritePlayer. The numbers become text because property values
    // are text.
    row.computed = {{"firstSeen", std::to_string(row.firstSeen)},
                    {"lastSeen", std::to_string(row.lastSeen)},
                    {"sessionCount", std::to_string(row.sessionCount)},
                    {"eventCount", std::to_string(row.eventCount)}};
}

}  // namespace

std::string LiveOpsService::DatabaseFileIn(const std::string& dataDirectory) {
    return (std::filesystem::path(dataDirectory) / "liveops.sqlite").string();
}

std::string LiveOpsService::EventsFileIn(const std::string& dataDirectory) {
    return (std::filesystem::path(dataDirectory) / "liveops-events.jsonl").string();
}

LiveOpsService::LiveOpsService(LiveOpsOptions options)
    : _options(std::move(options)), _database(std::make_unique<Database>(_options.DatabasePath)) {
    // The three property columns each hold the text of a JSON object, as PropertiesJson writes it
    // and ParseProperties reads it.
    _database->Connection().exec(R"sql(
CREATE TABLE IF NOT EXISTS liveops_players (
    user_id             TEXT PRIMARY KEY NOT NULL,
    default_properties  TEXT NOT NULL,
    custom_properties   TEXT NOT NULL,
    computed_properties TEXT NOT NULL,
    first_seen          INTEGER NOT NULL,
    last_seen           INTEGER NOT NULL,
    session_count       INTEGER NOT NULL,
    event_count         INTEGER NOT NULL
);
)sql");
    // No path, or a path with no file, means no flags. A file that exists but cannot be opened
    // stops construction instead of passing for an empty one.
    if (!_options.FlagsPath.empty() && std::filesystem::exists(_options.FlagsPath)) {
        std::ifstream file(_options.FlagsPath, std::ios::binary);
        if (!file) {
            throw Engine::ContentException(fmt::format("{}: could not be read.", _options.FlagsPath));
        }
        std::ostringstream text;
        text << file.rdbuf();
        LoadFlags(text.str(), _options.FlagsPath);
    }
    // Goes through the setter, although the option already holds the path, so that the file's
    // folder is created.
    SetEventsPath(_options.EventsPath);
}

LiveOpsService::~LiveOpsService() = default;

// The new flags are gathered in a local list and moved in at the end, so a document that fails
// part way leaves the previous flags in force.
void LiveOpsService::LoadFlags(std::string_view jsonText, std::string_view source) {
    const JsonReader                                 reader(Blame::Content, std::string(source));
    const Json                                       document = reader.ParseObject(jsonText);
    std::vector<std::pair<std::string, std::string>> flags;
    for (const auto& [name, value] : reader.OptionalObject(document, "flags").items()) {
        // FlagText would turn a null into the text "null", which a reader could take for a real
        // value.
        if (value.is_null()) {
            reader.At("flags").Fail(fmt::format("gives the flag '{}' no value; leave it out instead", name));
        }
        flags.emplace_back(name, FlagText(value));
    }
    _flags = std::move(flags);
}

// An unset flag gives nothing, which differs from a flag set to an empty text.
std::optional<std::string> LiveOpsService::Flag(const std::string& name) const {
    for (const auto& [flag, value] : _flags) {
        if (flag == name) {
            return value;
        }
    }
    return std::nullopt;
}

// An empty path turns the events file off; events are then still checked and counted.
void LiveOpsService::SetEventsPath(std::string path) {
    _options.EventsPath = std::move(path);
    if (!_options.EventsPath.empty()) {
        const std::filesystem::path folder = std::filesystem::path(_options.EventsPath).parent_path();
        // A bare file name has no parent folder to create. An error in creating the folder is not
        // reported here; it shows when Events fails to write the file.
        if (!folder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
        }
    }
}

// Reads the stored properties without marking the player as seen.
std::optional<LiveOpsService::PlayerProperties>
LiveOpsService::PropertiesOf(const std::string& userId) const {
    const std::optional<PlayerRow> row = ReadPlayer(*_database, userId);
    if (!row) {
        return std::nullopt;
    }
    return PlayerProperties{row->defaults, row->custom, row->computed};
}

// Gives the user id that Authenticate stored for the token. Handlers take the player from here and
// not from the body, so a session acts for its own player.
std::string LiveOpsService::RequireSession(const std::string& token) const {
    const auto found = _sessions.find(token);
    if (token.empty() || found == _sessions.end()) {
        throw ServerError(Status::Unauthorized, "Live-ops session token invalid or expired.");
    }
    return found->second;
}

// The operations' handlers: each reads its body and writes the answer's body.
class LiveOpsService::Dispatcher {
public:
    // The key and the user id are checked before anything is stored, and the session is added
    // last, so a failed write leaves no session behind.
    static Json Authenticate(LiveOpsService& service, const TransportRequest& request, const Json& body) {
        if (!service._options.ApiKey.empty() && request.Token != service._options.ApiKey) {
            throw ServerError(Status::Unauthorized, "Live-ops API key invalid.");
        }
        const std::string userId = Request().String(body, "user_id");
        if (userId.empty()) {
            Request().Fail("needs a non-empty 'user_id'");
        }
        PlayerRow row = SeenPlayer(*service._database, userId);
        MergeProperties(row, body);
        // Counted before Recompute, so a player's first session already shows a computed
        // sessionCount of "1".
        ++row.sessionCount;
        Recompute(row);
        WritePlayer(*service._database, userId, row);
        const std::string token = SecureRandom::Hex(24);
        service._sessions[token] = userId;
        return Json{{"token", token}, {"user_id", userId}};
    }

    // A player without a row gets three empty objects, not an error.
    static Json PropertiesGet(LiveOpsService& service, const std::string& userId, const Json&) {
        const PlayerProperties properties = service.PropertiesOf(userId).value_or(PlayerProperties{});
        return Json{{"default_properties", PropertiesJson(properties.Default)},
                    {"custom_properties", PropertiesJson(properties.Custom)},
                    {"computed_properties", PropertiesJson(properties.Computed)}};
    }

    static Json PropertiesUpdate(LiveOpsService& service, const std::string& userId, const Json& body) {
        PlayerRow row = SeenPlayer(*service._database, userId);
        MergeProperties(row, body);
        // Without "recompute" the computed set stays as it was last worked out, even though the
        // row's last-seen time moves on.
        if (Request().OptionalBool(body, "recompute", false)) {
            Recompute(row);
        }
        WritePlayer(*service._database, userId, row);
        // Reads the row back, so the answer shows the merged properties as stored and not just
        // those sent.
        return PropertiesGet(service, userId, body);
    }

    // Flags are the same for all players, so the user id is not used. An empty or absent "names"
    // asks for all flags; otherwise the answer follows the order of the names and leaves unknown
    // ones out.
    static Json FlagsGet(LiveOpsService& service, const std::string&, const Json& body) {
        const std::vector<std::string> names = Request().OptionalStrings(body, "names");
        Json                           flags = Json::array();
        if (names.empty()) {
            for (const auto& [name, value] : service._flags) {
                flags.push_back(Json{{"name", name}, {"value", value}});
            }
        }
        for (const std::string& name : names) {
            if (const std::optional<std::string> value = service.Flag(name)) {
                flags.push_back(Json{{"name", name}, {"value", *value}});
            }
        }
        return Json{{"flags", std::move(flags)}};
    }

    static Json Events(LiveOpsService& service, const std::string& userId, const Json& body) {
        const Json* events = JsonReader::Find(body, "events");
        // The code below dereferences `events`, so it relies on Fail leaving by an exception.
        if (events == nullptr || !events->is_array()) {
            Request().Fail("needs 'events' as an array");
        }
        const JsonReader at = Request().At("events");
        std::string      lines;
        // Taken once, so the events of a batch share it; it also stands in for an event's missing
        // timestamp. It is in milliseconds, while the player row counts seconds.
        const int64_t    received = Engine::WallClock::UtcNowMs();
        for (const Json& event : *events) {
            // Lines are gathered in memory first, so one bad event refuses the whole batch before
            // the file or the counts are touched.
            if (!event.is_object()) {
                at.Fail("holds objects only");
            }
            Json line{{"user_id", userId},
                      {"name", at.String(event, "name")},
                      {"timestamp", at.IntegerOr(event, "timestamp", received)},
                      {"received", received},
                      {"metadata", PropertiesJson(RequestProperties(event, "metadata"))}};
            // Stored as text whatever its type: 5 and "5" both become "5". The id below follows
            // the same rule.
            if (const Json* value = JsonReader::Find(event, "value")) {
                line["value"] = value->is_string() ? value->get<std::string>() : value->dump();
            }
            if (const Json* id = JsonReader::Find(event, "id")) {
                line["id"] = id->is_string() ? id->get<std::string>() : id->dump();
            }
            lines += line.dump();
            lines += '\n';
        }
        // The file is written before the counts are raised, so a failed write throws and leaves
        // them as they were. Flushing before the test brings out errors that buffering would hold
        // back.
        if (!service._options.EventsPath.empty()) {
            std::ofstream file(service._options.EventsPath, std::ios::app | std::ios::binary);
            file << lines;
            file.flush();
            if (!file) {
                throw ServerError(
                    Status::InternalError,
                    fmt::format("The events file '{}' could not be written.", service._options.EventsPath));
            }
        }
        // This total covers all players of the service, while the row keeps the player's own
        // count.
        service._eventCount += static_cast<int64_t>(events->size());
        PlayerRow row = SeenPlayer(*service._database, userId);
        row.eventCount += static_cast<int64_t>(events->size());
        // The computed set is not refreshed here. After a new player's first session and 3 events,
        // the event_count column is 3 while the computed eventCount still reads "0", until the
        // next Authenticate or an update with "recompute".
        WritePlayer(*service._database, userId, row);
        return Json::object();
    }
};

TransportResponse LiveOpsService::Handle(const TransportRequest& request) {
    using Handler = Json (*)(LiveOpsService&, const std::string&, const Json&);
    // Authenticate is not in this table because it needs the whole request for its key and runs
    // before there is a session. A handler added here gets its session checked by Handle.
    static const std::map<std::string_view, Handler> routes = {
        {LiveOpsOperations::PropertiesGet, &Dispatcher::PropertiesGet},
        {LiveOpsOperations::PropertiesUpdate, &Dispatcher::PropertiesUpdate},
        {LiveOpsOperations::FlagsGet, &Dispatcher::FlagsGet},
        {LiveOpsOperations::Events, &Dispatcher::Events},
    };
    try {
        // Parsed before the operation is looked at, so a malformed body is refused whatever the
        // operation.
        const Json body = Request().ParseObject(request.Body);
        if (request.Operation == LiveOpsOperations::Authenticate) {
            return TransportResponse{Status::Ok, Dispatcher::Authenticate(*this, request, body).dump()};
        }
        const auto route = routes.find(request.Operation);
        // Comes before the session check, so an unknown operation is answered with NotFound even
        // without a valid token.
        if (route == routes.end()) {
            return ErrorAnswer(Status::NotFound, fmt::format("Unknown operation '{}'.", request.Operation));
        }
        const std::string userId = RequireSession(request.Token);
        return TransportResponse{Status::Ok, route->second(*this, userId, body).dump()};
    } catch (const ServerError& error) {
        // Refusals raised as ServerError keep their own status and are not logged; other standard
        // exceptions are logged and answered as InternalError.
        return ErrorAnswer(error.GetStatus(), error.what());
    } catch (const std::exception& error) {
        Engine::Debug::LogErrorFormat("Live-ops service: '{0}' failed: {1}", request.Operation, error.what());
        return ErrorAnswer(Status::InternalError, error.what());
    }
}

}  // namespace Backend
