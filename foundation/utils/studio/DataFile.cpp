/*
 * Reads and replaces whole files through POSIX descriptors guarded by flock. Open takes the lock
 * without waiting, shared for reading and exclusive for writing, and closing the descriptor
 * releases it. DataFile's read and write hold the lock for one call, whereas LockedFile keeps it
 * for its lifetime, so a ReadAll followed by a Replace forms one step for others using these
 * helpers.
 */
#include "foundation/utils/studio/DataFile.h"

#include "platform/engine/Errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

namespace QuorVella::Scripts::Core::Files {
namespace {

[[noreturn]] void Fail(std::string_view what, const std::string& path, int error) {
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a symbolic link.
    if (error == ELOOP) {
        throw Engine::IOException(fmt::format(
            "Could not {0} '{1}': it is a link, which the file helpers do not follow.", what, path));
    }
    if (error == EWOULDBLOCK) {
        throw Engine::IOException(
            fmt::format("Could not {0} '{1}': the file is in use by another helper.", what, path));
    }
    throw Engine::IOException(fmt::format("Could not {0} '{1}': {2}", what, path, std::strerror(error)));
}

int Open(std::string_view what, const std::string& path, int flags, int lock) {
    // O_CLOEXEC keeps the descriptor, and the lock tied to it, from passing to a program started
    // by exec. The mode matters only when O_CREAT makes the file.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) {
        Fail(what, path, errno);
    }
    // The lock belongs to this one open, so a second open of the same path conflicts even within
    // the same process.
    if (::flock(descriptor, lock | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        Fail(what, path, error);
    }
    return descriptor;
}

// Closes the descriptor on every way out of a scope.
class Closer {
public:
    explicit Closer(int descriptor) : _descriptor(descriptor) {}
    ~Closer() { ::close(_descriptor); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int _descriptor;
};

std::string ReadFrom(int descriptor, const std::string& path) {
    // A LockedFile reuses its descriptor, and an earlier read or write leaves the offset at the
    // end.
    if (::lseek(descriptor, 0, SEEK_SET) < 0) {
        Fail("read", path, errno);
    }
    std::string text;
    char        buffer[8192];
    while (true) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail("read", path, errno);
        }
        if (got == 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

void ReplaceIn(int descriptor, const std::string& path, std::string_view content) {
    // Truncating does not move the offset: after a 10-byte read, writing without the seek would
    // start at 10 and leave ten zero bytes in front.
    if (::ftruncate(descriptor, 0) != 0 || ::lseek(descriptor, 0, SEEK_SET) < 0) {
        Fail("write", path, errno);
    }
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(descriptor, content.data() + done, content.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A write that makes no progress sets no errno, so it is reported as EIO rather than
        // retried forever.
        if (put <= 0) {
            Fail("write", path, put < 0 ? errno : EIO);
        }
        // A write may be partial: if 4096 of 10000 bytes go out, the next call sends the remaining
        // 5904.
        done += static_cast<size_t>(put);
    }
}

}  // namespace

bool DataFile::Exists(const std::string& path) {
    std::error_code error;
    // Looks at the link itself, so a symbolic link counts as absent, in line with Open refusing
    // it. A failed lookup also gives false instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

std::string DataFile::ReadAllText(const std::string& path) {
    const int    descriptor = Open("read", path, O_RDONLY, LOCK_SH);
    const Closer closer(descriptor);
    return ReadFrom(descriptor, path);
}

void DataFile::WriteAllText(const std::string& path, std::string_view content) {
    // Not opened with O_TRUNC: the file is cut only once the lock shows nobody holds it.
    const int    descriptor = Open("write", path, O_WRONLY | O_CREAT, LOCK_EX);
    const Closer closer(descriptor);
    ReplaceIn(descriptor, path, content);
}

LockedFile::LockedFile(const std::string& path)
    : _path(path), _descriptor(Open("open", path, O_RDWR | O_CREAT, LOCK_EX)) {}

LockedFile::~LockedFile() {
    ::close(_descriptor);
}

std::string LockedFile::ReadAll() {
    return ReadFrom(_descriptor, _path);
}

void LockedFile::Replace(std::string_view content) {
    ReplaceIn(_descriptor, _path, content);
}

}  // namespace QuorVella::Scripts::Core::Files
