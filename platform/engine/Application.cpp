#include "platform/engine/Application.h"

#include "platform/engine/Errors.h"
#include "platform/engine/PrivateFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <sodium.h>

namespace Engine {
namespace {

struct ApplicationState {
    int                      targetFrameRate = -1;
    RuntimePlatform          platform = RuntimePlatform::Android;
    std::string              version = "1.0.0";
    std::string              persistentDataPath;
    std::string              contentPath;
    bool                     quitRequested = false;
    int                      quitExitCode = 0;
    std::vector<std::string> openedUrls;
    std::string              clipboard;
    SystemLanguage           systemLanguage = SystemLanguage::English;
    // The stand-in until a data folder is opened; each data folder draws its own.
    std::string         deviceUniqueIdentifier = "5f0c3e2a9b7d4e81a6c2f49d0b1e7a53";
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool                isFocused = true;
    bool                runInBackground = false;
    bool                isEditor = false;
};

ApplicationState& State() {
    static ApplicationState state;
    return state;
}

constexpr std::size_t kDeviceIdBytes = 16;

bool IsDeviceId(std::string_view text) {
    return text.size() == 2 * kDeviceIdBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A new id from the system's secure source, never from the game's seeded Random: two data folders
// started with the same seed are still two devices, and drawing it leaves the game's numbers alone.
std::string DrawDeviceId() {
    if (sodium_init() < 0) {
        throw IOException("The system's secure random source could not be opened.");
    }
    std::array<unsigned char, kDeviceIdBytes> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string text;
    for (const unsigned char byte : bytes) {
        text += fmt::format("{:02x}", byte);
    }
    return text;
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::OSXEditor:
        return "OSXEditor";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor:
        return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor:
        return "LinuxEditor";
    case RuntimePlatform::WebGLPlayer:
        return "WebGLPlayer";
    }
    return "Unknown";
}

std::string_view ToString(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Afrikaans:
        return "Afrikaans";
    case SystemLanguage::Arabic:
        return "Arabic";
    case SystemLanguage::Basque:
        return "Basque";
    case SystemLanguage::Belarusian:
        return "Belarusian";
    case SystemLanguage::Bulgarian:
        return "Bulgarian";
    case SystemLanguage::Catalan:
        return "Catalan";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::Czech:
        return "Czech";
    case SystemLanguage::Danish:
        return "Danish";
    case SystemLanguage::Dutch:
        return "Dutch";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Estonian:
        return "Estonian";
    case SystemLanguage::Faroese:
        return "Faroese";
    case SystemLanguage::Finnish:
        return "Finnish";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Greek:
        return "Greek";
    case SystemLanguage::Hebrew:
        return "Hebrew";
    case SystemLanguage::Hungarian:
        return "Hungarian";
    case SystemLanguage::Icelandic:
        return "Icelandic";
    case SystemLanguage::Indonesian:
        return "Indonesian";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Latvian:
        return "Latvian";
    case SystemLanguage::Lithuanian:
        return "Lithuanian";
    case SystemLanguage::Norwegian:
        return "Norwegian";
    case SystemLanguage::Polish:
        return "Polish";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Romanian:
        return "Romanian";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::SerboCroatian:
        return "SerboCroatian";
    case SystemLanguage::Slovak:
        return "Slovak";
    case SystemLanguage::Slovenian:
        return "Slovenian";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Swedish:
        return "Swedish";
    case SystemLanguage::Thai:
        return "Thai";
    case SystemLanguage::Turkish:
        return "Turkish";
    case SystemLanguage::Ukrainian:
        return "Ukrainian";
    case SystemLanguage::Vietnamese:
        return "Vietnamese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::Hindi:
        return "Hindi";
    case SystemLanguage::Unknown:
        return "Unknown";
    }
    return "Unknown";
}

std::string_view ToString(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int value) {
    State().targetFrameRate = value;
}

RuntimePlatform Application::platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform value) {
    State().platform = value;
}
bool Application::isEditor() {
    return State().isEditor;
}

void Application::SetIsEditor(bool value) {
    State().isEditor = value;
}

std::string Application::version() {
    return State().version;
}
void Application::SetVersion(std::string value) {
    State().version = std::move(value);
}

std::string Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string value) {
    State().persistentDataPath = std::move(value);
}

void Application::OpenPersistentDataFolder(const std::string& folder) {
    const std::filesystem::path root(folder);
    PrivateFile::CreateFolder(root);
    const std::filesystem::path file = root / DeviceIdFileName;
    std::string                 id;
    if (const std::optional<std::string> stored = PrivateFile::Read(file)) {
        id = *stored;
        if (!id.empty() && id.back() == '\n') {
            id.pop_back();
        }
        if (!IsDeviceId(id)) {
            throw IOException(fmt::format("'{}' holds no device id (32 hexadecimal digits); remove the file "
                                          "to give this data folder a new one",
                                          file.string()));
        }
    } else {
        id = DrawDeviceId();
        PrivateFile::Write(file, id + "\n");
    }
    State().persistentDataPath = folder;
    State().deviceUniqueIdentifier = std::move(id);
}

std::string Application::contentPath() {
    return State().contentPath;
}
std::string Application::streamingAssetsPath() {
    return State().contentPath;
}
void Application::SetContentPath(std::string value) {
    State().contentPath = std::move(value);
}

void Application::Quit(int exitCode) {
    State().quitRequested = true;
    State().quitExitCode = exitCode;
}

bool Application::QuitRequested() {
    return State().quitRequested;
}
int Application::QuitExitCode() {
    return State().quitExitCode;
}

void Application::OpenURL(std::string url) {
    State().openedUrls.push_back(std::move(url));
}
const std::vector<std::string>& Application::OpenedUrls() {
    return State().openedUrls;
}

void Application::SetClipboard(std::string text) {
    State().clipboard = std::move(text);
}
std::string Application::GetClipboard() {
    return State().clipboard;
}

SystemLanguage Application::systemLanguage() {
    return State().systemLanguage;
}
void Application::SetSystemLanguage(SystemLanguage value) {
    State().systemLanguage = value;
}

std::string Application::deviceUniqueIdentifier() {
    return State().deviceUniqueIdentifier;
}
void Application::SetDeviceUniqueIdentifier(std::string value) {
    State().deviceUniqueIdentifier = std::move(value);
}

NetworkReachability Application::internetReachability() {
    return State().internetReachability;
}
void Application::SetInternetReachability(NetworkReachability value) {
    State().internetReachability = value;
}

bool Application::isFocused() {
    return State().isFocused;
}
void Application::SetFocused(bool value) {
    State().isFocused = value;
}
bool Application::runInBackground() {
    return State().runInBackground;
}
void Application::SetRunInBackground(bool value) {
    State().runInBackground = value;
}

void Application::ResetForTests() {
    State() = ApplicationState{};
}

}  // namespace Engine
