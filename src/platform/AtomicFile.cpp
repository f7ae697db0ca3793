#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/SecureRandom.h"

namespace platform {

namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::size_t kSuffixLetters = 6;

// The file a path finally names: a symbolic link is followed (also to a target that does not
// exist yet), so a save replaces the linked file and leaves the link in place.
std::string resolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0) return path;
    target.resize(static_cast<std::size_t>(length));
    if (target[0] != '/') {
      const std::size_t slash = path.find_last_of('/');
      if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  return path;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters and digits from the system's random source.
std::string randomSuffix() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static_assert(sizeof letters - 1 == 62);
  std::string suffix;
  for (std::uint32_t bits = secureRandom32(), k = 0; k < kSuffixLetters; ++k, bits /= 62)
    suffix.push_back(letters[bits % 62]);
  return suffix;
}

int syncFolderOf(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return -1;
  int result = ::fsync(folderFd);
  // A file system that has nothing to flush for a folder says so; that is no failure.
  if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
  ::close(folderFd);
  return result;
}

}  // namespace

const AtomicFile::SyncCalls& AtomicFile::systemCalls() {
  static const SyncCalls calls{[](int fd) { return ::fsync(fd); },
                               [](const char* from, const char* to) { return ::rename(from, to); }, syncFolderOf};
  return calls;
}

void AtomicFile::removeStaleTemporaries(const std::string& targetPath) {
  const std::string folder = folderOf(targetPath);
  const std::string prefix = nameOf(targetPath) + std::string(kTemporaryMarker);
  DIR* directory = ::opendir(folder.c_str());
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + kSuffixLetters || !name.starts_with(prefix)) continue;
    const std::string path = folder + "/" + std::string(name);
    // A temporary file still being written is locked by its writer; only an abandoned one (its
    // writer killed mid-save) can be locked here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(directory);
}

AtomicFile::AtomicFile(const std::string& path, const SyncCalls& calls) : calls(calls), targetPath(resolveLinks(path)) {
  removeStaleTemporaries(targetPath);
  struct stat existing;
  const bool bReplacing = ::stat(targetPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::string candidate = targetPath + std::string(kTemporaryMarker) + randomSuffix();
    // A new file gets 0666 less the umask from the kernel itself; the process's umask is never
    // changed, not even for a moment (other threads create files too).
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporaryPath = candidate;
    } else if (errno != EEXIST) {
      return;
    }
  }
  if (fd < 0) return;
  ::flock(fd, LOCK_EX);
  // A replaced file keeps its permissions (a user who made the configuration private keeps it so).
  if (bReplacing) ::fchmod(fd, existing.st_mode & 07777);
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
  bool ok = calls.syncFile(fd) == 0;
  // Renamed while still open and locked, so no cleaner takes it for an abandoned one meanwhile.
  if (ok && calls.rename(temporaryPath.c_str(), targetPath.c_str()) == 0) {
    temporaryPath.clear();
    // The bytes are on the disk already (fsync); closing can no longer lose them.
    ::close(fd);
    fd = -1;
    // Until the folder is flushed, a power cut may bring back the entry that named the old file.
    return calls.syncFolder(folderOf(targetPath)) == 0;
  }
  discard();
  return false;
}

void AtomicFile::discard() {
  if (!temporaryPath.empty()) ::unlink(temporaryPath.c_str());
  temporaryPath.clear();
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace platform
