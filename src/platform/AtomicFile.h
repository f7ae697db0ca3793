#pragma once
// Replaces a file as a whole or not at all. The bytes go to a new temporary file beside the target
// ("<target>.tmp-" and six letters); commit() flushes it to the disk and renames it over the
// target, so a crash, a full disk or a failed write at any point leaves the previous file as it
// was. A temporary file left by a writer that was killed is removed by the target's next save.
// The replaced file keeps its permissions (a new one gets 0666 less the umask), and a target that
// is a symbolic link is followed: the linked file is replaced and the link stays.

#include <cstddef>
#include <string>

namespace platform {

class AtomicFile {
 public:
  // Removes the target's abandoned temporary files, then creates its own next to the target
  // (same folder, so the rename stays on one file system), locked while it is written.
  explicit AtomicFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // True while the temporary file is open and every write so far succeeded.
  bool good() const { return fd >= 0 && !bFailed; }
  // Appends the bytes; a failure is remembered and makes commit() fail.
  bool write(const void* bytes, std::size_t count);
  // Flushes and closes the temporary file and renames it over the target. False when anything
  // failed on the way; the target is then untouched.
  bool commit();

 private:
  // Deletes "<target>.tmp-XXXXXX" files that no writer holds locked.
  static void removeStaleTemporaries(const std::string& targetPath);
  void discard();

  std::string targetPath;
  std::string temporaryPath;
  int fd = -1;
  bool bFailed = false;
};

}  // namespace platform
