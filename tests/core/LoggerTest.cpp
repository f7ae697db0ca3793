/*
 * Log files are written under a fake clock and compared line by line: the header first, then the
 * time prefixes, the formatting and the copy made for a crash. Most tests go through LogCapture,
 * which holds a logger, its clock and the lines read back. The header tests build a Logger
 * directly, because its constructor already writes the header and needs the clock and the command
 * line set beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CrashFiles.h"
#include "platform/System.h"
#include "support/LogCapture.h"

namespace {

// The command line is process-wide state, so the destructor puts a plain one back for the tests
// that follow.
struct CommandLineScope {
  explicit CommandLineScope(std::vector<const char*> argv) { setCommandLineArguments(int(argv.size()), argv.data()); }
  ~CommandLineScope() {
    const char* none[] = {"unit_tests"};
    setCommandLineArguments(1, none);
  }
};

TEST(Logger, HeaderLinesAfterByteOrderMark) {
  CommandLineScope arguments({"vellaron", "-safe", "x"});
  FakeClock clock;
  clock.setUtcSeconds(1419444309);  // 2014-12-24 18.05.09
  const UString path = getUserDataFolder() + u"header.log";
  Logger logger(path, clock);

  const std::string bytes = readFileBytes(path);
  // The raw bytes are checked here because the line comparison below expects no byte order mark in
  // its first line.
  EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF\tApplication: QX7Pellavin v3.85.d 32bit \r\n"));
  const std::vector<std::string> expected = {
      "\tApplication: QX7Pellavin v3.85.d 32bit ",
      "\tExecuting " + platform::computerName() + "->" + platform::userName() + "->" + platform::executablePath(),
      "\tCurrent directory: " + platform::currentDirectory(),
      "\tCommand-line parameter: [-safe]",
      "\tCommand-line parameter: [x]",
      "\tLog file: " + toUtf8(path),
      "\tLog date: 2014-12-24 18.05.09 UTC",
  };
  EXPECT_EQ(expected, readLogLines(path));
}

TEST(Logger, DefaultLogLivesInTheDataFolder) {
  Logger logger;
  EXPECT_EQ(getUserDataFolder() + u"QX7Pellavin.log", logger.getPath());
  EXPECT_TRUE(logger.isOpen());
  EXPECT_TRUE(fileExists(logger.getPath()));
}

// Each step advances the fake clock, then logs; the line must carry the given prefix.
TEST(Logger, LinePrefixesCountWholeMillisecondsSinceThePreviousLine) {
  struct Step {
    std::int64_t advanceNs;
    const char* expected;
  };
  // The delta is taken between whole millisecond counts, not from the exact time elapsed. After
  // "second" at 50 ms, 0.9 ms more still counts as 50 and gives no prefix. Another 0.2 ms makes
  // 51.1, which counts as 51, so "+1" appears although only 0.2 ms passed since the previous line.
  const Step steps[] = {
      {0, "+25\tfirst"},  // the header's last line was written 25 ms before (set below)
      {25000000, "+25\tsecond"},
      {0, "\tsame millisecond"},
      {900000, "\tunder a millisecond"},
      {200000, "+1\tnext millisecond"},
      {3600000000000, "+3600000\tan hour later"},
  };
  LogCapture capture;
  capture.clock.advanceMilliseconds(25);
  for (const Step& step : steps) {
    capture.clock.advanceNanoseconds(step.advanceNs);
    const std::string text = lineText(step.expected);
    capture.logger->log(u"%hs", text);
    EXPECT_EQ(step.expected, capture.lines().back());
  }
}

TEST(Logger, DeltaDoesNotWrapAtThirtyTwoBits) {
  LogCapture capture;
  // A 32-bit millisecond counter wraps here; the delta across that point stays small.
  capture.clock.setReferenceMilliseconds(0xFFFFFFF0ull);
  capture.logger->log(u"before");
  capture.clock.advanceMilliseconds(32);
  capture.logger->log(u"after");
  EXPECT_EQ("+32\tafter", capture.lines().back());
}

// The macro puts the enclosing function's name in front of the text, so renaming this function or
// moving it out of the namespace changes the expected line.
void startService() { XAF_LOG(u"Starting..."); }

TEST(Logger, FormatsArgumentsAndLogsServiceLinesThroughCoreServices) {
  LogCapture capture;
  capture.logger->log(u"%d frames, %s, %hs", 12, u"zwölf", "narrow");
  startService();
  EXPECT_EQ((std::vector<std::string>{"12 frames, zwölf, narrow", "{anonymous}::startService(): Starting..."}),
            capture.texts());
}

TEST(Logger, CrashLogIsAByteCopyAndTheLogStaysClosed) {
  LogCapture capture;
  capture.logger->log(u"last words");
  capture.logger->closeAndCopyToCrashLog();
  EXPECT_FALSE(capture.logger->isOpen());
  const std::string log = readFileBytes(capture.logger->getPath());
  EXPECT_EQ(log, readFileBytes(getCrashLogPath()));
  EXPECT_EQ("last words", capture.texts().back());

  // Both ways of logging must be harmless after the close: neither may reopen the log or alter the
  // crash copy.
  capture.logger->log(u"after closing");
  XAF_LOG(u"after closing");
  EXPECT_EQ(log, readFileBytes(capture.logger->getPath()));
  EXPECT_EQ(log, readFileBytes(getCrashLogPath()));
}

TEST(Logger, RunsOnWithoutAFileWhenTheLogCannotBeCreated) {
  // A folder in the log's place cannot be opened as a file.
  const UString path = getUserDataFolder() + u"blocked.log";
  std::filesystem::create_directory(toUtf8(path));
  // An earlier test may have left a crash log, which would spoil the check for its absence at the
  // end.
  platform::removeFile(toUtf8(getCrashLogPath()));
  FakeClock clock;
  Logger logger(path, clock);
  EXPECT_FALSE(logger.isOpen());
  logger.log(u"nothing");
  logger.closeAndCopyToCrashLog();
  EXPECT_FALSE(fileExists(getCrashLogPath()));
}

}  // namespace
