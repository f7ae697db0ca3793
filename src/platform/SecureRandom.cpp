/*
 * Builds a 32-bit number from four bytes of kernel randomness. The sources are tried in order,
 * getrandom, then /dev/urandom, then the clock, each only after the one before has failed.
 */
#include "platform/SecureRandom.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>

namespace platform {

namespace {

bool readUrandom(std::uint8_t* bytes, std::size_t count) {
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < count) {
    // A short read continues at done and an interrupted one is repeated; end of file or another
    // error ends the loop, and the count then shows the failure.
    ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == count;
}

}  // namespace

std::uint32_t secureRandom32() {
  std::uint8_t bytes[4];
  std::size_t done = 0;
  while (done < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + done, sizeof bytes - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The fallback refills all four bytes, including those getrandom had delivered.
  if (done < sizeof bytes && !readUrandom(bytes, sizeof bytes)) {
    // No random source at all: the clock is a poor but never-failing last resort.
    auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    ticks ^= ticks >> 29;
    ticks *= 0xbf58476d1ce4e5b9ull;
    ticks ^= ticks >> 32;
    return static_cast<std::uint32_t>(ticks);
  }
  // The first byte is the lowest: 01 02 03 04 gives 0x04030201 on any byte order.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace platform
