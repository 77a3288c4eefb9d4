/*
 * Creates, reads and replaces files that only their owner may open, through POSIX calls that set
 * the mode at creation and can refuse a symbolic link as the last part of the path. Write prepares
 * a synced temporary and renames it over the target; Write, Rename and Remove then sync the
 * folder, since that is where a file's name is kept. Failures surface as IOException, except that
 * an absent file reads as none and counts as removed.
 */
#include "platform/engine/PrivateFile.h"

#include "platform/engine/Errors.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;

// Takes the error as a number, since a cleanup call made before the throw, such as Write's unlink,
// can change errno.
[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view action, int error) {
    throw IOException(fmt::format("'{}': could not {}: {}", file.string(), action, std::strerror(error)));
}

[[noreturn]] void FailLink(const std::filesystem::path& file) {
    throw IOException(fmt::format("'{}' is a symbolic link; the data folder's files must be plain files "
                                  "(remove the link to go on)",
                                  file.string()));
}

// Closes a descriptor when the call that opened it ends.
class Descriptor {
public:
    // Takes ownership of the descriptor. A negative one is accepted, so a failed open can be
    // wrapped first and tested through Get.
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return _fd; }
    // Closes now, reporting the failure a delayed write error shows as.
    int Close() {
        const int result = ::close(_fd);
        // Forgotten even when close fails: the number may already belong to another file, which
        // the destructor would then close.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

void SyncFolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as "prefs.db" has no parent path; its folder is the working directory.
    if (folder.empty()) {
        folder = ".";
    }
    const Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0) {
        Fail(folder, "open the folder to sync it", errno);
    }
    if (::fsync(handle.Get()) != 0) {
        Fail(folder, "sync the folder", errno);
    }
}

}  // namespace

void PrivateFile::CreateFolder(const std::filesystem::path& path) {
    // "data/" names the folder "data": its parent is what may need making first.
    std::filesystem::path folder = path.lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return;
    }
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        // Only the last folder gets the owner-only mode: for "a/b/c", a and b are made here with
        // default permissions and c by the mkdir below.
        std::filesystem::create_directories(parent, error);
        if (error) {
            throw IOException(
                fmt::format("'{}': could not create the folder: {}", parent.string(), error.message()));
        }
    }
    // EEXIST is let through because another process may have made the folder since the check
    // above; the test that follows tells a folder from a file of that name.
    if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
        Fail(folder, "create the folder", errno);
    }
    if (!std::filesystem::is_directory(folder, error)) {
        throw IOException(fmt::format("'{}' is not a folder", folder.string()));
    }
}

void PrivateFile::RefuseLink(const std::filesystem::path& file) {
    struct stat status {};
    // lstat reports on the link itself where stat would follow it. A file that does not exist yet
    // passes.
    if (::lstat(file.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        FailLink(file);
    }
}

void PrivateFile::MakeOwnerOnly(const std::filesystem::path& file) {
    // The mode given to open counts only for a file it creates; an existing one, say at 0644, is
    // brought to 0600 by the fchmod below. O_NOFOLLOW makes open fail with ELOOP on a link.
    const Descriptor handle(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile));
    if (handle.Get() < 0) {
        if (errno == ELOOP) {
            FailLink(file);
        }
        Fail(file, "open", errno);
    }
    struct stat status {};
    if (::fstat(handle.Get(), &status) != 0) {
        Fail(file, "read its status", errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw IOException(fmt::format("'{}' is not a plain file", file.string()));
    }
    // The descriptor's own file: a chmod by name could be sent through a link swapped in meanwhile.
    if ((status.st_mode & 07777) != kOwnerOnlyFile && ::fchmod(handle.Get(), kOwnerOnlyFile) != 0) {
        Fail(file, "restrict it to its owner", errno);
    }
}

std::optional<std::string> PrivateFile::Read(const std::filesystem::path& file) {
    const Descriptor handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (handle.Get() < 0) {
        // Absent gives none, while an existing empty file gives an empty string.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        if (errno == ELOOP) {
            FailLink(file);
        }
        Fail(file, "open", errno);
    }
    struct stat status {};
    if (::fstat(handle.Get(), &status) != 0) {
        Fail(file, "read its status", errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw IOException(fmt::format("'{}' is not a plain file", file.string()));
    }
    std::string content;
    char        buffer[4096];
    for (;;) {
        // A read may return less than the buffer holds, and only 0 means the end: 5000 bytes can
        // arrive as 4096, then 904, then 0.
        const ssize_t count = ::read(handle.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(file, "read", errno);
        }
        if (count == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

void PrivateFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    RefuseLink(file);
    const std::filesystem::path temporary = file.string() + ".tmp";
    // A temporary left by a crash is stale; unlink removes a link itself, never what it points at.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        Fail(temporary, "remove the stale copy", errno);
    }
    {
        // O_EXCL makes the open fail if something has taken the name since the unlink, so the
        // bytes go only into a file created here.
        Descriptor handle(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile));
        if (handle.Get() < 0) {
            Fail(temporary, "create", errno);
        }
        std::size_t written = 0;
        while (written < bytes.size()) {
            // write may accept only part: if 4096 of 10000 bytes go through, the next call starts
            // at 4096 with 5904 left.
            const ssize_t count = ::write(handle.Get(), bytes.data() + written, bytes.size() - written);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                const int error = errno;
                ::unlink(temporary.c_str());
                Fail(temporary, "write", error);
            }
            written += static_cast<std::size_t>(count);
        }
        // Synced before the rename, so after a power cut the final name does not stand for content
        // that never reached the disk. If fsync fails, Close is skipped and the destructor closes
        // the descriptor.
        if (::fsync(handle.Get()) != 0 || handle.Close() != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            Fail(temporary, "write", error);
        }
    }
    // rename replaces whatever is at `file`, a link included, without following it.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail(file, "replace", error);
    }
    // The new content is already in place here, so an exception from this call does not mean that
    // the old file is still there.
    SyncFolderOf(file);
}

void PrivateFile::Sync(const std::filesystem::path& file) {
    const Descriptor handle(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (handle.Get() < 0) {
        if (errno == ELOOP) {
            FailLink(file);
        }
        Fail(file, "open", errno);
    }
    if (::fsync(handle.Get()) != 0) {
        Fail(file, "sync", errno);
    }
}

void PrivateFile::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Fail(to, "replace", errno);
    }
    SyncFolderOf(to);
}

void PrivateFile::Remove(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) {
        // Nothing was removed, so the folder needs no sync.
        if (errno == ENOENT) {
            return;
        }
        Fail(file, "remove", errno);
    }
    SyncFolderOf(file);
}

}  // namespace Engine
