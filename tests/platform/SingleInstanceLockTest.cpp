/*
 * Checks that a lock file admits one holder at a time, and that a lock that cannot be taken tells
 * "held by another" apart from "file unusable".
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/SingleInstanceLock.h"

namespace {

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstGoes) {
  const std::string path = toUtf8(getUserDataFolder()) + "instance-test.lock";
  {
    platform::SingleInstanceLock first(path);
    ASSERT_TRUE(first.isHeld());
    EXPECT_FALSE(first.isHeldElsewhere());

    platform::SingleInstanceLock second(path);
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(second.isHeldElsewhere());
  }
  // Both earlier locks went out of scope with the block, so the same path can be taken again.
  platform::SingleInstanceLock third(path);
  EXPECT_TRUE(third.isHeld());
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(path).permissions());
}

TEST(SingleInstanceLock, AnUnusableLockFileDoesNotStopTheProgram) {
  // The folder does not exist, so the file cannot be created.
  platform::SingleInstanceLock lock(toUtf8(getUserDataFolder()) + "no-such-folder/x.lock");
  EXPECT_FALSE(lock.isHeld());
  EXPECT_FALSE(lock.isHeldElsewhere());
}

}  // namespace
