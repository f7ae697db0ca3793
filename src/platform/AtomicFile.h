#pragma once
// Replaces a file as a whole or not at all. The bytes go to a new temporary file beside the target
// ("<target>.tmp-" and six letters); commit() flushes it to the disk, renames it over the target
// and then flushes the folder, whose entry is what names the new file after a power cut. A crash,
// a full disk or a failed write at any point leaves the previous file as it was. A temporary file
// left by a writer that was killed is removed by the target's next save.
// The replaced file keeps its permissions (a new one gets 0666 less the umask), and a target that
// is a symbolic link is followed: the linked file is replaced and the link stays.

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

class AtomicFile {
 public:
  // The calls by which commit() makes a save durable, in the order it makes them; each returns 0
  // on success. The program uses the system's; a test puts its own in place to watch or fail them.
  struct SyncCalls {
    std::function<int(int fd)> syncFile;                          // fsync of the temporary file
    std::function<int(const char* from, const char* to)> rename;  // over the target
    std::function<int(const std::string& folder)> syncFolder;     // fsync of the target's folder
  };
  static const SyncCalls& systemCalls();

  // Removes the target's abandoned temporary files, then creates its own next to the target
  // (same folder, so the rename stays on one file system), locked while it is written.
  explicit AtomicFile(const std::string& path, const SyncCalls& calls = systemCalls());
  // Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // True while the temporary file is open and every write so far succeeded.
  bool good() const { return fd >= 0 && !bFailed; }
  // Appends the bytes; a failure is remembered and makes commit() fail.
  bool write(const void* bytes, std::size_t count);
  // Flushes and closes the temporary file, renames it over the target and flushes the folder. False
  // when anything failed on the way: before the rename the target is untouched; after it (the
  // folder could not be flushed) the target holds the new bytes, which a power cut may still undo.
  bool commit();

 private:
  // Deletes "<target>.tmp-XXXXXX" files that no writer holds locked.
  static void removeStaleTemporaries(const std::string& targetPath);
  void discard();

  const SyncCalls& calls;
  std::string targetPath;
  std::string temporaryPath;
  int fd = -1;
  bool bFailed = false;
};

}  // namespace platform
