#pragma once
// What the web-service stand-in keeps of the game's uploads, and the routes that fill and show it:
//
//   POST /qx7/crashreport.php     the known crash files, stored as crash/<n>/ of the data folder
//                                 under names of the stand-in's own; the newest 100 reports kept
//   POST /qx7/highscoreupload.php "HSTfile": the 3,072-byte table record; its plausible entries
//                                 replace what the installation sent before
//   POST /qx7/careerupload.php    "PROfile": the 512-byte career record, kept as a summary per
//                                 installation and profile; "PROdiskfile": the profile file,
//                                 checked as a packed profile file, then dropped
//   GET  /qx7/highscoretable.php  the best 100 scores as an HTML table
//   GET  /qx7/careertable.php     the best 100 careers as an HTML table
//
// A record's digest only proves it was not damaged on the way (the constant ships with every
// installation): what is kept is decided by plausibility. The tables are written to the data
// folder as a whole or not at all, and read back when the stand-in starts; without a data folder
// they live in memory only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "WebRequest.h"

namespace webservice {

class WebServiceServer;

class UploadStore {
 public:
  static constexpr char CRASH_REPORT_PATH[] = "/qx7/crashreport.php";
  static constexpr char HIGHSCORE_UPLOAD_PATH[] = "/qx7/highscoreupload.php";
  static constexpr char CAREER_UPLOAD_PATH[] = "/qx7/careerupload.php";
  static constexpr char HIGHSCORE_TABLE_PATH[] = "/qx7/highscoretable.php";
  static constexpr char CAREER_TABLE_PATH[] = "/qx7/careertable.php";
  static constexpr std::size_t KEPT_CRASH_REPORTS = 100;
  static constexpr std::size_t SHOWN_ROWS = 100;
  // Scores kept over all installations; the worst go first.
  static constexpr std::size_t KEPT_SCORES = 10000;
  static constexpr std::size_t KEPT_CAREERS = 10000;
  // The highest wave of the game and the slack allowed for a player's clock.
  static constexpr std::int32_t MAX_WAVE = 121;
  static constexpr std::int64_t CLOCK_SLACK_SECONDS = 24 * 60 * 60;
  // The crash parts the stand-in keeps, and the names it stores them under.
  static constexpr const char* CRASH_PARTS[4][2] = {{"crashLog", "log.txt"},
                                                    {"crashMiniDump", "minidump.mdmp"},
                                                    {"crashScreenshot", "screenshot.jpg"},
                                                    {"crashNetTraffic", "session.net"}};

  struct Score {
    std::int32_t installationId = 0;
    std::string name;  // UTF-8, as the record held it
    std::int32_t score = 0;
    std::int32_t wave = 0;
    std::int32_t difficulty = 0;
    std::int64_t time = 0;
  };
  struct Career {
    std::int32_t installationId = 0;
    std::uint32_t profileId = 0;
    std::string name;
    std::int64_t score = 0;  // billions included
    std::int32_t playTime = 0;
    std::int32_t missionsCompleted = 0;
    std::int32_t wavesFlown = 0;
  };

  // dataFolder empty: nothing is written. now gives the wall clock in seconds since 1970.
  UploadStore(std::string dataFolder, std::uint32_t digestConstant, std::function<std::int64_t()> now);

  // Reads the kept tables and finds the last report number; false and the reason when a table
  // is there but cannot be read.
  bool load(std::string& error);
  // Adds the five routes.
  void addRoutes(WebServiceServer& server);

  // --- the routes ---
  WebReply crashReport(const WebRequest& request);
  WebReply highScoreUpload(const WebRequest& request);
  WebReply careerUpload(const WebRequest& request);
  WebReply highScoreTable() const;
  WebReply careerTable() const;

  // --- for the tests ---
  std::vector<Score> getScores() const;
  std::vector<Career> getCareers() const;
  // Text made safe inside HTML.
  static std::string escapeHtml(std::string_view text);

 private:
  bool isPlausible(const Score& score) const;
  // Writes a table file as a whole; false when it could not be written.
  bool saveScores() const;
  bool saveCareers() const;
  std::string path(const std::string& name) const { return dataFolder + "/" + name; }
  // Drops the oldest crash reports beyond KEPT_CRASH_REPORTS.
  void pruneCrashReports() const;

  std::string dataFolder;
  std::uint32_t digestConstant;
  std::function<std::int64_t()> now;
  mutable std::mutex mutex;
  std::int32_t lastReport = 0;
  std::vector<Score> scores;    // best first
  std::vector<Career> careers;  // best first
};

}  // namespace webservice
