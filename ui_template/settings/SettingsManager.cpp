/*
 * Keeps the four on/off switches, the player's name and the player's id in the shared settings
 * map, and carries out what each settings button stands for. Initialize finds the kit's systems,
 * fills in defaults, loads the stored document over them and writes the result back; after that,
 * OnInteractionInvoked sends each id to its action. The popup flows copy a template, open it, wait
 * for a choice, close it and destroy it, checking their handles again after each wait. Renaming
 * and deleting ask the backend first and change the device's data only once it has agreed.
 */
#include "ui_template/settings/SettingsManager.h"

#include "foundation/events_and_popups/popups/PopupCloseReason.h"
#include "foundation/events_and_popups/popups/Popups.h"
#include "foundation/startup/ConfigurationData.h"
#include "foundation/startup/ResourcesSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/async/Owned.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/kit/backend/BackendClient.h"
#include "platform/kit/backend/BackendSystem.h"
#include "platform/kit/backend/Session.h"
#include "platform/kit/core/ILogger.h"
#include "platform/kit/core/MetaKitCoordinator.h"
#include "ui_template/popups/ChangeUsernamePopup.h"
#include "ui_template/popups/GeneralPopup.h"
#include "ui_template/popups/PopupPanel.h"
#include "ui_template/ui/UISystem.h"
#include "ui_template/utils/CopyToClipboard.h"

#include <exception>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace Lirra::UI::Template {

ENGINE_REGISTER_COMPONENT(SettingsManager);

namespace {

using MetaKit::Tembu::UI::Popups::PopupCloseReason;
using Ids = SettingsManager::SettingsInteractionsIDs;

const char* NameOf(ChangeUsernamePopup::InteractionType type) {
    return type == ChangeUsernamePopup::InteractionType::Submit ? "Submit" : "Close";
}

// An exception_ptr can only be read by rethrowing it, and a null one must not be rethrown; both
// callers check theirs first. Anything not derived from std::exception gets the fixed text.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Gives null when there is no coordinator yet, so Initialize treats that like a missing system.
template <class T>
std::shared_ptr<T> KitSystem() {
    const MetaKit::MetaKitCoordinator* const coordinator = MetaKit::MetaKitCoordinator::Instance();
    return coordinator != nullptr ? coordinator->GetSystem<T>() : nullptr;
}

}  // namespace

// Null marks an id that is no switch. OnInteractionInvoked calls this for the four switch ids
// only, so Flip gets a real key from it.
const char* SettingsManager::SwitchKey(int interactionID) {
    switch (interactionID) {
    case static_cast<int>(Ids::MusicButton):
        return MusicKey;
    case static_cast<int>(Ids::SfxButton):
        return SfxKey;
    case static_cast<int>(Ids::HapticButton):
        return HapticKey;
    case static_cast<int>(Ids::Notification):
        return NotificationsKey;
    default:
        return nullptr;
    }
}

void SettingsManager::Reflect(Engine::Fields& fields) {
    fields.Field("_changeUsernamePopupTemplate", _changeUsernamePopupTemplate);
    fields.Field("_generalPopupTemplate", _generalPopupTemplate);
    fields.Field("_supportEmailAddress", _supportEmailAddress);
}

void SettingsManager::Initialize() {
    // A second call must not get past this point: it would reset the shared map and write it
    // again.
    if (_initialized) {
        return;
    }
    const std::shared_ptr<UISystem> ui = KitSystem<UISystem>();
    _uISystem.Reset(ui.get());
    _backendSystem = KitSystem<MetaKit::BackendSystem>();
    _resourcesSystem = KitSystem<QuorVella::ResourcesSystem>();
    // Missing systems only take away what needs them (a popup, the name, a link), each saying so
    // when used; the switches work without any.
    for (const auto& [missing, name] :
         {std::pair{ui == nullptr, "UISystem"}, std::pair{_backendSystem.expired(), "BackendSystem"},
          std::pair{_resourcesSystem.expired(), "ResourcesSystem"}}) {
        if (missing) {
            PopupLogger().Warning(
                "[SettingsManager] The kit has no {0}: add it to the systems container before "
                "the settings are initialised.",
                name);
        }
    }
    Settings& settings = MutableSettings();
    // The map is shared by the whole program and may hold another manager's entries. The defaults
    // added next stay if nothing is stored, and are replaced as a whole if a document is read.
    settings.Clear();
    for (const char* const key : {MusicKey, SfxKey, HapticKey, NotificationsKey}) {
        settings.Add(key, On);
    }
    LoadSavedSettings();
    // Writing back at once stores the added defaults and the current name and id. It also raises
    // OnSettingsUpdated while IsInitialized() is still false, so a listener must not depend on
    // that flag here.
    WriteSavedSettings();
    _initialized = true;
}

void SettingsManager::LoadSavedSettings() {
    AbstractSettingsManager::LoadSavedSettings();
    Settings& settings = MutableSettings();
    // A document from device storage may come from an older build, or be edited: a switch it
    // lacks starts on, so no switch and no flip ever meets a missing key.
    for (const char* const key : {MusicKey, SfxKey, HapticKey, NotificationsKey}) {
        // TryAdd leaves a stored value alone: a document holding only the music switch, turned
        // off, keeps it off and gains the other three as on.
        settings.TryAdd(key, On);
    }
    const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
    const MetaKit::Session* const session = backend != nullptr ? backend->CurrentSession().get() : nullptr;
    // The name and id are taken from the backend on each load, replacing the stored ones; without
    // a session the name is empty, and without a backend the id is too.
    settings.Set(UsernameKey, session != nullptr ? session->Username() : std::string());
    settings.Set(PlayerIdKey, backend != nullptr ? backend->UserId() : std::string());
}

Engine::Task<void> SettingsManager::OnInteractionInvoked(int interactionID) {
    // The test takes MusicButton as the lowest id and DeleteButton as the highest. An id added
    // outside them needs these bounds moved as well as a case below, and one added between them
    // without a case would do nothing.
    if (interactionID < static_cast<int>(Ids::MusicButton) ||
        interactionID > static_cast<int>(Ids::DeleteButton)) {
        throw Engine::ArgumentException(
            fmt::format("The given Id hasn't been defined in the Enums. ID:{0}", interactionID));
    }
    switch (static_cast<Ids>(interactionID)) {
    case Ids::MusicButton:
    case Ids::SfxButton:
    case Ids::HapticButton:
    case Ids::Notification:
        Flip(SwitchKey(interactionID));
        break;
    case Ids::UsernameButton:
        co_await Engine::Owned(this, OnChangeUsernameClickedAsync());
        break;
    case Ids::IDButton: {
        const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
        // Without a backend the text copied is empty.
        Utils::CopyToClipboard::CopyText(backend != nullptr ? backend->UserId() : std::string());
        break;
    }
    case Ids::RateUsButton:
        break;
    case Ids::SupportButton:
        OnSupportButtonClicked();
        break;
    case Ids::ToSButton:
        // The flag picks the link: true for the terms of service, false for the privacy policy.
        OpenConfiguredUrl(true);
        break;
    case Ids::PrivacyPolicyButton:
        OpenConfiguredUrl(false);
        break;
    case Ids::DeleteButton:
        co_await Engine::Owned(this, DeleteBackendAccount());
        break;
    }
}

void SettingsManager::Flip(const char* key) {
    Settings&                settings = MutableSettings();
    const std::string* const value = settings.Find(key);
    // A missing value, or one that IsOn does not accept, becomes on; only a value that counts as
    // on becomes off. The choice is made before Set changes the entry that value points to.
    settings.Set(key, value != nullptr && IsOn(*value) ? Off : On);
    WriteSavedSettings();
}

// Gives a system only if its popup service exists too, so callers can use Popups() right away. The
// error is logged here, and a caller that gets null just returns.
UISystem* SettingsManager::LiveUISystem() const {
    UISystem* const system = _uISystem.Get();
    if (system == nullptr || system->Popups() == nullptr) {
        PopupLogger().Error("[SettingsManager] No initialised UISystem to show the popup in.");
        return nullptr;
    }
    return system;
}

Engine::Task<void> SettingsManager::OnChangeUsernameClickedAsync() {
    UISystem* const                               system = LiveUISystem();
    const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
    if (system == nullptr || backend == nullptr || backend->CurrentSession() == nullptr) {
        // LiveUISystem has already logged a missing system, so only a missing session is reported
        // here; when both are missing, both messages appear.
        if (backend == nullptr || backend->CurrentSession() == nullptr) {
            PopupLogger().Error("[SettingsManager] No backend session: the name cannot be changed.");
        }
        co_return;
    }
    auto* const copy =
        dynamic_cast<ChangeUsernamePopup*>(system->InstantiatePopup(_changeUsernamePopupTemplate.Get()));
    // The cast gives null for a popup of another class as well as for a null pointer, so this one
    // check covers both.
    if (copy == nullptr) {
        throw Engine::InvalidOperationException(
            "[SettingsManager] _changeUsernamePopupTemplate must be a ChangeUsernamePopup.");
    }
    copy->Initialize(backend->CurrentSession()->Username());
    // Taken before the first wait, because the raw pointer may dangle after it; from then on the
    // popup is reached through this handle.
    const Engine::Ref<ChangeUsernamePopup> popup(copy);
    co_await Engine::Owned(this, system->Popups()->OpenAsync(copy, true));
    // Each wait may outlive the popup or the system: both are looked up again after it.
    std::optional<ChangeUsernamePopup::Interaction> choice;
    // If either has gone, choice stays empty, neither branch below runs and only the clean-up is
    // left.
    if (popup.Get() != nullptr && _uISystem.Get() != nullptr) {
        choice = co_await Engine::Owned(this, _uISystem.Get()->Popups()->InteractAsync(popup.Get()));
    }
    if (choice.has_value() && choice->CurrentInteraction == ChangeUsernamePopup::InteractionType::Submit) {
        // Not awaited, so the popup closes without waiting for the backend's answer. The coroutine
        // takes the name by value and does not depend on choice or the popup.
        ValidateNewUsername(choice->NewUsername).Forget();
        PopupLogger().Info("a submit was invoked with the current username being {0}", choice->NewUsername);
    } else if (choice.has_value()) {
        PopupLogger().Info("An Interaction of type: {0} was invoked", NameOf(choice->CurrentInteraction));
    }
    if (popup.Get() != nullptr && _uISystem.Get() != nullptr) {
        co_await Engine::Owned(this, _uISystem.Get()->Popups()->CloseAsync(
                                         popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
    // Kept apart from the closing above, so the copy is destroyed even when the UI system has gone
    // and nothing could close it.
    if (ChangeUsernamePopup* const closed = popup.Get()) {
        Engine::Destroy(closed->gameObject());
    }
}

Engine::Task<void> SettingsManager::ValidateNewUsername(std::string username) {
    const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
    if (backend == nullptr || backend->CurrentSession() == nullptr) {
        PopupLogger().Error("[SettingsManager] No backend session: the name cannot be changed.");
        co_return;
    }
    // The session holds the account's name as it stands: the one read after sign-in, then each
    // rename the backend accepted.
    if (username == backend->CurrentSession()->Username()) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await Engine::Owned(this,
                               backend->Client()->UpdateAccountAsync(backend->CurrentSession(), username));
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled request is not a refusal: it ends the flow without the warning and without
        // saving the name.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The player is shown nothing; the saved name stays the one the backend holds.
        PopupLogger().Warning("[SettingsManager] The backend refused the new name {0}: {1}", username,
                              Describe(failure));
        co_return;
    }
    // Reached only after the backend accepted the name; the write then stores it and tells the
    // listeners.
    MutableSettings().Set(UsernameKey, std::move(username));
    WriteSavedSettings();
}

// Escapes text for a mailto link, where a plus is read as a plus and not as a space. "Puzzle
// Feedback" is escaped to "Puzzle+Feedback" and leaves here as "Puzzle%20Feedback". This relies on
// the escaping encoding a real plus, so that each one left stands for a space.
std::string SettingsManager::EscapeMailText(const std::string& text) {
    std::string escaped = Engine::WebRequest::EscapeURL(text);
    std::string result;
    result.reserve(escaped.size());
    for (const char c : escaped) {
        if (c == '+') {
            result += "%20";
        } else {
            result += c;
        }
    }
    return result;
}

std::string SettingsManager::SupportMailUrl() const {
    const std::shared_ptr<QuorVella::ResourcesSystem> resources = _resourcesSystem.lock();
    // An empty result tells OnSupportButtonClicked that there is nothing to open; the reason is
    // logged here. A missing backend does not stop the mail, it only leaves the user id empty.
    if (resources == nullptr || !resources->ConfigurationData().has_value()) {
        PopupLogger().Error("[SettingsManager] The support mail needs the build configuration of the "
                            "ResourcesSystem.");
        return {};
    }
    const QuorVella::ConfigurationData& configuration = *resources->ConfigurationData();
    const std::string&                  identifier =
        configuration.GetAndroidApplicationIdentifier(QuorVella::DevelopmentEnvironment::Prod);
    const size_t      dot = identifier.rfind('.');
    // Takes the part after the last dot: "com.studio.puzzle" gives "puzzle", and an identifier
    // without a dot is used whole.
    const std::string gameName = dot == std::string::npos ? identifier : identifier.substr(dot + 1);
    const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
    const std::string userId = backend != nullptr ? backend->UserId() : std::string();
    const std::string subject = EscapeMailText(gameName + " Feedback");
    const std::string body = EscapeMailText(
        "Please enter your message here\n\n\n\n________\n\n DO NOT MODIFY THIS\nGame Name: " + gameName +
        " \nDate: " + Engine::DateTime::UtcNow().ToString() + " \nOS: " +
        Engine::SystemInfo::operatingSystem() + "\nGame Version: v" + configuration.ClientVersion + "(" +
        std::to_string(configuration.BuildNumber) + ")\nUser ID: " + userId + "  \n________");
    // The link's own ? and & are added after the escaping, so they stay separators while the same
    // characters in the subject or body are encoded.
    return "mailto:" + _supportEmailAddress + "?subject=" + subject + "&body=" + body;
}

void SettingsManager::OnSupportButtonClicked() const {
    std::string url = SupportMailUrl();
    if (!url.empty()) {
        Engine::Application::OpenURL(std::move(url));
    }
}

// Serves both links, so they share the configuration check; the flag also chooses the wording of
// the error.
void SettingsManager::OpenConfiguredUrl(bool termsOfService) const {
    const std::shared_ptr<QuorVella::ResourcesSystem> resources = _resourcesSystem.lock();
    if (resources == nullptr || !resources->ConfigurationData().has_value()) {
        PopupLogger().Error("[SettingsManager] The {0} address needs the build configuration of the "
                            "ResourcesSystem.",
                            termsOfService ? "terms-of-service" : "privacy-policy");
        return;
    }
    const QuorVella::ConfigurationData& configuration = *resources->ConfigurationData();
    Engine::Application::OpenURL(termsOfService ? configuration.TermsOfServiceUrl
                                                : configuration.PrivacyPolicyUrl);
}

Engine::Task<void> SettingsManager::DeleteBackendAccount() {
    UISystem* const system = LiveUISystem();
    if (system == nullptr) {
        co_return;
    }
    auto* const copy = dynamic_cast<GeneralPopup*>(system->InstantiatePopup(_generalPopupTemplate.Get()));
    if (copy == nullptr) {
        throw Engine::InvalidOperationException(
            "[SettingsManager] _generalPopupTemplate must be a GeneralPopup.");
    }
    const GeneralPopup::PopupData data(
        "Delete Account", "Are you sure you want to delete your account?\nIt can't be undone!", "No", "Yes",
        true, "BrokenHeart", GeneralPopup::GeneralPopupSize::Medium, false);
    // Passed by address; the data lives in this coroutine's frame and so stays valid across the
    // waits below.
    copy->Initialize(&data);
    const Engine::Ref<GeneralPopup> popup(copy);
    co_await Engine::Owned(this, system->Popups()->OpenAsync(copy, true));
    // Without the popup and its service no answer can be given, and the deletion must not start
    // without one.
    if (popup.Get() == nullptr || _uISystem.Get() == nullptr) {
        co_return;
    }
    const GeneralPopup::InteractionType choice =
        co_await Engine::Owned(this, _uISystem.Get()->Popups()->InteractAsync(popup.Get()));
    // Only Action2 leads to the deletion; any other choice goes straight to closing.
    if (choice == GeneralPopup::InteractionType::Action2 && popup.Get() != nullptr) {
        co_await Engine::Owned(this, Delete(popup.Get()));
    }
    // After a failed deletion this closes the same popup a second time, since Delete has reopened
    // it to show the error.
    if (popup.Get() != nullptr && _uISystem.Get() != nullptr) {
        co_await Engine::Owned(this, _uISystem.Get()->Popups()->CloseAsync(
                                         popup.Get(), true, PopupCloseReason::CompletedNormally));
    }
    if (GeneralPopup* const closed = popup.Get()) {
        Engine::Destroy(closed->gameObject());
    }
}

// Deletes the account and, if that fails, reuses the caller's popup for the error message. It
// takes a handle before its first wait and does not destroy the popup; that stays with
// DeleteBackendAccount.
Engine::Task<void> SettingsManager::Delete(GeneralPopup* popup) {
    const Engine::Ref<GeneralPopup>               held(popup);
    const std::shared_ptr<MetaKit::BackendSystem> backend = _backendSystem.lock();
    std::exception_ptr                            failure;
    if (backend == nullptr || backend->CurrentSession() == nullptr) {
        // A missing session is turned into the same kind of failure as a refused request, so one
        // path below reports both.
        failure = std::make_exception_ptr(
            Engine::InvalidOperationException("There is no backend session to delete the account of."));
    } else {
        try {
            co_await Engine::Owned(this, backend->Client()->DeleteAccountAsync(backend->CurrentSession()));
        } catch (const Engine::OperationCanceledException&) {
            // On cancellation neither the device's data is wiped nor the error shown.
            throw;
        } catch (...) {
            // Kept for later because C++ allows no co_await inside a handler, and showing the
            // error needs several.
            failure = std::current_exception();
        }
    }
    if (!failure) {
        // Only once the backend has confirmed: a refused deletion keeps the device as it was.
        Engine::PlayerPrefs::DeleteAll();
        // The settings map in memory survives the wipe, so a WriteSavedSettings call between the
        // two would put the old values back in the preferences.
        Engine::Application::Quit();
        co_return;
    }
    // The confirmation is closed first, because the same popup object is filled with new data and
    // opened again below.
    if (held.Get() != nullptr && _uISystem.Get() != nullptr) {
        co_await Engine::Owned(this, _uISystem.Get()->Popups()->CloseAsync(
                                         held.Get(), true, PopupCloseReason::CompletedNormally));
    }
    PopupLogger().Error("Error while trying to delete Account, please try again later: {0}",
                        Describe(failure));
    // The error is already in the log at this point; only the message on screen needs the popup
    // and its service.
    if (held.Get() == nullptr || _uISystem.Get() == nullptr) {
        co_return;
    }
    const GeneralPopup::PopupData error(
        "Error", "Something went wrong while trying to delete your Account, please try again later", "Ok", "",
        false, "", GeneralPopup::GeneralPopupSize::Medium, false);
    held.Get()->Initialize(&error);
    co_await Engine::Owned(this, _uISystem.Get()->Popups()->OpenAsync(held.Get(), true));
    if (held.Get() != nullptr && _uISystem.Get() != nullptr) {
        // Waits until the player answers the message. The result is ignored, as any answer just
        // returns to the caller, which closes the popup.
        co_await Engine::Owned(this, _uISystem.Get()->Popups()->InteractAsync(held.Get()));
    }
}

}  // namespace Lirra::UI::Template
