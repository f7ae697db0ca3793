#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const std::string& path) {
  // Close-on-exec: a browser started at exit must not inherit the lock and keep it.
  int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (file < 0) return;
  int result;
  do {
    result = ::flock(file, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd = file;
    return;
  }
  heldElsewhere = (errno == EWOULDBLOCK);
  ::close(file);
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd >= 0) ::close(fd);  // closing the last descriptor releases the lock
}

}  // namespace platform
