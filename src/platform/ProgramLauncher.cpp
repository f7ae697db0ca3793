#include "platform/ProgramLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The argument vector as exec wants it, built before fork: the child may only make calls that are
// safe after fork in a threaded process, and allocation is not one of them.
std::vector<char*> makeArgv(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// In a forked child: stdin from /dev/null, then exec; only returns on failure.
void execChild(const char* path, char* const* argv) {
  int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0 && null != STDIN_FILENO) {
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ::execv(path, argv);
}

pid_t waitFor(pid_t child, int* status) {
  pid_t result;
  do {
    result = ::waitpid(child, status, 0);
  } while (result < 0 && errno == EINTR);
  return result;
}

}  // namespace

std::string ProgramLauncher::findProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : std::string();
  const char* pathVariable = std::getenv("PATH");
  std::string path = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    if (folder.empty()) folder = ".";
    std::string candidate = folder + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

int ProgramLauncher::run(const std::string& path, const std::vector<std::string>& arguments) {
  if (path.empty() || arguments.empty()) return -1;
  std::vector<char*> argv = makeArgv(arguments);
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    execChild(path.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (waitFor(child, &status) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool ProgramLauncher::startDetached(const std::string& path, const std::vector<std::string>& arguments) {
  if (path.empty() || arguments.empty()) return false;
  std::vector<char*> argv = makeArgv(arguments);
  // The pipe reports whether exec worked: its write end closes on a successful exec (close-on-exec)
  // and carries one byte when exec failed.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The middle process starts a new session and leaves at once, so the program is adopted by
    // init and is neither our child nor reached by signals sent to our process group.
    ::close(report[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      execChild(path.c_str(), argv.data());
      char failed = 1;
      [[maybe_unused]] ssize_t ignored = ::write(report[1], &failed, 1);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  bool middleOk = waitFor(child, &status) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &byte, 1);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  return middleOk && n == 0;
}

ProgramLauncher::Watch::Watch(int pipe) : pipe(pipe) {}

ProgramLauncher::Watch::Watch(Watch&& other) noexcept
    : pipe(std::exchange(other.pipe, -1)), result(other.result), received(other.received), got(other.got) {}

ProgramLauncher::Watch& ProgramLauncher::Watch::operator=(Watch&& other) noexcept {
  if (this != &other) {
    if (pipe >= 0) ::close(pipe);
    pipe = std::exchange(other.pipe, -1);
    result = other.result;
    received = other.received;
    got = other.got;
  }
  return *this;
}

ProgramLauncher::Watch::~Watch() {
  if (pipe >= 0) ::close(pipe);
}

int ProgramLauncher::Watch::answer(int waitMilliseconds) {
  if (pipe < 0) return result;
  pollfd readable{pipe, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&readable, 1, waitMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return STILL_RUNNING;
    const ssize_t n = ::read(pipe, received.data() + got, received.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the watcher went without a word
    got += static_cast<std::size_t>(n);
    if (received[0] == 'F') break;
    if (got == received.size()) {
      result = received[1];
      break;
    }
  }
  ::close(std::exchange(pipe, -1));
  return result;
}

ProgramLauncher::Watch ProgramLauncher::startWatched(const std::string& path,
                                                     const std::vector<std::string>& arguments) {
  if (path.empty() || arguments.empty()) return Watch();
  std::vector<char*> argv = makeArgv(arguments);
  // The pipe carries "F" when exec failed, or "S" and the exit status once the program has ended.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return Watch();
  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return Watch();
  }
  if (child == 0) {
    // As in startDetached, the middle process leaves at once; the watcher it leaves behind, adopted
    // by init, waits for the program and reports how it ended.
    ::close(report[0]);
    ::setsid();
    pid_t watcher = ::fork();
    if (watcher == 0) {
      pid_t program = ::fork();
      if (program == 0) {
        execChild(path.c_str(), argv.data());
        const char failed = 'F';
        [[maybe_unused]] ssize_t ignored = ::write(report[1], &failed, 1);
        ::_exit(127);
      }
      int status = 0;
      const bool ended = program > 0 && waitFor(program, &status) == program && WIFEXITED(status);
      const char answer[2] = {'S', static_cast<char>(ended ? WEXITSTATUS(status) : 255)};
      [[maybe_unused]] ssize_t ignored = ::write(report[1], answer, 2);
      ::_exit(0);
    }
    ::_exit(watcher < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  if (waitFor(child, &status) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::close(report[0]);
    return Watch();
  }
  return Watch(report[0]);
}

ProgramLauncher::Watch ProgramLauncher::openInBrowser(const std::string& url) {
  std::string opener = findProgram("xdg-open");
  if (opener.empty()) return Watch();
  return startWatched(opener, {"xdg-open", url});
}

}  // namespace platform
