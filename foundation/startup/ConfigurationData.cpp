/*
 * Turns the configuration text into a ConfigurationData record, or stops with a FormatException at
 * the first problem found. Parse starts from a record of defaults and overwrites it member by
 * member through small readers, which hand a dotted path down so that an error can name the exact
 * place. The readers share no state and work only on the arguments they are given. EnvironmentFor
 * then picks one of the three environment records.
 */
#include "foundation/startup/ConfigurationData.h"

#include "platform/engine/Errors.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

using Json = nlohmann::json;

// Never returns, so a caller can go straight on to convert the value after its check. The readers
// pass the path and the expected kind but not the value found, which keeps a mistyped key or token
// out of the message.
[[noreturn]] void Mismatch(std::string_view path, std::string_view expected) {
    throw Engine::FormatException(
        fmt::format("ResourcesData configuration, member {}: expected {}.", path, expected));
}

// "_dev" and "Port" give "_dev.Port"; an empty path stands for the root, so "ClientVersion" there
// stays without a leading dot.
std::string Join(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

// Each reader leaves the value as it is when the member is absent, as the engine's JSON utility
// does, so a record keeps the defaults it was constructed with.
const Json* Member(const Json& object, std::string_view name) {
    // The pointer leads into the parsed tree and is good only as long as that tree lives. A member
    // that is present with the value null is found, not absent, so each reader has to deal with
    // null itself.
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

void Read(const Json& object, std::string_view path, std::string_view name, std::string& value) {
    if (const Json* member = Member(object, name)) {
        if (!member->is_string()) {
            Mismatch(Join(path, name), "a text");
        }
        value = member->get<std::string>();
    }
}

void Read(const Json& object, std::string_view path, std::string_view name,
          std::optional<std::string>& value) {
    if (const Json* member = Member(object, name)) {
        // Unlike the plain text reader, which rejects null, this one takes it as an explicit
        // "none" and clears the value.
        if (member->is_null()) {
            value.reset();
            return;
        }
        if (!member->is_string()) {
            Mismatch(Join(path, name), "a text");
        }
        value = member->get<std::string>();
    }
}

void Read(const Json& object, std::string_view path, std::string_view name, int32_t& value) {
    if (const Json* member = Member(object, name)) {
        // The check goes by how the number is written: 443 passes, while 443.0 is held as a
        // floating-point number and is rejected.
        if (!member->is_number_integer()) {
            Mismatch(Join(path, name), "a whole number");
        }
        // Read at 64 bits first, so that 2147483648 can still be seen as one above the 32-bit
        // maximum; a direct read into int32_t would lose that.
        const int64_t number = member->get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            Mismatch(Join(path, name), "a 32-bit whole number");
        }
        value = static_cast<int32_t>(number);
    }
}

void ReadSymbols(const Json& object, std::string_view path, std::vector<DefineSymbol>& symbols) {
    const Json* member = Member(object, "DefineSymbols");
    if (member == nullptr) {
        return;
    }
    const std::string listPath = Join(path, "DefineSymbols");
    if (!member->is_array()) {
        Mismatch(listPath, "a list");
    }
    // A list in the text replaces the old entries instead of adding to them, and an empty list
    // leaves none.
    symbols.clear();
    for (size_t i = 0; i < member->size(); ++i) {
        const Json&       item = (*member)[i];
        // The index counts from 0, so the second entry of the QA list is reported as
        // "_qa.DefineSymbols[1]".
        const std::string itemPath = fmt::format("{}[{}]", listPath, i);
        if (!item.is_object()) {
            Mismatch(itemPath, "an object");
        }
        DefineSymbol symbol;
        Read(item, itemPath, "BuildTarget", symbol.BuildTarget);
        Read(item, itemPath, "Symbols", symbol.Symbols);
        symbols.push_back(std::move(symbol));
    }
}

// Works as ReadSymbols does: an absent list changes nothing, a present one replaces the whole
// list. Repeated PredictionId values are all kept, in the order of the text.
void ReadPredictionKeys(const Json& object, std::string_view path, std::vector<PredictionSecretKey>& keys) {
    const Json* member = Member(object, "PredictionSecretKeys");
    if (member == nullptr) {
        return;
    }
    const std::string listPath = Join(path, "PredictionSecretKeys");
    if (!member->is_array()) {
        Mismatch(listPath, "a list");
    }
    keys.clear();
    for (size_t i = 0; i < member->size(); ++i) {
        const Json&       item = (*member)[i];
        const std::string itemPath = fmt::format("{}[{}]", listPath, i);
        if (!item.is_object()) {
            Mismatch(itemPath, "an object");
        }
        PredictionSecretKey key;
        Read(item, itemPath, "PredictionId", key.PredictionId);
        Read(item, itemPath, "SecretKey", key.SecretKey);
        keys.push_back(std::move(key));
    }
}

// Environments sit directly under the root, so the member's name is also the whole path for the
// errors of its fields.
void ReadEnvironment(const Json& object, std::string_view name, Environment& environment) {
    const Json* member = Member(object, name);
    if (member == nullptr) {
        return;
    }
    if (!member->is_object()) {
        Mismatch(name, "an object");
    }
    Read(*member, name, "Scheme", environment.Scheme);
    Read(*member, name, "Host", environment.Host);
    Read(*member, name, "Port", environment.Port);
    Read(*member, name, "Key", environment.Key);
    Read(*member, name, "AndroidApplicationIdentifier", environment.AndroidApplicationIdentifier);
    Read(*member, name, "IosApplicationIdentifier", environment.IosApplicationIdentifier);
    ReadSymbols(*member, name, environment.DefineSymbols);
    Read(*member, name, "AttributionAppTokenAndroid", environment.AttributionAppTokenAndroid);
    Read(*member, name, "AttributionAppTokeniOS", environment.AttributionAppTokeniOS);
    Read(*member, name, "LiveOpsHost", environment.LiveOpsHost);
    Read(*member, name, "LiveOpsPort", environment.LiveOpsPort);
    Read(*member, name, "LiveOpsApiKey", environment.LiveOpsApiKey);
    Read(*member, name, "SessionRecordingSdkKey", environment.SessionRecordingSdkKey);
    Read(*member, name, "AdMediationSdkKey", environment.AdMediationSdkKey);
    Read(*member, name, "PredictionHost", environment.PredictionHost);
    ReadPredictionKeys(*member, name, environment.PredictionSecretKeys);
}

}  // namespace

ConfigurationData ConfigurationData::Parse(std::string_view text) {
    // With exceptions switched off, the parser marks bad text, empty text included, as a discarded
    // value; this must be tested before the root is used.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        throw Engine::FormatException("ResourcesData configuration: the text is not valid JSON.");
    }
    if (!root.is_object()) {
        Mismatch("(root)", "an object");
    }
    ConfigurationData configuration;
    // Seeded with the record's default, so a text without the member keeps QA and passes the range
    // check below.
    int32_t           active = static_cast<int32_t>(configuration.ActiveEnvironment);
    Read(root, "", "ActiveEnvironment", active);
    // The cast is well defined for any int32_t because the enum has a fixed underlying type. With
    // 3 in the text the record briefly holds 3, but the check below throws and the local record is
    // dropped.
    configuration.ActiveEnvironment = static_cast<DevelopmentEnvironment>(active);
    // A number that names no environment is a broken build setting, not a choice of servers.
    if (active < static_cast<int32_t>(DevelopmentEnvironment::QA) ||
        active > static_cast<int32_t>(DevelopmentEnvironment::Dev)) {
        Mismatch("ActiveEnvironment",
                 fmt::format("0 (QA), 1 (production) or 2 (development), not {}", active));
    }
    // All three environments are read whichever one is active, so a malformed member in an unused
    // one also makes Parse throw.
    ReadEnvironment(root, "_dev", configuration._dev);
    ReadEnvironment(root, "_qa", configuration._qa);
    ReadEnvironment(root, "_production", configuration._production);
    Read(root, "", "ClientVersion", configuration.ClientVersion);
    Read(root, "", "BuildNumber", configuration.BuildNumber);
    Read(root, "", "PrivacyPolicyUrl", configuration.PrivacyPolicyUrl);
    Read(root, "", "TermsOfServiceUrl", configuration.TermsOfServiceUrl);
    return configuration;
}

const Environment& ConfigurationData::EnvironmentFor(DevelopmentEnvironment environment) const {
    switch (environment) {
    case DevelopmentEnvironment::QA:
        return _qa;
    case DevelopmentEnvironment::Prod:
        return _production;
    case DevelopmentEnvironment::Dev:
        break;
    }
    // Placed after the switch so that numbers matching no case land here too; Parse rejects those,
    // but the public field can be set to one directly.
    return _dev;
}

}  // namespace QuorVella
