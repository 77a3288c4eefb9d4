#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Dictionary.h"
#include "platform/engine/Signal.h"
#include "platform/engine/async/Task.h"

#include <string>

namespace Lirra::UI::Template {

// The store of the template's settings: a map of texts, one for the whole program (every manager
// shares it), kept as one JSON object of strings in the device preference "lirra.settings", in
// the map's order. The template keeps and shows the values; a game that places the settings reads
// them through SavedSettings or is told of every write through OnSettingsUpdated.
class AbstractSettingsManager : public Engine::Behaviour {
public:
    using Settings = Engine::Dictionary<std::string, std::string>;

    static constexpr const char* SettingsPrefsKey = "lirra.settings";

    // Raised after every write of the map.
    Engine::Signal<> OnSettingsUpdated;

    // The program's saved settings, in their stored order.
    static const Settings& SavedSettings() { return s_savedSettings; }
    // Forgets the map, as a new process starts with none.
    static void ResetSavedSettings() { s_savedSettings.Clear(); }

    virtual void Initialize() = 0;
    // Runs what the button with this id stands for; nobody waits for the task.
    virtual Engine::Task<void> OnInteractionInvoked(int interactionID) = 0;
    // Replaces the map by the stored document when there is one. A document that is not a JSON
    // object of strings is sent to the kit's crash-log reporting and the map stays as it was.
    virtual void LoadSavedSettings();
    // Writes the map to the preference, then calls OnSettingsUpdated.
    virtual void WriteSavedSettings();

    bool IsInitialized() const { return _initialized; }

protected:
    static Settings& MutableSettings() { return s_savedSettings; }

    bool _initialized = false;

private:
    static inline Settings s_savedSettings;
};

}  // namespace Lirra::UI::Template
