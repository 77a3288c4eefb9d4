/*
 * Fills buffers with random bytes from the kernel and turns them into evenly spread bounded
 * integers. Below draws four bytes at a time through Fill, which loops over getrandom and hands
 * the unfilled rest to the device reader when the kernel lacks that call. Nothing is kept between
 * calls, and failures leave as exceptions, so a normal return from Fill means the whole span was
 * written.
 */
#include "foundation/utils/studio/SecureRandom.h"

#include "platform/engine/Errors.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace QuorVella::Scripts::Core::Utils {
namespace {

// Reads /dev/urandom, for kernels without getrandom.
void FillFromDevice(std::span<std::uint8_t> bytes) {
    const int descriptor = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw Engine::IOException("The system's secure random source could not be opened: " +
                                  std::string(std::strerror(errno)));
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A read of 0 bytes sets no errno, so it is reported as EIO; looping on it instead could
        // spin forever.
        if (got <= 0) {
            // Saved before close, which may overwrite errno.
            const int error = got < 0 ? errno : EIO;
            ::close(descriptor);
            throw Engine::IOException("The system's secure random source could not be read: " +
                                      std::string(std::strerror(error)));
        }
        done += static_cast<size_t>(got);
    }
    ::close(descriptor);
}

}  // namespace

void SecureRandom::Fill(std::span<std::uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == ENOSYS) {
                // Only the tail is passed on, since the first `done` bytes are already random.
                FillFromDevice(bytes.subspan(done));
                return;
            }
            throw Engine::IOException("The system's secure random source could not be read: " +
                                      std::string(std::strerror(errno)));
        }
        done += static_cast<size_t>(got);
    }
}

std::uint32_t SecureRandom::Below(std::uint32_t bound) {
    if (bound == 0) {
        throw Engine::ArgumentOutOfRangeException("The bound of a secure draw must be at least 1.");
    }
    // The largest multiple of `bound` that fits in 2^32; draws at or above it are thrown away.
    const std::uint64_t range = std::uint64_t{1} << 32;
    // For bound 10, 2^32 % 10 is 6, so the limit is 4294967290 and the top six draws are redrawn.
    // For a power of two the limit is 2^32 itself, which needs 64 bits, and nothing is rejected.
    const std::uint64_t limit = range - range % bound;
    while (true) {
        std::uint8_t bytes[4];
        Fill(bytes);
        std::uint32_t draw = 0;
        std::memcpy(&draw, bytes, sizeof draw);
        if (draw < limit) {
            return static_cast<std::uint32_t>(draw % bound);
        }
    }
}

}  // namespace QuorVella::Scripts::Core::Utils
