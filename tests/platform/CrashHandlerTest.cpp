/*
 * Checks the crash dump and the log copy written beside it, first through real fatal signals in
 * child processes, then by calling the writer directly. CrashFolder supplies the paths and a known
 * log, and both tests read the results back from disk. The file names and the log-open flag are
 * set through static calls, so they outlast a test.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/CrashHandler.h"

namespace {

using platform::CrashHandler;

// A file that cannot be opened gives an empty string, so a missing dump shows up as a failed
// search.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Old dumps and log copies are deleted on construction, so whatever a test finds afterwards was
// written by that test.
struct CrashFolder {
  std::string folder = toUtf8(getUserDataFolder());
  CrashHandler::Files files{folder + "crash.test.mdmp", folder + "test.log", folder + "crash.test.log"};
  CrashFolder() {
    std::remove(files.dumpPath.c_str());
    std::remove(files.crashLogPath.c_str());
    std::ofstream(files.logPath, std::ios::binary) << "\xEF\xBB\xBF\tfirst line\r\n+5\tsecond\r\n";
  }
};

[[noreturn]] void crashWith(int signal) {
  ::raise(signal);
  // Keeps the promise not to return if the signal is survived; the SIGSEGV round would then fail,
  // as the child would die of SIGABRT.
  std::abort();
}

TEST(CrashHandlerDeathTest, AFatalSignalLeavesTheDumpAndTheLogCopy) {
  CrashFolder crash;
  for (int signal : {SIGSEGV, SIGABRT}) {
    // The statement runs in a child process, so the installed handlers never reach the test
    // runner; the files are how the parent sees the result.
    EXPECT_EXIT(
        {
          CrashHandler::install(crash.files);
          CrashHandler::setLogOpen(true);
          crashWith(signal);
        },
        testing::KilledBySignal(signal), "");
    std::string dump = readFile(crash.files.dumpPath);
    EXPECT_NE(std::string::npos, dump.find(signal == SIGSEGV ? "(SIGSEGV)" : "(SIGABRT)")) << dump;
    EXPECT_NE(std::string::npos, dump.find("Backtrace:"));
    EXPECT_NE(std::string::npos, dump.find("Memory map:"));
    EXPECT_EQ(readFile(crash.files.logPath), readFile(crash.files.crashLogPath));
  }
}

TEST(CrashHandler, NoLogCopyWhileTheLogIsClosedOrWithoutADump) {
  CrashFolder crash;
  CrashHandler::setFiles(crash.files);
  CrashHandler::setLogOpen(false);
  EXPECT_TRUE(CrashHandler::writeCrashFiles(SIGBUS, 2, reinterpret_cast<const void*>(0x1234)));
  EXPECT_NE(std::string::npos, readFile(crash.files.dumpPath).find("Fault address: 0x1234"));
  EXPECT_FALSE(fileExists(fromUtf8(crash.files.crashLogPath)));

  // A dump that cannot be written: the log is not copied either.
  CrashHandler::setFiles({crash.folder + "missing/dump", crash.files.logPath, crash.files.crashLogPath});
  // With the log open, the failed dump is the one thing left that can hold the copy back.
  CrashHandler::setLogOpen(true);
  EXPECT_FALSE(CrashHandler::writeCrashFiles(SIGSEGV, 1, nullptr));
  EXPECT_FALSE(fileExists(fromUtf8(crash.files.crashLogPath)));
  CrashHandler::setLogOpen(false);
}

}  // namespace
