#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Files of the data folder that only the player's own account may read: preferences, credentials,
// the device id. None of these calls follows a symbolic link, so a link planted in the data folder
// can neither redirect a write to a file elsewhere nor have another file's permissions changed;
// a link where one of these files belongs is refused with an IOException naming it.
class PrivateFile {
public:
    // Creates `folder` (and any missing parents) when it is missing; the folder itself is made
    // readable by its owner only (0700). An existing folder is used as it is.
    static void CreateFolder(const std::filesystem::path& folder);

    // Throws IOException when `file` is a symbolic link; anything else (absent included) passes.
    static void RefuseLink(const std::filesystem::path& file);

    // Creates `file` empty when it is missing and makes it readable and writable by its owner only.
    static void MakeOwnerOnly(const std::filesystem::path& file);

    // The whole content of `file`; none when it does not exist. Throws IOException when it is a link,
    // not a regular file, or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file);

    // Replaces `file` with `bytes` as one step: the bytes go to an owner-only temporary file beside
    // it, which is synced and renamed over the old one, and the folder is synced, so a crash leaves
    // either the old content or the new, never a part. Throws IOException on any failure.
    static void Write(const std::filesystem::path& file, std::string_view bytes);

    // Syncs the content of `file` (not followed when it is a link) to the disk.
    static void Sync(const std::filesystem::path& file);

    // Renames `from` over `to` (whatever `to` is, a link included, is replaced, not followed) and
    // syncs the folder of `to`.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);

    // Removes `file` (a link itself, never its target), and syncs the folder. Absent is no error.
    static void Remove(const std::filesystem::path& file);
};

}  // namespace Engine
