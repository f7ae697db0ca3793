// Whole-file replacement: the target changes only on a successful commit.

#include <gtest/gtest.h>

#include "../core/FileTestSupport.h"
#include "platform/AtomicFile.h"

using namespace testsupport;

namespace {

int countFiles(const std::filesystem::path& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.is_regular_file();
  return count;
}

}  // namespace

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
  TempFolder folder;
  std::string target = (folder.path() / "data.bin").string();
  writeFile(target, "old");
  {
    platform::AtomicFile file(target);
    ASSERT_TRUE(file.good());
    file.write("new contents", 12);
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(countFiles(folder.path()), 2);
  }
  EXPECT_EQ(readText(target), "old") << "dropped without commit";
  EXPECT_EQ(countFiles(folder.path()), 1);

  platform::AtomicFile file(target);
  file.write("new ", 4);
  file.write("contents", 8);
  EXPECT_TRUE(file.commit());
  EXPECT_EQ(readText(target), "new contents");
  EXPECT_EQ(countFiles(folder.path()), 1);
  EXPECT_FALSE(file.commit()) << "a committed file is closed";
}

TEST(AtomicFile, FailsWhereTheTargetCannotBe) {
  TempFolder folder;
  platform::AtomicFile missingFolder((folder.path() / "no/such/folder/file").string());
  EXPECT_FALSE(missingFolder.good());
  EXPECT_FALSE(missingFolder.write("x", 1));
  EXPECT_FALSE(missingFolder.commit());

  // A folder in the target's place cannot be replaced by a file.
  std::filesystem::create_directory(folder.path() / "taken");
  platform::AtomicFile overFolder((folder.path() / "taken").string());
  overFolder.write("x", 1);
  EXPECT_FALSE(overFolder.commit());
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken"));
  EXPECT_EQ(countFiles(folder.path()), 0);
}
