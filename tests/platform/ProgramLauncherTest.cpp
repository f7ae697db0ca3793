#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/ProgramLauncher.h"

namespace {

using platform::ProgramLauncher;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A stand-in program that writes each of its arguments on a line of its own to the file $OUT.
std::string writeRecorder(const std::string& folder) {
  std::string path = folder + "recorder.sh";
  std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"\n";
  ::chmod(path.c_str(), 0700);
  return path;
}

TEST(ProgramLauncher, ArgumentsReachTheProgramUntouched) {
  const std::string folder = toUtf8(getUserDataFolder());
  const std::string out = folder + "recorded.txt";
  ::setenv("OUT", out.c_str(), 1);
  // Text that a shell would expand, split or run stays one argument, byte for byte.
  const std::string tricky = "https://x.example/?a=1&b=$(touch " + folder + "pwned);`id` 'q' \"*\"";
  EXPECT_EQ(0, ProgramLauncher::run(writeRecorder(folder), {"recorder", tricky, "two words"}));
  EXPECT_EQ(tricky + "\ntwo words\n", fileText(out));
  EXPECT_FALSE(fileExists(fromUtf8(folder + "pwned")));
}

TEST(ProgramLauncher, ExitStatusAndMissingPrograms) {
  EXPECT_EQ(3, ProgramLauncher::run("/bin/sh", {"sh", "-c", "exit 3"}));
  EXPECT_EQ(127, ProgramLauncher::run("/nonexistent/program", {"program"}));
  EXPECT_EQ(-1, ProgramLauncher::run("", {"x"}));
  EXPECT_FALSE(ProgramLauncher::startDetached("/nonexistent/program", {"program"}));
  EXPECT_TRUE(ProgramLauncher::startDetached("/bin/true", {"true"}));
}

// A started program's answer is waited for a moment: how it ended, or that it runs on (as a
// browser that stays open keeps its opener running).
TEST(ProgramLauncher, AWatchedStartReportsHowTheProgramEnded) {
  constexpr int LONG_WAIT = 60000;  // returned from as soon as the program ends
  EXPECT_EQ(0, ProgramLauncher::startDetachedAndWatch("/bin/true", {"true"}, LONG_WAIT));
  EXPECT_EQ(3, ProgramLauncher::startDetachedAndWatch("/bin/sh", {"sh", "-c", "exit 3"}, LONG_WAIT));
  EXPECT_EQ(-1, ProgramLauncher::startDetachedAndWatch("/nonexistent/program", {"program"}, LONG_WAIT));
  EXPECT_EQ(-1, ProgramLauncher::startDetachedAndWatch("", {"x"}, LONG_WAIT));
  EXPECT_EQ(ProgramLauncher::STILL_RUNNING,
            ProgramLauncher::startDetachedAndWatch("/bin/sh", {"sh", "-c", "sleep 3"}, 100));
}

TEST(ProgramLauncher, FindsProgramsInThePath) {
  EXPECT_EQ("/bin/sh", ProgramLauncher::findProgram("/bin/sh"));
  EXPECT_FALSE(ProgramLauncher::findProgram("sh").empty());
  EXPECT_TRUE(ProgramLauncher::findProgram("no-such-program-anywhere").empty());
  EXPECT_TRUE(ProgramLauncher::findProgram("").empty());
}

}  // namespace
