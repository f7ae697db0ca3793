#pragma once
// One running copy of the program: an exclusive flock on a lock file, held for the life of the
// object. The lock goes with the process, so a crashed copy never leaves a stale lock behind.

#include <string>

namespace platform {

class SingleInstanceLock {
 public:
  // Opens (creating, mode 0600) the lock file and tries to take the lock without waiting.
  explicit SingleInstanceLock(const std::string& path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when another process (or another lock object) holds the lock. A lock file that cannot be
  // opened or locked for any other reason does not stop the program.
  bool isHeldElsewhere() const { return heldElsewhere; }
  // True while this object holds the lock.
  bool isHeld() const { return fd >= 0; }

 private:
  int fd = -1;
  bool heldElsewhere = false;
};

}  // namespace platform
