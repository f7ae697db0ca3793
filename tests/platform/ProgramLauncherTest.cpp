#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// A watched program's answer is asked for without waiting: that it runs on (as a browser that
// stays open keeps its opener running, or an opener still trying browsers), then how it ended.
TEST(ProgramLauncher, AWatchedStartReportsHowTheProgramEnded) {
  constexpr int LONG_WAIT = 60000;  // returned from as soon as the program ends
  const struct {
    std::string path;
    std::vector<std::string> arguments;
    int answer;
  } cases[] = {{"/bin/true", {"true"}, 0},
               {"/bin/sh", {"sh", "-c", "exit 3"}, 3},
               {"/bin/sh", {"sh", "-c", "kill -9 $$"}, 255},
               {"/nonexistent/program", {"program"}, -1},
               {"", {"x"}, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramLauncher::Watch watch = ProgramLauncher::startWatched(c.path, c.arguments);
    EXPECT_EQ(c.answer, watch.answer(LONG_WAIT));
    EXPECT_EQ(c.answer, watch.answer()) << "the answer stays";
  }

  // A program that ends late, once its gate (a named pipe) opens: no answer while it runs, then
  // its status.
  const std::string gate = toUtf8(getUserDataFolder()) + "gate";
  ::unlink(gate.c_str());
  ASSERT_EQ(0, ::mkfifo(gate.c_str(), 0600));
  ::setenv("GATE", gate.c_str(), 1);
  ProgramLauncher::Watch late = ProgramLauncher::startWatched("/bin/sh", {"sh", "-c", "read x < \"$GATE\"; exit 4"});
  EXPECT_EQ(ProgramLauncher::STILL_RUNNING, late.answer());
  EXPECT_EQ(ProgramLauncher::STILL_RUNNING, late.answer(50));
  ProgramLauncher::Watch moved = std::move(late);
  EXPECT_EQ(-1, late.answer()) << "the moved-from watch watches nothing";
  std::ofstream(gate) << "go\n";
  EXPECT_EQ(4, moved.answer(LONG_WAIT));
}

TEST(ProgramLauncher, FindsProgramsInThePath) {
  EXPECT_EQ("/bin/sh", ProgramLauncher::findProgram("/bin/sh"));
  EXPECT_FALSE(ProgramLauncher::findProgram("sh").empty());
  EXPECT_TRUE(ProgramLauncher::findProgram("no-such-program-anywhere").empty());
  EXPECT_TRUE(ProgramLauncher::findProgram("").empty());
}

}  // namespace
