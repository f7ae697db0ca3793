/*
 * Wraps POSIX calls for process and user details, the environment, files and folders, and time.
 * The functions keep no state between calls. Failed lookups come back as empty strings or a
 * default, and failed file operations as false, with no reason given.
 */
#include "platform/System.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace platform {

std::string executablePath() {
  std::vector<char> buffer(4096);
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  // readlink adds no terminating zero, so the length must come from n.
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string currentDirectory() {
  std::vector<char> buffer(4096);
  if (!::getcwd(buffer.data(), buffer.size())) return {};
  return buffer.data();
}

std::string computerName() {
  char buffer[256] = {};
  // The last byte is held back and stays zero, because a name cut to fit may arrive unterminated.
  if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
  return buffer;
}

std::string userName() {
  struct passwd entry;
  struct passwd* found = nullptr;
  std::vector<char> buffer(4096);
  // A user without a passwd entry gives result 0 but a null found, hence both tests. The name
  // points into buffer and is copied by the return.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return found->pw_name;
  const char* env = std::getenv("USER");
  return env ? env : "";
}

std::string systemLanguageCode() {
  // The first variable that is not empty decides, even if it says "C".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale = value;
    // "de_DE.UTF-8" becomes "de" and "C.UTF-8" becomes "C", which then counts as English. Without
    // a separator the whole value is kept.
    std::size_t end = locale.find_first_of("_.@");
    std::string language = locale.substr(0, end);
    if (language == "C" || language == "POSIX" || language.empty()) return "en";
    return language;
  }
  return "en";
}

std::string userDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored and HOME is used instead.
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share";
  return {};
}

bool createPrivateDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }

void createPrivateDirectories(const std::string& path) {
  // For "/a/b" this makes "/a", then "/a/b"; starting at 1 skips the root slash. Results are
  // ignored because existing levels fail too, so callers must check the final folder themselves.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    createPrivateDirectory(path.substr(0, slash));
    if (slash == std::string::npos) break;
  }
}

bool fileReadable(const std::string& path) {
  struct stat info;
  // Checked before opening, since opening a FIFO could block and a folder can be opened for
  // reading.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool pathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool folderWritable(const std::string& path) {
  struct stat info;
  // Creating a file needs write permission on the folder and search permission to reach entries in
  // it.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool copyFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // The mode applies only to a newly created file; an existing one is emptied and keeps its
  // permissions.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // write may accept fewer bytes than offered, so the rest is sent from done onwards.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Some file systems report a failed write only at close.
  if (::close(out) != 0) ok = false;
  return ok;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool renameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void sleepMilliseconds(std::uint32_t ms) {
  // 2500 ms becomes 2 s and 500000000 ns; the nanosecond part must stay below one second.
  struct timespec remaining = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted sleep stores the time left in remaining, so the next pass waits only for that.
  while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

std::int64_t wallClockSeconds() { return static_cast<std::int64_t>(::time(nullptr)); }

}  // namespace platform
