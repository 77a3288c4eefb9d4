#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A text file of the resources folder.
struct TextAsset {
    std::string name;  // the file's name less folder and extension ("ResourcesData"), as the engine names it
    std::string text;  // the file's bytes, less a leading UTF-8 byte order mark
};

// The engine's built-in resources folder, `<content>/resources/` unless a root is set. Names are
// relative to it, use "/" between sub-folders ("Configs/ResourcesData") and leave the extension
// out. A name that is empty, absolute, contains a ".." part or a NUL is refused with a warning:
// a resource never lives outside the folder.
class TextResources {
public:
    // Reads from `path` from now on; an empty path goes back to `<Application::contentPath()>/resources`.
    static void SetRoot(std::string path);
    // The folder names are read from; empty when neither a root nor a content path is set.
    static std::string Root();

    // The first of `<root>/<name>.json`, `<root>/<name>.txt` and `<root>/<name>` that is a file, or
    // none when there is none (quietly, as the engine returns null). A loaded name is kept, so a
    // second Load reads nothing from disk until ClearCache() or a change of root.
    static std::optional<TextAsset> Load(std::string_view name);
    // Every file directly in `folder` ("" is the root itself), sorted by name and then by file
    // name; sub-folders and hidden files (".gitkeep") are left out. A missing folder gives none.
    // Reads the files each time: it is meant for start-up, not for every frame.
    static std::vector<TextAsset> LoadAll(std::string_view folder);

    static void ClearCache();
};

}  // namespace Engine
