/*
 * Checks, from one table of function pairs, that each name function returns the expected file name
 * and that its path function returns that same name inside the user data folder.
 */
#include <gtest/gtest.h>

#include "career/DataFileNames.h"
#include "core/CrashFiles.h"
#include "core/PlatformUtils.h"

namespace {

TEST(DataFileNames, EveryDataFileIsNamedAfterTheGameAndLivesInTheDataFolder) {
  struct Case {
    UString (*name)();
    UString (*path)();
    const char16_t* expected;
  };
  const Case cases[] = {
      {&getProfileFileName, &getProfileFilePath, u"QX7Pellavin.pro"},
      {&getConfigurationFileName, &getConfigurationFilePath, u"QX7Pellavin.hst"},
      {&getCrashDumpFileName, &getCrashDumpPath, u"crash.QX7Pellavin.mdmp"},
      {&getCrashScreenshotFileName, &getCrashScreenshotPath, u"crash.QX7Pellavin.jpg"},
      {&getCrashLogFileName, &getCrashLogPath, u"crash.QX7Pellavin.log"},
      {&getCrashNetFileName, &getCrashNetPath, u"crash.QX7Pellavin.net"},
  };
  const UString folder = getUserDataPath();
  // The folder has to end with a slash, because the expected paths below are made by plainly
  // joining folder and name.
  ASSERT_TRUE(folder.ends_with(u"/Tollervane/QX7Pellavin/3.85/"));
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, c.name());
    EXPECT_EQ(folder + c.expected, c.path());
  }
  EXPECT_EQ(u"QX7Pellavin", getGameName());
}

}  // namespace
