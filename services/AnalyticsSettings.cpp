/*
 * Turns a JSON text into analytics settings, or throws a ContentException that names the source.
 * Load fetches the built-in text and passes it to Parse, which checks the tokens first and the
 * revenue source after them. The settings are returned only once both have passed, so a caller
 * never gets a half-filled object. TokenOf then looks up single operations.
 */
#include "services/AnalyticsSettings.h"

#include "platform/engine/Errors.h"
#include "platform/engine/Resources.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace QuorVella {
namespace {

// Only ASCII a to z and 0 to 9 count, whatever the locale: "Abc123" fails on its capital.
bool IsToken(const std::string& token) {
    return token.size() == AnalyticsSettings::TokenLength &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

}  // namespace

// An operation without a token gives nullopt, not an error, so the caller must handle that case.
std::optional<std::string> AnalyticsSettings::TokenOf(const std::string& operation) const {
    if (const std::string* const token = attributionEventTokens.Find(operation)) {
        return *token;
    }
    return std::nullopt;
}

AnalyticsSettings AnalyticsSettings::Parse(std::string_view text, std::string_view source) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const std::exception& error) {
        throw Engine::ContentException(
            fmt::format("The analytics settings {} are not JSON: {}", source, error.what()));
    }
    if (!document.is_object()) {
        throw Engine::ContentException(
            fmt::format("The analytics settings {} are not a JSON object.", source));
    }
    AnalyticsSettings settings;
    const auto        tokens = document.find("attributionEventTokens");
    if (tokens == document.end() || !tokens->is_object()) {
        throw Engine::ContentException(
            fmt::format("The analytics settings {} lack the object \"attributionEventTokens\".", source));
    }
    // An empty object passes, leaving no tokens; one bad token rejects the whole settings.
    for (const auto& [operation, token] : tokens->items()) {
        // The type test must come first, since get<std::string>() throws the JSON library's own
        // exception on a number or null, and that would escape as something other than a
        // ContentException.
        if (!token.is_string() || !IsToken(token.get<std::string>())) {
            throw Engine::ContentException(fmt::format(
                "The analytics settings {}: the attribution token of \"{}\" is not six lower-case "
                "letters and digits.",
                source, operation));
        }
        settings.attributionEventTokens.Add(operation, token.get<std::string>());
    }
    const auto revenueSource = document.find("adRevenueSource");
    if (revenueSource == document.end() || !revenueSource->is_string() ||
        revenueSource->get<std::string>().empty()) {
        throw Engine::ContentException(
            fmt::format("The analytics settings {} lack the text \"adRevenueSource\".", source));
    }
    settings.adRevenueSource = revenueSource->get<std::string>();
    return settings;
}

AnalyticsSettings AnalyticsSettings::Load() {
    const std::optional<Engine::TextAsset> asset = Engine::Resources::LoadText(ResourceName);
    if (!asset) {
        throw Engine::ContentException(fmt::format(
            "The analytics settings are missing: the built-in resources hold no {}.", ResourceName));
    }
    return Parse(asset->text, ResourceName);
}

}  // namespace QuorVella
