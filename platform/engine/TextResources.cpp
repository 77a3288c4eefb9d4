/*
 * Finds text files under one root folder and hands them out by value as assets named after the
 * file's stem. Both loading calls check the name first and then resolve the root through
 * CurrentRoot, which must run before any cache lookup because it drops entries read from another
 * root. Load tries the cache before the disk, while LoadAll lists a folder and reads its files
 * without looking at cached entries. The state behind these static methods is shared and has no
 * lock, so calls must not overlap between threads.
 */
#include "platform/engine/TextResources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct ResourcesState {
    std::string root;       // set by SetRoot; empty means the content folder's resources
    std::string cacheRoot;  // the root the cache was filled from
    // Keyed by the name as requested, not by the file found: "a" and "a.json" can hold the same
    // file twice. std::less<> lets find() take a string_view without building a string.
    std::map<std::string, TextAsset, std::less<>> cache;
};

ResourcesState& State() {
    static ResourcesState state;
    return state;
}

// True when `name` stays inside the root: relative, without ".." parts, and without a NUL that the
// file system would cut the name at.
bool IsInsideRoot(std::string_view name) {
    if (name.find('\0') != std::string_view::npos) {
        return false;
    }
    const fs::path path(name);
    if (path.is_absolute()) {
        return false;
    }
    // Whole path parts are compared, so "a/../b" is refused and "a..b" passes. An empty name has
    // no parts and is accepted here; LoadAll relies on that for the root itself, and Load tests
    // for it separately.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// An empty file gives an empty string, while a file that cannot be opened or fails during reading
// gives none. Binary mode keeps line endings as they are on disk.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) {
        text.erase(0, byteOrderMark.size());
    }
    return text;
}

bool IsFile(const fs::path& path) {
    // The error_code overload reports a failed query as false instead of throwing, so a missing
    // path is simply "not a file".
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The root to read from, with the cache emptied when it differs from the one the cache was filled
// from (the runner may set the content folder after something was loaded).
std::string CurrentRoot() {
    ResourcesState& state = State();
    std::string     root = TextResources::Root();
    if (root != state.cacheRoot) {
        state.cache.clear();
        state.cacheRoot = root;
    }
    return root;
}

}  // namespace

void TextResources::SetRoot(std::string path) {
    State().root = std::move(path);
    // Clears even when the path is unchanged, so setting the same root again makes the next Load
    // read from disk.
    State().cache.clear();
}

std::string TextResources::Root() {
    if (!State().root.empty()) {
        return State().root;
    }
    const std::string content = Application::contentPath();
    // Joining an empty path with "resources" would give a relative path, resolved against the
    // working directory; an empty result lets callers report the missing root instead.
    if (content.empty()) {
        return {};
    }
    return (fs::path(content) / "resources").string();
}

std::optional<TextAsset> TextResources::Load(std::string_view name) {
    if (name.empty() || !IsInsideRoot(name)) {
        Debug::LogWarningFormat("Resources: refused '{0}': a name must be a relative path inside the folder.",
                                name);
        return std::nullopt;
    }
    const std::string root = CurrentRoot();
    if (root.empty()) {
        Debug::LogWarningFormat("Resources: cannot load '{0}': no resources root or content path is set.",
                                name);
        return std::nullopt;
    }
    ResourcesState& state = State();
    if (const auto cached = state.cache.find(name); cached != state.cache.end()) {
        return cached->second;
    }
    // The extension is appended, not replaced: "v1.2" tries "v1.2.json", "v1.2.txt", then "v1.2".
    // The last, empty entry is also what lets a caller spell out the extension.
    for (const std::string_view extension : {".json", ".txt", ""}) {
        const fs::path file = fs::path(root) / (std::string(name) + std::string(extension));
        if (!IsFile(file)) {
            continue;
        }
        std::optional<std::string> text = ReadFile(file);
        // A file that exists but cannot be read ends the search; the next extension is not tried
        // in its place.
        if (!text) {
            Debug::LogErrorFormat("Resources: could not read '{0}'.", file.string());
            return std::nullopt;
        }
        TextAsset asset{file.stem().string(), std::move(*text)};
        // Only successful loads are kept, so a name that was missing is looked up on disk again
        // next time.
        state.cache.emplace(std::string(name), asset);
        return asset;
    }
    return std::nullopt;
}

std::vector<TextAsset> TextResources::LoadAll(std::string_view folder) {
    if (!IsInsideRoot(folder)) {
        Debug::LogWarningFormat(
            "Resources: refused '{0}': a folder must be a relative path inside the folder.", folder);
        return {};
    }
    const std::string root = CurrentRoot();
    if (root.empty()) {
        Debug::LogWarningFormat("Resources: cannot list '{0}': no resources root or content path is set.",
                                folder);
        return {};
    }
    const fs::path directory = folder.empty() ? fs::path(root) : fs::path(root) / fs::path(folder);

    std::vector<fs::path> files;
    std::error_code       error;
    // A folder that cannot be opened sets `error` and the loop body does not run; an error midway
    // ends the listing with the files gathered so far.
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string fileName = entry->path().filename().string();
        if (!fileName.starts_with('.') && IsFile(entry->path())) {
            files.push_back(entry->path());
        }
    }
    // The directory's own order depends on the file system; sorting keeps runs alike.
    std::sort(files.begin(), files.end(), [](const fs::path& left, const fs::path& right) {
        const std::string leftName = left.stem().string();
        const std::string rightName = right.stem().string();
        // "a.json" and "a.txt" share the stem "a", so the full file name breaks the tie and puts
        // "a.json" first. Both are returned, whereas Load("a") gives just the .json one.
        return leftName != rightName ? leftName < rightName
                                     : left.filename().string() < right.filename().string();
    });

    std::vector<TextAsset> assets;
    assets.reserve(files.size());
    for (const fs::path& file : files) {
        std::optional<std::string> text = ReadFile(file);
        if (!text) {
            Debug::LogErrorFormat("Resources: could not read '{0}'.", file.string());
            continue;
        }
        assets.push_back({file.stem().string(), std::move(*text)});
    }
    return assets;
}

void TextResources::ClearCache() {
    State().cache.clear();
}

}  // namespace Engine
