/*
 * Writes a crash dump when a fatal signal arrives, then lets the signal end the process. install
 * does the work that is unfit for a handler beforehand: it copies the paths into static buffers,
 * warms up the unwinder and sets up a separate stack. The handler then calls writeCrashFiles,
 * which writes the dump with plain system calls and, if the log was marked open, copies the log
 * beside it.
 */
#include "platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t PATH_CAPACITY = 4096;
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The handler gets its own stack because a fault caused by stack overflow leaves no room on the
// normal one.
constexpr std::size_t ALTERNATE_STACK_SIZE = 64 * 1024;

// Fixed buffers, filled at installation: the handler must not allocate.
char dumpPath[PATH_CAPACITY];
char logPath[PATH_CAPACITY];
char crashLogPath[PATH_CAPACITY];
char programPath[PATH_CAPACITY];
std::atomic<bool> logOpen{false};

void copyPath(char (&to)[PATH_CAPACITY], const std::string& from) {
  // Longer paths are cut to 4095 bytes, leaving room for the terminator.
  std::size_t n = from.size() < PATH_CAPACITY - 1 ? from.size() : PATH_CAPACITY - 1;
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

// Writers that only use write(2).
void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // An interrupted write is retried, and a short one continues from where it stopped; any other
    // failure drops the rest silently, as the handler has nowhere to report it.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeNumber(int fd, std::uint64_t value, unsigned base) {
  char digits[24];
  int n = 0;
  // Digits come out lowest first and are reversed below. The loop runs at least once so that 0
  // prints as "0"; 255 in base 16 becomes "0xff". The largest 64-bit value has 20 decimal digits,
  // so 24 places are enough.
  do {
    digits[n++] = "0123456789abcdef"[value % base];
    value /= base;
  } while (value != 0 && n < 24);
  char text[26];
  int k = 0;
  if (base == 16) {
    text[k++] = '0';
    text[k++] = 'x';
  }
  while (n > 0) text[k++] = digits[--n];
  writeAll(fd, text, static_cast<std::size_t>(k));
}

// Appends the whole of one file to fd.
void appendFile(int fd, const char* path) {
  int source = ::open(path, O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened adds nothing, and the dump carries on.
  if (source < 0) return;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(source, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    writeAll(fd, buffer, static_cast<std::size_t>(n));
  }
  ::close(source);
}

void copyLogToCrashLog() {
  // Each crash replaces the previous crash log, and only the owner can read it.
  int target = ::open(crashLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (target < 0) return;
  appendFile(target, logPath);
  ::close(target);
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
  // The handler's own calls may change errno.
  int savedErrno = errno;
  CrashHandler::writeCrashFiles(signal, info ? info->si_code : 0, info ? info->si_addr : nullptr);
  errno = savedErrno;
  // SA_RESETHAND restored the default action: raising again ends the process by this signal once
  // the handler returns (a fault re-executed after return would do the same).
  ::raise(signal);
}

}  // namespace

void CrashHandler::setFiles(const Files& files) {
  copyPath(dumpPath, files.dumpPath);
  copyPath(logPath, files.logPath);
  copyPath(crashLogPath, files.crashLogPath);
  char self[PATH_CAPACITY] = {};
  // readlink does not terminate its result, so the returned length marks the end. The program path
  // is looked up now because building strings may allocate.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  copyPath(programPath, n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string("<unknown>"));
}

void CrashHandler::install(const Files& files) {
  setFiles(files);

  // backtrace() loads its unwinder on first use; do that now rather than inside the handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);

  static bool stackInstalled = false;
  // Later calls keep the first stack. sigaltstack covers only the calling thread; if it fails, the
  // handlers still run, on the normal stack.
  if (!stackInstalled) {
    // Kept for the life of the process: the handlers may run at any moment until it ends.
    static char* alternateStack = static_cast<char*>(std::malloc(ALTERNATE_STACK_SIZE));
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = ALTERNATE_STACK_SIZE;
    if (alternateStack && ::sigaltstack(&stack, nullptr) == 0) stackInstalled = true;
  }

  struct sigaction action {};
  action.sa_sigaction = &onFatalSignal;
  sigemptyset(&action.sa_mask);
  // SA_SIGINFO supplies the fault address and SA_ONSTACK selects the separate stack. With
  // SA_RESETHAND, a second fault of the same signal inside the handler ends the process instead of
  // recursing.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  for (int signal : FATAL_SIGNALS) ::sigaction(signal, &action, nullptr);
}

void CrashHandler::setLogOpen(bool open) { logOpen.store(open); }

bool CrashHandler::writeCrashFiles(int signal, int code, const void* faultAddress) {
  // The buffers start zeroed, so an empty path means that no dump file was set.
  if (dumpPath[0] == '\0') return false;
  int fd = ::open(dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  writeText(fd, "Crash dump\nProgram: ");
  writeText(fd, programPath);
  writeText(fd, "\nSignal: ");
  writeNumber(fd, static_cast<std::uint64_t>(signal), 10);
  writeText(fd, " (");
  writeText(fd, signalName(signal));
  writeText(fd, ")\nCode: ");
  // Codes can be negative and are printed as their unsigned 32-bit form: -6 appears as 4294967290.
  writeNumber(fd, static_cast<std::uint32_t>(code), 10);
  writeText(fd, "\nFault address: ");
  writeNumber(fd, reinterpret_cast<std::uintptr_t>(faultAddress), 16);
  writeText(fd, "\nProcess: ");
  writeNumber(fd, static_cast<std::uint64_t>(::getpid()), 10);
  writeText(fd, "\nThread: ");
  writeNumber(fd, static_cast<std::uint64_t>(::syscall(SYS_gettid)), 10);
  writeText(fd, "\n\nBacktrace:\n");
  void* frames[64];
  // The plain facts are already written by now, so they survive if unwinding a damaged stack
  // faults.
  int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  // The map allows the raw addresses above to be matched to the modules loaded at the time.
  writeText(fd, "\nMemory map:\n");
  appendFile(fd, "/proc/self/maps");
  bool written = ::close(fd) == 0;
  if (written && logOpen.load()) copyLogToCrashLog();
  // The result speaks for the dump alone; a failed log copy does not change it.
  return written;
}

}  // namespace platform
