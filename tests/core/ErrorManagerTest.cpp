/*
 * Pins the wording of error reports and the way an error travels. XAF_ASSERT and XAF_FATAL build a
 * report, ErrorManager::error passes it to the installed handler, and under the tests' usual
 * handler that ends in a FatalError carrying the text. The FatalSequence tests install the
 * program's real handler instead, which ends the process, so they run it in a child process and
 * afterwards read the log, crash log and screenshot it left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/CrashFiles.h"
#include "core/ErrorManager.h"
#include "platform/System.h"
#include "support/LogCapture.h"

// Named, so the reported function names read the same under every compiler.
namespace errortest {

// Holds the line of the function right below, so the two lines must stay together; a line put
// between them makes the expected report wrong.
constexpr int kCheckLine = __LINE__ + 1;
void failingCheck(int playerID) { XAF_ASSERT(playerID < 4); }

// Tied to the next line in the same way as kCheckLine.
constexpr int kConditionLine = __LINE__ + 1;
void failingCondition(const UString& name) { XAF_FATAL(formatString(u"No such thing '%s'.", name)); }

}  // namespace errortest

namespace {

using namespace errortest;

// The report names the function without return type or parameters and the file without its folder,
// so it does not depend on where the sources are built.
const std::string kCheckReport =
    "Error: Assertion failed.\n Statement: playerID < 4\n Function: "
    "errortest::failingCheck()\n File: ErrorManagerTest.cpp\n Line: " +
    std::to_string(kCheckLine);

TEST(ErrorManager, AssertionReportFormat) {
  try {
    failingCheck(7);
    FAIL() << "the assertion did not fire";
  } catch (const FatalError& e) {
    EXPECT_EQ(fromUtf8(kCheckReport), e.text);
  }
  // 3 satisfies playerID < 4 and 7 does not, which shows both sides of the check.
  EXPECT_NO_THROW(failingCheck(3));
}

TEST(ErrorManager, FatalConditionReportFormat) {
  try {
    failingCondition(u"ship");
    FAIL() << "the fatal condition did not end the call";
  } catch (const FatalError& e) {
    EXPECT_EQ(formatString(u"Error: No such thing 'ship'.\n Function: errortest::failingCondition()\n"
                           u" File: ErrorManagerTest.cpp\n Line: %d",
                           kConditionLine),
              e.text);
  }
}

TEST(ErrorManager, EveryErrorGoesThroughTheInstalledHandler) {
  UString seen;
  ErrorManager::Handler previous = ErrorManager::setHandler([&seen](const UString& text) {
    seen = text;
    // The handler leaves by throwing, and an int cannot be confused with the FatalError of the
    // usual handler.
    throw 42;
  });
  EXPECT_THROW(ErrorManager::error(u"%s has %d lives", u"Player", 3), int);
  EXPECT_EQ(u"Player has 3 lives", seen);
  // The handler is shared by the whole program, and this one refers to the local seen, so it must
  // be put back before the test ends.
  ErrorManager::setHandler(previous);
  EXPECT_THROW(ErrorManager::error(u"again"), FatalError);
}

TEST(ErrorManager, ConstructorLogsStarting) {
  // Created before the manager, as the line under test is logged by the manager's constructor.
  LogCapture capture;
  ErrorManager manager;
  EXPECT_EQ(std::vector<std::string>{"ErrorManager::ErrorManager(): Starting..."}, capture.texts());
}

// The name is cut out of the compiler's full signature, and neither the first space nor the first
// parenthesis is a reliable place to cut. "std::pair<int, int> Box<int>::get() const" has a space
// inside the return type, and "(anonymous namespace)::f" starts with a parenthesis that belongs to
// the name.
TEST(ErrorManager, QualifiedFunctionNames) {
  EXPECT_EQ("ResourceManager::addResource",
            qualifiedFunctionName("void ResourceManager::addResource(XafBase*, const UString&)"));
  EXPECT_EQ("Xaf::Xaf", qualifiedFunctionName("Xaf::Xaf()"));
  EXPECT_EQ("Foo::operator()", qualifiedFunctionName("int Foo::operator()(int) const"));
  EXPECT_EQ("(anonymous namespace)::f", qualifiedFunctionName("void (anonymous namespace)::f(int)"));
  EXPECT_EQ("{anonymous}::f", qualifiedFunctionName("void {anonymous}::f(int)"));
  EXPECT_EQ("Box<int>::get", qualifiedFunctionName("std::pair<int, int> Box<int>::get() const"));
}

TEST(ErrorManager, ResultCodeNames) {
  const struct {
    // Codes of zero or more count as success, so 1 reads S_OK too. Failures have the top bit set,
    // are negative as signed integers, and are shown with their value in lower-case hex.
    std::int32_t code;
    const char16_t* expected;
  } cases[] = {
      {0, u"S_OK"},
      {1, u"S_OK"},
      {static_cast<std::int32_t>(0x88760868u), u"D3DERR_DEVICELOST (0x88760868)"},
      {static_cast<std::int32_t>(0x8876086Cu), u"D3DERR_INVALIDCALL (0x8876086c)"},
      {static_cast<std::int32_t>(0x80004005u), u"E_FAIL (0x80004005)"},
      {static_cast<std::int32_t>(0x80070005u), u"E_ACCESSDENIED (0x80070005)"},
      {static_cast<std::int32_t>(0x88760b59u), u"D3DXERR_INVALIDDATA (0x88760b59)"},
      {static_cast<std::int32_t>(0x80001234u), u"Unknown (0x80001234)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, getHRESULTString(c.code)) << c.code;
}

// The program's handler, run in a child process without a display, so its box goes to stderr.
class FatalSequence : public testing::Test {
 protected:
  void SetUp() override {
    // Removes what an earlier run left, so files found afterwards come from the run under test.
    for (const UString& path : {getCrashLogPath(), getCrashScreenshotPath()}) platform::removeFile(toUtf8(path));
  }

  // Runs the real sequence on the default log; the hooks log what they are asked to do.
  [[noreturn]] static void failWithProgramHandler(bool bGraphicsExists, bool bFailingGraphics) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ErrorManager::setHandler(&ErrorManager::runFatalSequence);
    Logger logger;
    // The logger is a local whose address goes into the shared services and the hooks. That holds
    // because this function does not return: the handler ends the process first.
    coreServices().logger = &logger;
    FatalErrorHooks& hooks = coreServices().fatalErrorHooks;
    hooks.beginShutdown = [&logger] { logger.log(u"shutting down"); };
    if (bGraphicsExists) {
      hooks.releaseGraphics = [&logger, bFailingGraphics](const UString& screenshotPath) {
        logger.log(u"screenshot to %s", screenshotPath);
        // Raises a second error from inside the handling of the first, before the screenshot is
        // written.
        if (bFailingGraphics) XAF_FATAL(u"The device is gone.");
        std::ofstream(toUtf8(screenshotPath)) << "jpeg";
      };
    }
    failingCheck(9);
    // Reached only if the handler returned. It ends the child by a signal instead of an exit code,
    // so EXPECT_EXIT fails.
    std::abort();
  }
};

TEST_F(FatalSequence, LogsLeavesCrashFilesShowsTheTextAndExitsWithMinusOne) {
  for (bool bGraphicsExists : {true, false}) {
    SCOPED_TRACE(bGraphicsExists ? "with graphics" : "before graphics");
    // The fixture calls this once per test, but the loop makes two runs, and the second must not
    // find the screenshot of the first.
    SetUp();
    // An exit code keeps its low eight bits, so -1 arrives as 255. The expected text is a regular
    // expression matched against stderr, hence the escaped parentheses and the open line number.
    EXPECT_EXIT(failWithProgramHandler(bGraphicsExists, false), testing::ExitedWithCode(255),
                "Error\nError: Assertion failed.\n Statement: playerID < 4\n Function: "
                "errortest::failingCheck\\(\\)\n File: ErrorManagerTest.cpp\n Line: [0-9]+\n");

    const std::string log = readFileBytes(getLogFilePath());
    EXPECT_EQ(log, readFileBytes(getCrashLogPath()));
    std::vector<std::string> texts;
    for (const std::string& line : readLogLines(getCrashLogPath())) texts.push_back(lineText(line));
    // Four is the longest expected tail, so this also keeps the subtraction below inside the
    // vector.
    ASSERT_GE(texts.size(), 4u);
    std::vector<std::string> expected = {"ErrorManager::error(): " + kCheckReport, "shutting down"};
    if (bGraphicsExists) expected.push_back("screenshot to " + toUtf8(getCrashScreenshotPath()));
    expected.push_back("ErrorManager::error(): Forced exit.");
    // Only the end of the log is compared, as other lines may come before the error.
    std::vector<std::string> tail(texts.end() - static_cast<std::ptrdiff_t>(expected.size()), texts.end());
    EXPECT_EQ(expected, tail);
    EXPECT_EQ(bGraphicsExists, fileExists(getCrashScreenshotPath()));
  }
}

TEST_F(FatalSequence, AnErrorInsideTheSequenceEndsItAndKeepsBothReports) {
  EXPECT_EXIT(failWithProgramHandler(true, true), testing::ExitedWithCode(255), "The device is gone.");
  const std::string crashLog = readFileBytes(getCrashLogPath());
  // The crash log must hold the first report as well as the second; losing the first would hide
  // the cause.
  EXPECT_NE(std::string::npos, crashLog.find("ErrorManager::error(): Error: Assertion failed."));
  EXPECT_NE(std::string::npos, crashLog.find("ErrorManager::error(): Error: The device is gone."));
  EXPECT_FALSE(fileExists(getCrashScreenshotPath()));
}

}  // namespace
