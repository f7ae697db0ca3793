/*
 * Checks that a profile's save games survive the trip to disk and back, that damaged, unreadable
 * or missing ones do not load, and when an unlockable option counts as active. Most tests write a
 * Packet with saveSavegamePacket(), or craft the file's bytes directly, then reload with
 * loadSavegamePacket() and compare the payload, the log lines and the flag in bHasSavegame.
 * Loading needs both the flag and the file, so a test that writes the file itself must set the
 * flag first. The unlockable test uses no files and depends on which NetRole is current.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CareerTestSupport.h"
#include "career/ProfileData.h"
#include "core/Md5.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "runtime/Xaf.h"
#include "support/FatalText.h"
#include "support/FileTestSupport.h"
#include "support/NetTestSupport.h"

using namespace careertest;

namespace {

const std::string LOADING = "ProfileData::loadSavegamePacket(): Found saved game. Loading...";
const std::string DONE = "ProfileData::loadSavegamePacket(): Done.";
const std::string INVALID = "ProfileData::loadSavegamePacket(): Invalid saved game. Discarding.";
const std::string CORRUPTED = "ProfileData::loadSavegamePacket(): Corrupted saved game. Discarding.";

// A writing packet holding the bytes.
std::unique_ptr<Packet> packetOf(const std::string& bytes) {
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1);
  std::string copy = bytes;
  packet->doBytes(copy.data(), static_cast<std::int32_t>(copy.size()));
  return packet;
}

std::string payloadOf(const Packet& packet) {
  return std::string(reinterpret_cast<const char*>(packet.getData()), static_cast<std::size_t>(packet.getSize()));
}

class SavegameTest : public CareerTest {
 protected:
  // 42 is 0x2a, which the file names show as 0000002a.
  SavegameTest() { profile.profileId = 42; }
  std::filesystem::path file(std::int32_t kind) const { return toUtf8(profile.getSavegameFile(kind)); }

  ProfileData profile;
};

TEST_F(SavegameTest, TheFilesAreNamedAfterTheProfileFileAndTheIdInLowerCaseHex) {
  EXPECT_EQ(getProfileFilePath() + u".W0000002a", profile.getSavegameFile(SAVEGAME_WAVE));
  EXPECT_EQ(getProfileFilePath() + u".P0000002a", profile.getSavegameFile(SAVEGAME_PLANET));
  profile.profileId = 0xABCDEF01u;
  EXPECT_EQ(getProfileFilePath() + u".Pabcdef01", profile.getSavegameFile(SAVEGAME_PLANET));
  // Kind 2 is neither wave nor planet and ends in a fatal error. Only the start of the text is
  // compared, since a source path follows.
  const std::string fatal = fatalText([&] { profile.getSavegameFile(2); });
  EXPECT_TRUE(fatal.starts_with("Error: Should not be here.\n Function: ProfileData::getSavegameFile()\n File: "))
      << fatal;
}

TEST_F(SavegameTest, ASaveGameIsItsDigestThenThePayloadAndLoadsBackAtThePayload) {
  auto written = packetOf("mission progress");
  profile.saveSavegamePacket(SAVEGAME_WAVE, *written);
  EXPECT_EQ(1, profile.bHasSavegame[SAVEGAME_WAVE]);
  EXPECT_EQ(0, profile.bHasSavegame[SAVEGAME_PLANET]);

  const testsupport::Bytes bytes = testsupport::readFile(file(SAVEGAME_WAVE));
  const std::string payload = "mission progress";
  // Computed here apart from the save, so the test pins the format itself: the digest covers the
  // constant as well as the payload.
  const MD5Digest digest = md5DigestPrefixed(getDigestConstant(), payload.data(), payload.size());
  // An assertion that stops the test, because the next lines read 16 bytes in and would overrun a
  // shorter file. Here 16 + 16 makes 32.
  ASSERT_EQ(16 + payload.size(), bytes.size());
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin()));
  EXPECT_EQ(payload, std::string(bytes.begin() + 16, bytes.end()));

  std::unique_ptr<Packet> read = profile.loadSavegamePacket(SAVEGAME_WAVE);
  ASSERT_NE(nullptr, read);
  EXPECT_FALSE(read->isWriting());
  EXPECT_EQ(0, read->getOffset());
  EXPECT_EQ(payload, payloadOf(*read));
  EXPECT_EQ((std::vector<std::string>{LOADING, DONE}), logged());

  // A packet already turned around for reading stores all its bytes.
  profile.saveSavegamePacket(SAVEGAME_PLANET, *read);
  EXPECT_EQ(payload, payloadOf(*profile.loadSavegamePacket(SAVEGAME_PLANET)));
}

TEST_F(SavegameTest, WhatTheFileHoldsDecidesWhatLoads) {
  const std::string payload = "0123456789abcdef-payload";
  const MD5Digest digest = md5DigestPrefixed(getDigestConstant(), payload.data(), payload.size());
  // 16 digest bytes and 24 payload bytes, 40 in all.
  const std::string good = std::string(digest.begin(), digest.end()) + payload;
  const MD5Digest emptyDigest = md5DigestPrefixed(getDigestConstant(), nullptr, 0);
  const MD5Digest otherConstant = md5DigestPrefixed(getDigestConstant() + 1, payload.data(), payload.size());
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> log;
    bool bLoads;
  };
  std::vector<Case> cases = {
      {"an empty file", "", {LOADING, INVALID}, false},
      {"15 bytes", good.substr(0, 15), {LOADING, INVALID}, false},
      {"16 bytes go to the digest: an empty payload",
       std::string(emptyDigest.begin(), emptyDigest.end()),
       {LOADING, DONE},
       true},
      {"16 bytes that are no digest", std::string(16, 'x'), {LOADING, CORRUPTED}, false},
      {"a payload cut short", good.substr(0, good.size() - 1), {LOADING, CORRUPTED}, false},
      {"another constant",
       std::string(otherConstant.begin(), otherConstant.end()) + payload,
       {LOADING, CORRUPTED},
       false},
      {"the file as written", good, {LOADING, DONE}, true},
  };
  // Any changed byte, digest or payload.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string changed = good;
    // Flipping the lowest bit is certain to alter the byte. Indexes 0 to 15 hit the digest, 16 to
    // 39 the payload, which adds 40 cases.
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    cases.push_back({"one changed byte", changed, {LOADING, CORRUPTED}, false});
  }
  // The files below are written directly, without a save to raise the flag, and with a clear flag
  // nothing would be read.
  profile.bHasSavegame[SAVEGAME_WAVE] = 1;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.what) + " (case " + std::to_string(i) + ")");
    testsupport::writeFile(file(SAVEGAME_WAVE), c.bytes);
    // The log grows from case to case, so only lines past this count belong to the current load.
    const std::size_t before = logged().size();
    std::unique_ptr<Packet> packet = profile.loadSavegamePacket(SAVEGAME_WAVE);
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(c.log, std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()));
    EXPECT_EQ(c.bLoads, packet != nullptr);
    EXPECT_EQ(1, profile.bHasSavegame[SAVEGAME_WAVE]) << "a discarded save game keeps its flag";
    EXPECT_TRUE(std::filesystem::exists(file(SAVEGAME_WAVE))) << "and its file";
  }
}

TEST_F(SavegameTest, AClearFlagOrAMissingFileGivesNothingSilently) {
  auto written = packetOf("progress");
  profile.saveSavegamePacket(SAVEGAME_WAVE, *written);
  profile.bHasSavegame[SAVEGAME_WAVE] = 0;
  EXPECT_EQ(nullptr, profile.loadSavegamePacket(SAVEGAME_WAVE)) << "flag clear, file present";
  profile.bHasSavegame[SAVEGAME_PLANET] = 1;
  EXPECT_EQ(nullptr, profile.loadSavegamePacket(SAVEGAME_PLANET)) << "flag set, file missing";
  // Not even LOADING appears, so both conditions are tested before the first line is logged.
  EXPECT_TRUE(logged().empty());
}

TEST_F(SavegameTest, ASaveGameThatCannotBeReadIsNotLoadedAndLogged) {
  // A file the existence test finds but that does not open for reading: one too large to be a
  // save game (sparse, so it takes no room).
  testsupport::writeFile(file(SAVEGAME_WAVE), std::string("x"));
  // 3 << 30 is 3,221,225,472 bytes, more than a signed 32-bit size can hold. The ull suffix keeps
  // the shift itself from overflowing int.
  std::filesystem::resize_file(file(SAVEGAME_WAVE), 3ull << 30);
  profile.bHasSavegame[SAVEGAME_WAVE] = 1;
  EXPECT_EQ(nullptr, profile.loadSavegamePacket(SAVEGAME_WAVE));
  EXPECT_EQ((std::vector<std::string>{LOADING,
                                      "ProfileData::loadSavegamePacket(): Saved game could not be read. Not "
                                      "loaded."}),
            logged());
}

TEST_F(SavegameTest, ASecondSaveReplacesTheFirst) {
  profile.saveSavegamePacket(SAVEGAME_PLANET, *packetOf("the first, longer save game"));
  profile.saveSavegamePacket(SAVEGAME_PLANET, *packetOf("second"));
  // The first file took 16 + 27 = 43 bytes. A save that overwrote in place without truncating
  // would leave its tail, and the size would stay 43 instead of 22.
  EXPECT_EQ(16u + 6u, std::filesystem::file_size(file(SAVEGAME_PLANET)));
  EXPECT_EQ("second", payloadOf(*profile.loadSavegamePacket(SAVEGAME_PLANET)));
}

// Makes the data folder refuse new files while it lives.
class ReadOnlyDataFolder {
 public:
  ReadOnlyDataFolder() : folder(toUtf8(getUserDataFolder())) { ::chmod(folder.c_str(), 0500); }
  // Write access must come back, or later saves and the clean-up of files would fail.
  ~ReadOnlyDataFolder() { ::chmod(folder.c_str(), 0700); }

 private:
  std::string folder;
};

TEST_F(SavegameTest, AFailedSaveKeepsTheFlagAndTheOldFile) {
  struct Case {
    const char* what;
    // Starts the failure, which lasts as long as the returned pointer. shared_ptr<void> lets
    // guards of unrelated types share one signature and still runs the right destructor, since the
    // deleter is fixed when the pointer is made.
    std::function<std::shared_ptr<void>()> fail;
    bool bPossible;
  };
  const Case cases[] = {
      // The superuser writes into a read-only folder all the same.
      {"a read-only data folder", [] { return std::make_shared<ReadOnlyDataFolder>(); }, ::geteuid() != 0},
      {"a write that fails half-way", [] { return std::make_shared<testsupport::FileSizeLimit>(40); }, true},
  };
  // 17 bytes, so 33 with the digest: it fits under the limit of 40, while the 216 bytes of the
  // failing save do not.
  const std::string old = "the old save game";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bPossible) continue;
    removeCareerFiles();
    // Both values are tried, because a failed save must neither raise a clear flag nor clear a
    // raised one.
    for (std::int32_t flag : {0, 1}) {
      SCOPED_TRACE(flag);
      profile.saveSavegamePacket(SAVEGAME_WAVE, *packetOf(old));
      const testsupport::Bytes before = testsupport::readFile(file(SAVEGAME_WAVE));
      profile.bHasSavegame[SAVEGAME_WAVE] = static_cast<std::uint8_t>(flag);
      {
        // Held only for this block, so that the next round's save of the old text works again.
        std::shared_ptr<void> failing = c.fail();
        profile.saveSavegamePacket(SAVEGAME_WAVE, *packetOf(std::string(200, 'n')));
      }
      EXPECT_EQ(flag, profile.bHasSavegame[SAVEGAME_WAVE]);
      EXPECT_EQ(before, testsupport::readFile(file(SAVEGAME_WAVE)));
      // Needed for the round with flag 0, where the load would otherwise return null and the
      // dereference would fail.
      profile.bHasSavegame[SAVEGAME_WAVE] = 1;
      EXPECT_EQ(old, payloadOf(*profile.loadSavegamePacket(SAVEGAME_WAVE)));
    }
  }
}

TEST_F(SavegameTest, AnUnlockableIsActiveOnlyInASoloGameWithItsOptionOn) {
  ManualNetClock clock{10.0};
  XafNetwork network(clock);
  EXPECT_FALSE(profile.isUnlockableActive(UNLOCKABLE_RED_HERRING)) << "no role";
  struct Case {
    std::int32_t gameType;
    std::int32_t option;
    bool bActive;
  };
  const Case cases[] = {
      {NetRole::GAME_LOCAL, 1, true},
      {NetRole::GAME_LOCAL, 0, false},
      {1, 1, false},
      {2, 1, false},
      {3, 1, false},
      {4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", option " << c.option);
    NetRole role(network, c.gameType, true, u"QX7", 3.85, u"Player", 0.05);
    // Makes the role current for this pass. Declared after the role, it is destroyed first, so the
    // scope ends while the role still exists.
    NetRole::CurrentScope scope(&role);
    profile.unlockableOptions[UNLOCKABLE_RED_HERRING] = c.option;
    EXPECT_EQ(c.bActive, profile.isUnlockableActive(UNLOCKABLE_RED_HERRING));
    // Its option is not set anywhere in this test, so turning on one option must not switch on the
    // other.
    EXPECT_FALSE(profile.isUnlockableActive(UNLOCKABLE_FORK_WEAPON)) << "another option stays off";
  }
}

}  // namespace
