#include "foundation/utils/studio/PathResolver.h"

#include "platform/engine/Application.h"
#include "platform/engine/Errors.h"

#include <deque>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::Files {
namespace {

// True when `path` is `folder` itself or lies below it (both already resolved).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) {
            continue;  // the empty element a trailing separator leaves
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

constexpr int kMaxLinks = 40;  // as the system allows, so a loop of links ends

// Where `name` below the (already resolved) `folder` really leads, following each link along it,
// whether or not its target exists.
std::filesystem::path FollowLinks(const std::filesystem::path& folder, const std::filesystem::path& name,
                                  std::string_view fileName) {
    std::filesystem::path             current = folder;
    std::deque<std::filesystem::path> parts(name.begin(), name.end());
    int                               links = 0;
    while (!parts.empty()) {
        const std::filesystem::path part = parts.front();
        parts.pop_front();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            current = current.parent_path();
            continue;
        }
        const std::filesystem::path next = current / part;
        std::error_code             error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(next, error))) {
            current = next;
            continue;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(next, error);
        if (error || ++links > kMaxLinks) {
            throw Engine::IOException(
                fmt::format("The links along the file name '{0}' could not be followed.", fileName));
        }
        if (target.is_absolute()) {
            current = target.root_path();
        }
        const std::filesystem::path rest = target.relative_path();
        parts.insert(parts.begin(), rest.begin(), rest.end());
    }
    return current;
}

}  // namespace

std::string PathResolver::GetFullPath(std::string_view fileName) {
    const std::string folderText = Engine::Application::persistentDataPath();
    if (folderText.empty()) {
        throw Engine::InvalidOperationException(
            "The persistent data folder is not set; set it before using the file helpers.");
    }
    if (fileName.empty()) {
        throw Engine::ArgumentException("The file name is empty; name a file inside the data folder.");
    }
    const std::filesystem::path name{std::string(fileName)};
    if (name.has_root_path()) {
        throw Engine::ArgumentException(fmt::format(
            "The file name '{0}' is an absolute path; name a file inside the data folder.", fileName));
    }
    for (const auto& part : name) {
        if (part == "..") {
            throw Engine::ArgumentException(
                fmt::format("The file name '{0}' leads outside the data folder.", fileName));
        }
    }
    const std::filesystem::path folder{folderText};
    const std::filesystem::path full = folder / name;

    // A link inside the folder may still point elsewhere, even one whose target does not exist
    // yet (a write would create it there): follow every link along the name.
    std::error_code             error;
    const std::filesystem::path realFolder = std::filesystem::canonical(folder, error);
    if (error) {
        throw Engine::IOException(
            fmt::format("The data folder '{0}' could not be resolved: {1}", folderText, error.message()));
    }
    if (!IsInside(FollowLinks(realFolder, name, fileName), realFolder)) {
        throw Engine::ArgumentException(
            fmt::format("The file name '{0}' leads outside the data folder through a link.", fileName));
    }
    return full.string();
}

}  // namespace QuorVella::Scripts::Core::Files
