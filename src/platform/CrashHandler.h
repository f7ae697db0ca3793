#pragma once
// What the program leaves behind when it crashes: signal handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) write a crash dump and, while the engine's log is open, a copy
// of the log. The next start finds these files and offers the crash report.
//
// The crash dump is a text report in place of a Windows minidump: the signal, its code and fault
// address, the process and thread ids, the program path, a backtrace of the crashing thread and the
// process's memory map (so the backtrace's addresses can be resolved). Everything the handler
// needs is prepared at installation; the handler itself makes only async-signal-safe calls.

#include <string>

namespace platform {

class CrashHandler {
 public:
  // The three files: the dump, the log, and the crash copy of the log.
  struct Files {
    std::string dumpPath;
    std::string logPath;
    std::string crashLogPath;
  };

  // Sets the files and installs the handlers (on an alternate stack, so a stack overflow is caught
  // too). Installing again replaces the files.
  static void install(const Files& files);
  // Sets the files only.
  static void setFiles(const Files& files);
  // Whether a crash also copies the log: true while the engine's logger exists.
  static void setLogOpen(bool open);

  // The handler's work for one signal, without ending the process: writes the dump and, when it
  // was written and the log is open, copies the log. Returns whether the dump was written.
  static bool writeCrashFiles(int signal, int code, const void* faultAddress);
};

}  // namespace platform
