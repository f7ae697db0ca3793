// The web-service stand-in's upload routes on a temporary data folder and a fixed clock: which
// scores and careers are kept, what the replies say, the escaped table pages, the crash reports
// under the stand-in's own names with the newest 100 kept, and the tables and report numbers a
// restart reads back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "career/CareerUploadData.h"
#include "career/DataFileNames.h"
#include "career/ProfileData.h"
#include "career/ProfileManagerFile.h"
#include "career/ScoreUploadData.h"
#include "core/FileManager.h"
#include "core/PackedFile.h"
#include "runtime/GameConfiguration.h"
#include "server/UploadStore.h"
#include "support/FileTestSupport.h"

namespace {

using webservice::FormPart;
using webservice::UploadStore;
using webservice::WebReply;
using webservice::WebRequest;

// Calls the upload routes directly, with no network between. Records are filled by the same
// classes the game uses, wrapped as form parts and handed to an UploadStore, and the replies, the
// kept tables and the folder are then checked. The store and the records must share this constant,
// or the digests do not match. A second open() on the same folder plays the part of a restart, so
// what it finds must already be on disk.
constexpr std::uint32_t CONSTANT = 0x2d7c41b9;
// In seconds. Entries are dated relative to it, so the results do not depend on the day the tests
// run.
constexpr std::int64_t NOW = 1800000000;

WebRequest withParts(std::vector<FormPart> parts) {
  WebRequest request;
  request.parts = std::move(parts);
  return request;
}
FormPart part(const char* name, std::string data) {
  return FormPart{name, "file", "application/octet-stream", std::move(data)};
}
// Built from iterators and not from a C string, because a record may hold zero bytes and has to
// keep its full length.
template <std::size_t N>
std::string text(const std::array<std::uint8_t, N>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class UploadStoreTest : public testing::Test {
 protected:
  // Loads before returning, so a test starts with whatever the folder already holds. EXPECT is
  // used because ASSERT does not compile in a function that returns a value.
  std::unique_ptr<UploadStore> open() {
    auto store = std::make_unique<UploadStore>(folder.path().string(), CONSTANT, [] { return NOW; });
    std::string error;
    EXPECT_TRUE(store->load(error)) << error;
    return store;
  }

  // A table from one installation: entry i scores 1000 × (10 − i) unless the case changes it.
  static GameConfiguration table(std::int32_t installation) {
    GameConfiguration configuration;
    configuration.installationId = installation;
    for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
      HIGHSCOREENTRY& entry = configuration.highScores[static_cast<std::size_t>(i)];
      entry.name.store(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
      // Entry 0 has 10000 and entry 9 has 1000, so the index is also the rank within one table.
      entry.score = 1000 * (10 - i);
      entry.wave = 5;
      entry.difficulty = 1;
      entry.time = NOW - 100;
    }
    return configuration;
  }
  static WebRequest scoreUpload(const GameConfiguration& configuration) {
    ScoreUploadData record;
    record.fill(configuration, CONSTANT);
    return withParts({part("HSTfile", text(record.bytes))});
  }

  testsupport::TempFolder folder;
};

TEST_F(UploadStoreTest, OnlyPlausibleScoresAreKeptAndAnInstallationsNewTableReplacesItsOld) {
  auto store = open();
  GameConfiguration first = table(1);
  // Each row spoils one field of one entry, so an entry that is kept by mistake points to one
  // rule. Six of the ten entries are spoilt, which leaves 0, 7, 8 and 9. The lambdas capture
  // nothing and so convert to plain function pointers.
  const struct {
    int entry;
    void (*spoil)(HIGHSCOREENTRY&);
  } spoilt[] = {
      {1, [](HIGHSCOREENTRY& e) { e.score = -1; }},
      {2, [](HIGHSCOREENTRY& e) { e.wave = 122; }},
      {3, [](HIGHSCOREENTRY& e) { e.wave = -1; }},
      {4, [](HIGHSCOREENTRY& e) { e.difficulty = 3; }},
      {5, [](HIGHSCOREENTRY& e) { e.time = NOW + 2 * 24 * 3600; }},
      {6, [](HIGHSCOREENTRY& e) { e.name.store(u""); }},
  };
  for (const auto& s : spoilt) s.spoil(first.highScores[static_cast<std::size_t>(s.entry)]);
  first.highScores[7].wave = 121;  // the last wave is plausible
  // Markup does not make a score implausible: the name is kept, and escaping is left to the pages.
  first.highScores[0].name.store(u"<b>Ann & \"Bo\"</b>");
  WebReply reply = store->highScoreUpload(scoreUpload(first));
  EXPECT_EQ(200, reply.status);
  EXPECT_EQ("Thank you! 4 of your scores were taken.\nYour best rank is 1 of 4.\n", reply.body);
  EXPECT_EQ(4u, store->getScores().size());

  // Another installation ranks among them; the first one's new table replaces its old entries.
  GameConfiguration second = table(2);
  // The best score of the second table drops from 10000 to 9500, just below the first
  // installation's 10000, hence rank 2 of 4 + 10 = 14.
  second.highScores[0].score = 9500;
  EXPECT_EQ("Thank you! 10 of your scores were taken.\nYour best rank is 2 of 14.\n",
            store->highScoreUpload(scoreUpload(second)).body);
  // The four kept entries give way to ten, so 10 + 10 = 20 remain. Adding instead of replacing
  // would give 24.
  EXPECT_EQ(200, store->highScoreUpload(scoreUpload(table(1))).status);
  const std::vector<UploadStore::Score> scores = store->getScores();
  ASSERT_EQ(20u, scores.size());
  EXPECT_EQ(1, scores[0].installationId);
  EXPECT_EQ(10000, scores[0].score);
  for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_GE(scores[i - 1].score, scores[i].score) << i;

  // A restart reads the table back.
  auto restarted = open();
  // The first store is still open at this point, so each upload must be written when it arrives
  // and not when the store closes.
  ASSERT_EQ(20u, restarted->getScores().size());
  EXPECT_EQ(scores[19].name, restarted->getScores()[19].name);
}

TEST_F(UploadStoreTest, RecordsOfTheWrongSizeOrWithABrokenDigestAreRefused) {
  auto store = open();
  ScoreUploadData record;
  record.fill(table(1), CONSTANT);
  std::string spoilt = text(record.bytes);
  // One flipped bit leaves the size right, so the digest is what has to catch it.
  spoilt[500] ^= 1;
  const std::vector<WebRequest> refused = {
      withParts({}),
      withParts({part("HSTfile", text(record.bytes) + "x")}),
      withParts({part("HSTfile", text(record.bytes).substr(1))}),
      withParts({part("HSTfile", spoilt)}),
  };
  for (const WebRequest& request : refused) {
    const WebReply reply = store->highScoreUpload(request);
    EXPECT_EQ(400, reply.status) << reply.body;
  }
  EXPECT_TRUE(store->getScores().empty());
  // The record is sound and of the right size; the constants differ by one, and that must be
  // enough to refuse it.
  UploadStore other(folder.path().string(), CONSTANT + 1, [] { return NOW; });
  EXPECT_EQ(400, other.highScoreUpload(scoreUpload(table(1))).status) << "another installation's constant";
}

TEST_F(UploadStoreTest, TheTablePagesEscapeTheNames) {
  auto store = open();
  GameConfiguration configuration = table(1);
  configuration.highScores[0].name.store(u"<script>alert('x')</script>&");
  store->highScoreUpload(scoreUpload(configuration));
  const WebReply page = store->highScoreTable();
  EXPECT_EQ("text/html; charset=utf-8", page.contentType);
  EXPECT_NE(std::string::npos, page.body.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;"));
  EXPECT_EQ(std::string::npos, page.body.find("<script>"));
  // The control character at the end is dropped, not escaped.
  EXPECT_EQ("a &lt;b&gt; &quot;c&quot;", UploadStore::escapeHtml("a <b> \"c\"\x01"));
}

class CareerUploadTest : public UploadStoreTest {
 protected:
  // The career record and the packed profile file, as the game sends them.
  WebRequest careerUpload(std::int32_t installation, const ProfileData& profile, std::string disk = {}) {
    GameConfiguration configuration;
    configuration.installationId = installation;
    CareerUploadData record;
    record.fill(configuration, profile, CONSTANT);
    // An empty disk stands for a well-formed file: a zeroed image of the stored size, packed under
    // the hash of the profile file's name and version. A test therefore cannot send an empty file
    // this way, and has to remove the part instead.
    if (disk.empty()) {
      std::vector<std::uint8_t> image(ProfileManagerFile::STORED_SIZE, 0);
      PackedFile packed;
      EXPECT_TRUE(packed.pack(image.data(), static_cast<int>(image.size()),
                              FileManager::hashName(getProfileFileName() + ProfileManagerFile::FILE_VERSION)));
      disk.assign(reinterpret_cast<const char*>(packed.getBlock().data()),
                  static_cast<std::size_t>(packed.getBlock().length()));
    }
    // The profile file comes last, which the test of a missing file relies on when it pops the
    // last part.
    return withParts({part("PROfile", text(record.bytes)), part("PROdiskfile", disk)});
  }
  static ProfileData profile(const char16_t* name, std::uint32_t id, std::int32_t score) {
    ProfileData p;
    p.name.store(name);
    p.profileId = id;
    p.careerStats.score = score;
    p.careerStats.playTime = 3661.5;
    return p;
  }
};

TEST_F(CareerUploadTest, ACareerIsKeptPerInstallationAndProfileAndShownEscaped) {
  auto store = open();
  EXPECT_EQ("Thank you! Your career ranks 1 of 1.\n",
            store->careerUpload(careerUpload(1, profile(u"Ann", 7, 500))).body);
  EXPECT_EQ("Thank you! Your career ranks 2 of 2.\n",
            store->careerUpload(careerUpload(1, profile(u"<Bo>", 8, 100))).body);
  // Profile 7 exists already, but under installation 1. The pair is what identifies a career, so
  // this one is added as a third.
  EXPECT_EQ("Thank you! Your career ranks 1 of 3.\n",
            store->careerUpload(careerUpload(2, profile(u"Ann", 7, 900))).body);
  // The same profile again replaces its summary.
  EXPECT_EQ("Thank you! Your career ranks 1 of 3.\n",
            store->careerUpload(careerUpload(1, profile(u"Ann", 7, 1000))).body);
  const std::vector<UploadStore::Career> careers = store->getCareers();
  ASSERT_EQ(3u, careers.size());
  EXPECT_EQ(1000, careers[0].score);
  // The half second of 3661.5 is cut off, not rounded up. The page then shows 3600 + 60 + 1 as
  // 1:01:01.
  EXPECT_EQ(3661, careers[0].playTime);
  const WebReply page = store->careerTable();
  EXPECT_NE(std::string::npos, page.body.find("<td>&lt;Bo&gt;</td>"));
  EXPECT_NE(std::string::npos, page.body.find("<td>1:01:01</td>"));
  EXPECT_EQ(3u, open()->getCareers().size()) << "a restart keeps them";
}

TEST_F(CareerUploadTest, AnImplausibleCareerOrADamagedProfileFileIsRefused) {
  auto store = open();
  ProfileData negative = profile(u"Ann", 7, -5);
  WebRequest noDisk = careerUpload(1, profile(u"Ann", 7, 5));
  noDisk.parts.pop_back();
  // A negative score, an empty name, a profile file that was never packed, no profile file, and a
  // lone record of zero bytes. The first two come with a good file, so the record itself is
  // refused.
  const std::vector<WebRequest> refused = {
      careerUpload(1, negative),
      careerUpload(1, profile(u"", 7, 5)),
      careerUpload(1, profile(u"Ann", 7, 5), std::string(4648, 'p')),
      noDisk,
      withParts({part("PROfile", std::string(511, '\0'))}),
  };
  for (const WebRequest& request : refused) EXPECT_EQ(400, store->careerUpload(request).status);
  EXPECT_TRUE(store->getCareers().empty());
}

TEST_F(UploadStoreTest, CrashReportsAreNumberedStoredUnderTheirOwnNamesAndTheNewestHundredKept) {
  auto store = open();
  const WebReply reply = store->crashReport(
      withParts({part("crashLog", "the log"), part("crashNetTraffic", "net"), part("other", "ignored")}));
  EXPECT_EQ("Thank you! Your report number is 1.\n", reply.body);
  const std::filesystem::path first = folder.path() / "crash" / "1";
  EXPECT_EQ("the log", testsupport::readText(first / "log.txt"));
  EXPECT_EQ("net", testsupport::readText(first / "session.net"));
  EXPECT_FALSE(std::filesystem::exists(first / "minidump.mdmp"));
  // Exactly two files: the unknown part leaves no trace, and the missing minidump does not become
  // an empty file.
  EXPECT_EQ(2u, std::distance(std::filesystem::directory_iterator(first), std::filesystem::directory_iterator()));

  // Empty folders are enough to stand for reports, because a restarted store takes its next number
  // from the folder names: after 99 comes 100.
  for (int n = 2; n <= 99; ++n) std::filesystem::create_directories(folder.path() / "crash" / std::to_string(n));
  auto restarted = open();
  // A report with no parts is still accepted and numbered. It is the hundredth, so the limit is
  // reached but not passed and report 1 stays; the next one pushes it out.
  EXPECT_EQ("Thank you! Your report number is 100.\n", restarted->crashReport(withParts({})).body);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_EQ("Thank you! Your report number is 101.\n", restarted->crashReport(withParts({})).body);
  EXPECT_FALSE(std::filesystem::exists(first)) << "the oldest report goes";
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "crash" / "101"));
}

TEST_F(UploadStoreTest, ADamagedTableStopsTheStart) {
  for (const char* file : {"highscores.txt", "careers.txt"}) {
    testsupport::TempFolder damaged;
    testsupport::writeFile(damaged.path() / file, std::string("1 2 three\n"));
    // Built by hand and not through open(), which expects the load to succeed. Each pass has its
    // own folder, so one damaged table is enough to fail it.
    UploadStore store(damaged.path().string(), CONSTANT, [] { return NOW; });
    std::string error;
    EXPECT_FALSE(store.load(error)) << file;
    EXPECT_NE(std::string::npos, error.find(file)) << error;
  }
}

}  // namespace
