#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace platform {

namespace {

// The mode a plain fopen would give a new file: 0666 less the process's umask.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : targetPath(path) {
  std::vector<char> pattern(path.begin(), path.end());
  const char suffix[] = ".tmp-XXXXXX";
  pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return;
  temporaryPath = pattern.data();
  ::fchmod(fd, newFileMode());
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::write(const void* bytes, std::size_t count) {
  if (!good()) return false;
  const char* next = static_cast<const char*>(bytes);
  while (count > 0) {
    ssize_t written = ::write(fd, next, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      bFailed = true;
      return false;
    }
    next += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool AtomicFile::commit() {
  if (!good()) {
    discard();
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  fd = -1;
  if (ok && ::rename(temporaryPath.c_str(), targetPath.c_str()) == 0) {
    temporaryPath.clear();
    return true;
  }
  discard();
  return false;
}

void AtomicFile::discard() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
  temporaryPath.clear();
}

}  // namespace platform
