/*
 * Checks the parsing of process stat lines on fixed strings, then asks the running Linux system
 * for its processes, memory and version and tests the answers for plausibility.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/SystemInfo.h"

namespace {

using platform::SystemInfo;

TEST(SystemInfo, ProcessStatLines) {
  SystemInfo::Process process;
  ASSERT_TRUE(SystemInfo::parseProcessStat("42 (bash) S 7 42 42 0 -1", process));
  EXPECT_EQ(42, process.processId);
  EXPECT_EQ(7, process.parentProcessId);
  EXPECT_EQ("bash", process.exeName);
  // A name with blanks and parentheses runs to the last ')'.
  ASSERT_TRUE(SystemInfo::parseProcessStat("9 (a) b (c)) R 1 9", process));
  EXPECT_EQ("a) b (c)", process.exeName);
  EXPECT_EQ(1, process.parentProcessId);
  // In turn: nothing, an id alone, no id, an id that is no number, an unclosed name, a missing
  // parent id and a negative one.
  for (const char* bad : {"", "42", "(x) S 1", "x (y) S 1", "5 (y", "5 (y) S", "5 (y) S -3"})
    EXPECT_FALSE(SystemInfo::parseProcessStat(bad, process)) << bad;
}

TEST(SystemInfo, TheRunningSystemAnswers) {
  std::vector<SystemInfo::Process> processes;
  ASSERT_TRUE(SystemInfo::snapshotProcesses(processes));
  // The test's own process is sure to be running, and getpid and getppid give an independent
  // answer to compare with.
  bool foundSelf = false;
  for (const auto& process : processes)
    foundSelf = foundSelf || (process.processId == ::getpid() && process.parentProcessId == ::getppid());
  EXPECT_TRUE(foundSelf);

  SystemInfo::MemoryStatus memory;
  ASSERT_TRUE(SystemInfo::readMemoryStatus(memory));
  EXPECT_GT(memory.totalPhysical, 0u);
  // The figures vary by machine, so only their relations are checked.
  EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
  EXPECT_LE(memory.loadPercent, 100u);

  SystemInfo::OsVersion version;
  ASSERT_TRUE(SystemInfo::readOsVersion(version));
  EXPECT_EQ("Linux", version.name);
  EXPECT_GT(version.major, 0u);
}

}  // namespace
