#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/async/Task.h"
#include "ui_template/settings/AbstractSettingsManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MetaKit {
class BackendSystem;
}
namespace QuorVella {
class ResourcesSystem;
}

namespace Lirra::UI {
class UISystem;
}

namespace Lirra::UI::Template {

class ChangeUsernamePopup;
class GeneralPopup;

// The template's settings behind the settings screen: four switches ("Music", "Sfx", "Haptic",
// "Notifications", each "True" or "False"), the player's backend name and id, renaming the backend
// account, a support mail, the terms and privacy links and deleting the account. The buttons
// report an interaction id; the manager does what it stands for.
class SettingsManager final : public AbstractSettingsManager {
    ENGINE_COMPONENT("SettingsManager")

public:
    enum class SettingsInteractionsIDs : int32_t {
        MusicButton = 1,
        SfxButton = 2,
        HapticButton = 3,
        Notification = 4,
        UsernameButton = 5,
        IDButton = 6,
        RateUsButton = 7,
        SupportButton = 8,
        ToSButton = 9,
        PrivacyPolicyButton = 10,
        DeleteButton = 11,
    };

    static constexpr const char* MusicKey = "Music";
    static constexpr const char* SfxKey = "Sfx";
    static constexpr const char* HapticKey = "Haptic";
    static constexpr const char* NotificationsKey = "Notifications";
    static constexpr const char* UsernameKey = "Username";
    static constexpr const char* PlayerIdKey = "PlayerId";
    static constexpr const char* On = "True";
    static constexpr const char* Off = "False";

    // The switch an id flips ("Music" for 1 ... "Notifications" for 4), or none for another id.
    static const char* SwitchKey(int interactionID);
    // Whether a switch's stored value counts as on: exactly "True".
    static bool IsOn(const std::string& value) { return value == On; }

    void Reflect(Engine::Fields& fields) override;

    // Once: finds the UI, backend and resources systems through the kit, starts from the four
    // switches on, loads the stored document over them and writes the result back.
    void Initialize() override;
    // Fails with ArgumentException for an id the enumeration does not define. A switch is flipped
    // and written at once; a flow (rename, copy, mail, links, deletion) runs to its end.
    Engine::Task<void> OnInteractionInvoked(int interactionID) override;
    // The stored document, completed with each missing switch on, then the session's name and
    // the player's id.
    void LoadSavedSettings() override;

    // Renames the backend account to `username` unless the account already has it (the saved
    // name); on success the saved name follows and the map is written. A refused name is logged
    // and changes nothing.
    Engine::Task<void> ValidateNewUsername(std::string username);

    // The "mailto:" address the support button opens (the support address, the escaped subject
    // and body); empty, with the error logged, without the build configuration.
    std::string SupportMailUrl() const;
    // Form escaping with spaces as "%20", as a mail program reads an address.
    static std::string EscapeMailText(const std::string& text);

    Engine::Ref<ChangeUsernamePopup> _changeUsernamePopupTemplate;
    Engine::Ref<GeneralPopup>        _generalPopupTemplate;
    std::string                      _supportEmailAddress;  // where the support mail goes

private:
    void               Flip(const char* key);
    Engine::Task<void> OnChangeUsernameClickedAsync();
    void               OnSupportButtonClicked() const;
    void               OpenConfiguredUrl(bool termsOfService) const;
    Engine::Task<void> DeleteBackendAccount();
    // Deletes the backend account, then clears the preferences and quits; on failure shows the
    // error in the same popup and waits for its answer.
    Engine::Task<void> Delete(GeneralPopup* popup);
    UISystem*          LiveUISystem() const;

    Engine::Ref<UISystem>                     _uISystem;
    std::weak_ptr<MetaKit::BackendSystem>     _backendSystem;
    std::weak_ptr<QuorVella::ResourcesSystem> _resourcesSystem;
};

}  // namespace Lirra::UI::Template
