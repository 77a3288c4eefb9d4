/*
 * Moves the shared settings map to and from one device preference as JSON. Loading parses into a
 * separate map and replaces the shared one only on success; writing stores the map first and then
 * raises the signal.
 */
#include "ui_template/settings/AbstractSettingsManager.h"

#include "platform/engine/Errors.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/kit/backend/Json.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "platform/kit/core/SystemsContainer.h"

#include <any>
#include <exception>

#include <fmt/format.h>

namespace Lirra::UI::Template {

namespace {

// The stored document as a map of texts, in document order; a member that is no text makes the
// whole document unreadable.
AbstractSettingsManager::Settings ReadSettings(const std::string& text) {
    const Engine::Dictionary<std::string, std::any> document = MetaKit::Json::ParseObject(text);
    AbstractSettingsManager::Settings               settings;
    for (const auto& [key, value] : document) {
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // error can name the key.
        const std::string* const member = std::any_cast<std::string>(&value);
        if (member == nullptr) {
            throw Engine::FormatException(
                fmt::format("The stored settings \"{0}\" hold a member \"{1}\" that is not a text.",
                            AbstractSettingsManager::SettingsPrefsKey, key));
        }
        settings.Add(key, *member);
    }
    return settings;
}

}  // namespace

void AbstractSettingsManager::LoadSavedSettings() {
    // Without a stored document the map is left alone, so defaults the caller put there stay.
    if (!Engine::PlayerPrefs::HasKey(SettingsPrefsKey)) {
        return;
    }
    try {
        // ReadSettings throws before the assignment, so a bad document cannot leave the map half
        // replaced.
        s_savedSettings = ReadSettings(Engine::PlayerPrefs::GetString(SettingsPrefsKey));
    } catch (const std::exception&) {
        if (MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance()) {
            coordinator->Container()->CrashLog().SendException(std::current_exception());
        }
    }
}

void AbstractSettingsManager::WriteSavedSettings() {
    // Stored before the signal, so a listener that reads the preference finds the new values.
    Engine::PlayerPrefs::SetString(SettingsPrefsKey, MetaKit::Json::Write(s_savedSettings));
    OnSettingsUpdated.Invoke();
}

}  // namespace Lirra::UI::Template
