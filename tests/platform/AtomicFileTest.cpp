// Whole-file replacement: the target changes only on a successful commit, abandoned temporary
// files do not pile up, and permissions and links survive a save.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "support/FileTestSupport.h"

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

TEST(AtomicFile, AnAbandonedTemporaryGoesWithTheNextSaveButOneBeingWrittenStays) {
  TempFolder folder;
  const std::string target = (folder.path() / "QX7Pellavin.cfg").string();
  writeFile(target, "old");
  // Left by writers killed mid-save, and files that only look alike.
  for (const char* name : {"QX7Pellavin.cfg.tmp-AbC123", "QX7Pellavin.cfg.tmp-zzzzzz", "QX7Pellavin.cfg.tmp-long1234",
                           "other.cfg.tmp-AbC123"})
    writeFile(folder.path() / name, "partial");
  {
    platform::AtomicFile busy(target);  // another save of the target, still writing
    ASSERT_TRUE(busy.good());
    EXPECT_EQ(countFiles(folder.path()), 4) << "the two abandoned ones are gone";
    platform::AtomicFile file(target);
    file.write("new", 3);
    EXPECT_TRUE(file.commit());
    EXPECT_TRUE(busy.good()) << "a temporary file being written is never taken for an abandoned one";
    EXPECT_EQ(countFiles(folder.path()), 4);
  }
  EXPECT_EQ(readText(target), "new");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "QX7Pellavin.cfg.tmp-long1234"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "other.cfg.tmp-AbC123"));
}

TEST(AtomicFile, KeepsTheModeOfTheReplacedFileAndTheUmask) {
  TempFolder folder;
  const std::filesystem::path target = folder.path() / "private.cfg";
  writeFile(target, "old");
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const mode_t before = ::umask(022);
  platform::AtomicFile file(target.string());
  file.write("new", 3);
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A new file gets 0666 less the umask, which stays as it was.
  const std::filesystem::path fresh = folder.path() / "fresh.bin";
  platform::AtomicFile created(fresh.string());
  created.write("x", 1);
  ASSERT_TRUE(created.commit());
  EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all,
            static_cast<std::filesystem::perms>(0644));
  EXPECT_EQ(022u, ::umask(before));
}

TEST(AtomicFile, WritesThroughASymbolicLinkToItsTarget) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "dotfiles");
  const std::filesystem::path real = folder.path() / "dotfiles" / "game.cfg";
  const std::filesystem::path link = folder.path() / "QX7Pellavin.cfg";
  writeFile(real, "old");
  std::filesystem::create_symlink("dotfiles/game.cfg", link);
  platform::AtomicFile file(link.string());
  file.write("new", 3);
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readText(real), "new");
  EXPECT_EQ(countFiles(folder.path() / "dotfiles"), 1);
}

// A save is durable only once the folder that names the new file is flushed too: the file is
// flushed, renamed over the target, then its folder flushed, in that order; a failure of any of
// them fails the commit.
TEST(AtomicFile, CommitSyncsTheFileRenamesItThenSyncsTheFolder) {
  TempFolder folder;
  const std::string target = (folder.path() / "profile.pro").string();
  writeFile(target, "old");
  std::vector<std::string> calls;
  std::string failing;
  const platform::AtomicFile::SyncCalls& system = platform::AtomicFile::systemCalls();
  platform::AtomicFile::SyncCalls watched{[&](int fd) {
                                            calls.push_back("sync file");
                                            return failing == "sync file" ? -1 : system.syncFile(fd);
                                          },
                                          [&](const char* from, const char* to) {
                                            calls.push_back(std::string("rename to ") + to);
                                            return failing == "rename" ? -1 : system.rename(from, to);
                                          },
                                          [&](const std::string& path) {
                                            calls.push_back("sync folder " + path);
                                            return failing == "sync folder" ? -1 : system.syncFolder(path);
                                          }};

  {
    platform::AtomicFile file(target, watched);
    file.write("new", 3);
    EXPECT_TRUE(file.commit());
  }
  EXPECT_EQ((std::vector<std::string>{"sync file", "rename to " + target, "sync folder " + folder.path().string()}),
            calls);
  EXPECT_EQ("new", readText(target));

  struct Case {
    const char* failing;
    std::size_t calls;     // made before the commit gives up
    const char* contents;  // the target's afterwards
  };
  const Case cases[] = {
      {"sync file", 1, "new"},
      {"rename", 2, "new"},
      // Renamed already: the new bytes are there, but a power cut could still bring back the old.
      {"sync folder", 3, "newer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    calls.clear();
    failing = c.failing;
    platform::AtomicFile file(target, watched);
    file.write("newer", 5);
    EXPECT_FALSE(file.commit()) << "the failure is reported";
    EXPECT_EQ(c.calls, calls.size());
    EXPECT_EQ(c.contents, readText(target));
    EXPECT_EQ(1, countFiles(folder.path())) << "no temporary file is left";
  }
}
