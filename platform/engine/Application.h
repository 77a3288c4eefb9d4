#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The platform the game runs on. The numbers are the engine's, so a value logged or sent as a
// number reads the same as on a device.
enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

// The device's language, in the engine's order.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// The enumerator's name, as the game prints an enum ("Android", "English", "NotReachable").
std::string_view ToString(RuntimePlatform platform);
std::string_view ToString(SystemLanguage language);
std::string_view ToString(NetworkReachability reachability);

// The running application as the game sees it. A device would report these; here the headless
// runner and the tests set them. Pause, focus and quit notifications to components are raised by
// the frame loop, which reads QuitRequested() after each frame.
class Application {
public:
    // Frames per second the game asks for; -1 is the platform's default.
    static int  targetFrameRate();
    static void SetTargetFrameRate(int value);

    static RuntimePlatform platform();
    static void            SetPlatform(RuntimePlatform value);
    // False: there is no editor around the headless game. Tests set it to run the game as the
    // editor would; ResetForTests clears it.
    static bool isEditor();
    static void SetIsEditor(bool value);

    static std::string version();
    static void        SetVersion(std::string value);

    // The folder the game writes its data to; empty until the runner sets it.
    static std::string persistentDataPath();
    static void        SetPersistentDataPath(std::string value);
    // Makes `folder` the persistent data path, creating it owner-only when missing, and takes the
    // device's unique identifier kept in it (DeviceIdFileName), drawing one from the system's secure
    // source on the folder's first start: each data folder is a device of its own, and keeps its
    // id from run to run. Throws IOException naming the file when the id file is a symbolic link,
    // holds no id, or cannot be written.
    static void                  OpenPersistentDataFolder(const std::string& folder);
    static constexpr const char* DeviceIdFileName = "device_id";

    // The content folder shipped with the game (scenes, prefabs, resources); empty until set.
    static std::string contentPath();
    static std::string streamingAssetsPath();
    static void        SetContentPath(std::string value);

    // Asks the runner to stop after the current frame; the exit code is kept for it.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int  QuitExitCode();

    // Nothing opens a browser here: the addresses are kept, in order, for tests and the report.
    static void                            OpenURL(std::string url);
    static const std::vector<std::string>& OpenedUrls();

    // The system copy buffer.
    static void        SetClipboard(std::string text);
    static std::string GetClipboard();

    static SystemLanguage systemLanguage();
    static void           SetSystemLanguage(SystemLanguage value);

    // 32 lowercase hexadecimal digits. Until a data folder is opened (in tests) it is a fixed
    // stand-in; OpenPersistentDataFolder replaces it with the folder's own.
    static std::string deviceUniqueIdentifier();
    static void        SetDeviceUniqueIdentifier(std::string value);

    static NetworkReachability internetReachability();
    static void                SetInternetReachability(NetworkReachability value);

    static bool isFocused();
    static void SetFocused(bool value);
    static bool runInBackground();
    static void SetRunInBackground(bool value);

    // Puts every value back to its default and forgets recorded quit requests, addresses and the
    // clipboard.
    static void ResetForTests();
};

}  // namespace Engine
