/*
 * Checks the program's identity strings, data folder, command line and file helpers against the
 * real file system. The data folder follows XDG_DATA_HOME, which must be set before these tests
 * run, because their paths are built from it. Tests that point it elsewhere put it back, since the
 * environment is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"

namespace {

TEST(PlatformUtils, Identity) {
  EXPECT_EQ(u"QX7Pellavin v3.85.d 32bit ", getVersionString());
  EXPECT_EQ(u"QX7Pellavin", getGameName());
  EXPECT_EQ(u"WIN", getPlatformName());
}

TEST(PlatformUtils, DataFolderIsPrivateAndStable) {
  // base holds its own copy of the text, so it can still restore the variable after setenv has
  // replaced it.
  std::filesystem::path base = std::getenv("XDG_DATA_HOME");
  std::filesystem::path home = base / "data-folder-test";
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  // The call makes the missing levels as well as naming the folder; the loop below relies on that.
  UString folder = getUserDataFolder();
  EXPECT_EQ(fromUtf8((home / "Tollervane/QX7Pellavin/3.85/").string()), folder);
  for (const char* level : {"Tollervane", "Tollervane/QX7Pellavin", "Tollervane/QX7Pellavin/3.85"}) {
    struct stat info;
    ASSERT_EQ(0, ::stat((home / level).c_str(), &info)) << level;
    EXPECT_EQ(0700u, info.st_mode & 0777) << level;
  }
  // An existing level keeps its permissions.
  ::chmod((home / "Tollervane").c_str(), 0750);
  // 0750 differs from the 0700 given to new levels, so a second call that reset it would show.
  EXPECT_EQ(folder, getUserDataFolder());
  struct stat info;
  ::stat((home / "Tollervane").c_str(), &info);
  EXPECT_EQ(0750u, info.st_mode & 0777);
  ::setenv("XDG_DATA_HOME", base.c_str(), 1);
}

TEST(PlatformUtils, ADataFolderThatCannotBeUsedIsReported) {
  std::filesystem::path base = std::getenv("XDG_DATA_HOME");
  EXPECT_EQ(u"", checkUserDataFolder());
  // A file where the data home should be: no level below it can be made.
  std::filesystem::path file = base / "not-a-folder";
  std::ofstream(file) << "x";
  ::setenv("XDG_DATA_HOME", file.c_str(), 1);
  // Kept in a variable so that the environment is restored before the text is compared.
  const UString problem = checkUserDataFolder();
  ::setenv("XDG_DATA_HOME", base.c_str(), 1);
  EXPECT_TRUE(problem.starts_with(u"The data folder " + fromUtf8(file.string()) +
                                  u"/Tollervane/QX7Pellavin/3.85/ "
                                  u"cannot be used"))
      << toUtf8(problem);
}

TEST(PlatformUtils, CommandLine) {
  const char* argv[] = {"/path/program", "-safe", "x"};
  setCommandLineArguments(3, argv);
  EXPECT_EQ((std::vector<UString>{u"-safe", u"x"}), getCommandLineArguments());
  EXPECT_TRUE(hasParameter(u"-safe"));
  EXPECT_FALSE(hasParameter(u"-SAFE"));
  EXPECT_FALSE(hasParameter(u"-safe1"));
  EXPECT_FALSE(hasParameter(u"/path/program"));
  // Empties the process-wide argument list for later tests.
  setCommandLineArguments(0, nullptr);
}

TEST(PlatformUtils, FilesAndTime) {
  EXPECT_EQ(u"1970-01-01 00.00.00", formatUtcTimestamp(0));
  // 1419444309 is 16428 days and 65109 seconds, and 65109 seconds are 18 h 5 min 9 s.
  EXPECT_EQ(u"2014-12-24 18.05.09", formatUtcTimestamp(1419444309));

  std::filesystem::path dir = std::getenv("XDG_DATA_HOME");
  std::filesystem::path source = dir / "copy-source.bin";
  std::ofstream(source, std::ios::binary) << std::string("a\0b", 3);
  UString from = fromUtf8(source.string());
  UString to = fromUtf8((dir / "copy-target.bin").string());
  // Longer than the 3 source bytes, so leftover old contents would show in the size.
  std::ofstream(dir / "copy-target.bin") << "longer old contents";
  copyFile(from, to);
  EXPECT_EQ(3u, std::filesystem::file_size(dir / "copy-target.bin"));
  EXPECT_TRUE(fileExists(from));
  EXPECT_FALSE(fileExists(fromUtf8(dir.string())));  // a folder is not a file
  EXPECT_FALSE(fileExists(u"/nonexistent/file"));

  UString exe = getExecutableFolder();
  EXPECT_EQ(u'/', exe.back());
  EXPECT_TRUE(std::filesystem::exists(toUtf8(exe) + "unit_tests"));
  EXPECT_NE(u"Unknown", getCurrentDirectory());
}

}  // namespace
