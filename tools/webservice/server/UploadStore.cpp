/*
 * Receives crash reports, score records and career records, keeps them in memory and on disk, and
 * renders the tables as HTML. The two table uploads run the same path: check size and digest,
 * decode the fields, test the values, then lock, replace the sender's earlier rows, sort, cut and
 * save. One mutex guards both tables and the report counter. The public handlers take it, while
 * the save and prune helpers rely on their caller holding it and must not lock it again. load has
 * to run before the first upload, because a save rewrites the whole file from memory.
 */
#include "UploadStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "WebServiceServer.h"
#include "career/CareerUploadData.h"
#include "career/DataFileNames.h"
#include "career/GameConfigurationFile.h"
#include "career/ProfileManagerFile.h"
#include "career/ScoreUploadData.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/PackedFile.h"
#include "platform/AtomicFile.h"
#include "runtime/GameConfiguration.h"

namespace webservice {

namespace {

constexpr char SCORES_FILE[] = "highscores.txt";
constexpr char CAREERS_FILE[] = "careers.txt";
constexpr char CRASH_FOLDER[] = "crash";

WebReply textReply(int status, const std::string& text) {
  return WebReply{status, "text/plain; charset=utf-8", text + "\n"};
}

// Both numbers arrive as long long, so a pattern must use %lld. A pattern with one number leaves b
// unused, which snprintf permits, and text beyond 159 characters is cut.
std::string format(const char* pattern, long long a, long long b = 0) {
  char line[160];
  std::snprintf(line, sizeof line, pattern, a, b);
  return line;
}

// A fixed text field up to its terminator.
std::string fixedText(const std::uint8_t* field, std::size_t size) {
  // When the field has no zero byte, find returns its end, so the text is the full field and
  // nothing past it is read.
  const auto* end = std::find(field, field + size, 0);
  return std::string(field, end);
}

// Names travel through the table files as hexadecimal, so no byte can break a line.
std::string toHex(std::string_view bytes) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    // A plain char may be signed, and a negative value would give a wrong index after the shift.
    // Byte 0xE9 becomes e9.
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(DIGITS[byte >> 4]);
    hex.push_back(DIGITS[byte & 15]);
  }
  // An empty name is written as a dash so that its column still holds a word; the stream
  // extraction in load would otherwise find nothing there.
  return hex.empty() ? "-" : hex;
}
bool fromHex(std::string_view hex, std::string& bytes) {
  bytes.clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // Both digits must be used up: for 4g from_chars reports no error but stops after the 4, and
    // the end test catches that.
    if (error != std::errc() || end != hex.data() + i + 2) return false;
    bytes.push_back(static_cast<char>(value));
  }
  return true;
}

// Every line of a table file, or false when it cannot be read; a missing file has none.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code failure;
  if (!std::filesystem::exists(path, failure)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  // getline also stops with a failure at the normal end of the file, so only bad tells a real read
  // error.
  return !in.bad();
}

bool writeWhole(const std::string& path, const std::string& text) {
  platform::AtomicFile file(path);
  // commit is reached only after a complete write, so a failed write does not go on to replace the
  // table.
  return file.write(text.data(), text.size()) && file.commit();
}

// The title, head and rows go in as they are. Text that came from an upload has to pass through
// cell first, which escapes it.
std::string htmlPage(const std::string& title, const std::string& head, const std::string& rows) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>\n<h1>" +
         title + "</h1>\n<table>\n<tr>" + head + "</tr>\n" + rows + "</table>\n</body></html>\n";
}

std::string cell(const std::string& text) { return "<td>" + UploadStore::escapeHtml(text) + "</td>"; }

}  // namespace

UploadStore::UploadStore(std::string dataFolder, std::uint32_t digestConstant, std::function<std::int64_t()> now)
    : dataFolder(std::move(dataFolder)), digestConstant(digestConstant), now(std::move(now)) {}

bool UploadStore::load(std::string& error) {
  std::lock_guard lock(mutex);
  // In memory-only mode there is nothing to read, and path would otherwise point at the root of
  // the file system.
  if (dataFolder.empty()) return true;
  std::vector<std::string> lines;
  if (!readLines(path(SCORES_FILE), lines)) {
    error = "cannot read " + path(SCORES_FILE);
    return false;
  }
  scores.clear();
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Score s;
    std::string hex;
    // The name comes last and holds no blanks in hexadecimal, so plain extraction reads it whole:
    // 7 1500 12 1 1700000000 416263 is installation 7 with 1500 points under the name Abc. A
    // missing column or bad hexadecimal fails the whole load.
    if (!(in >> s.installationId >> s.score >> s.wave >> s.difficulty >> s.time >> hex) || !fromHex(hex, s.name)) {
      error = "the table " + path(SCORES_FILE) + " is damaged";
      return false;
    }
    // Rows are kept in file order without sorting, which is the ranking because saveScores writes
    // them best first.
    scores.push_back(std::move(s));
  }
  if (!readLines(path(CAREERS_FILE), lines)) {
    error = "cannot read " + path(CAREERS_FILE);
    return false;
  }
  careers.clear();
  for (const std::string& line : lines) {
    std::istringstream in(line);
    Career c;
    std::string hex;
    if (!(in >> c.installationId >> c.profileId >> c.score >> c.playTime >> c.missionsCompleted >> c.wavesFlown >>
          hex) ||
        !fromHex(hex, c.name)) {
      error = "the table " + path(CAREERS_FILE) + " is damaged";
      return false;
    }
    careers.push_back(std::move(c));
  }
  std::error_code failure;
  // If the folder does not exist yet, the error code form yields an empty range and lastReport
  // stays 0. Entries whose names are not entirely a number, such as 12a, are passed over.
  for (const auto& entry : std::filesystem::directory_iterator(path(CRASH_FOLDER), failure)) {
    const std::string name = entry.path().filename().string();
    std::int32_t number = 0;
    const auto [end, bad] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (bad == std::errc() && end == name.data() + name.size()) lastReport = std::max(lastReport, number);
  }
  return true;
}

void UploadStore::addRoutes(WebServiceServer& server) {
  WebServiceServer::Route crash;
  crash.bodyCap = WebServiceServer::CRASH_REPORT_BODY_CAP;
  // The handlers hold a bare pointer to this store, so it must outlive the server's use of them.
  crash.handler = [this](const WebRequest& request) { return crashReport(request); };
  server.setRoute(CRASH_REPORT_PATH, std::move(crash));
  WebServiceServer::Route scoresUpload;
  scoresUpload.handler = [this](const WebRequest& request) { return highScoreUpload(request); };
  server.setRoute(HIGHSCORE_UPLOAD_PATH, std::move(scoresUpload));
  WebServiceServer::Route careerUploadRoute;
  careerUploadRoute.handler = [this](const WebRequest& request) { return careerUpload(request); };
  server.setRoute(CAREER_UPLOAD_PATH, std::move(careerUploadRoute));
  for (const char* page : {HIGHSCORE_TABLE_PATH, CAREER_TABLE_PATH}) {
    WebServiceServer::Route table;
    table.method = "GET";
    table.bForm = false;
    // This compares addresses, not text. It works because the loop list is built from the same
    // arrays. The result is copied into the handler, since page is gone by the time a request
    // arrives.
    const bool bScores = page == HIGHSCORE_TABLE_PATH;
    table.handler = [this, bScores](const WebRequest&) { return bScores ? highScoreTable() : careerTable(); };
    server.setRoute(page, std::move(table));
  }
}

// --- crash reports ---

WebReply UploadStore::crashReport(const WebRequest& request) {
  std::lock_guard lock(mutex);
  // The number is taken under the lock and continues from the highest one load found, so two
  // reports do not share a folder. It is used up even when storing fails.
  const std::int32_t number = ++lastReport;
  if (!dataFolder.empty()) {
    const std::string folder = path(CRASH_FOLDER) + "/" + std::to_string(number);
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // Only the parts listed in CRASH_PARTS are looked up, and the file names come from that table,
    // not from the request. A part that is absent is skipped.
    for (const auto& [part, stored] : CRASH_PARTS) {
      const FormPart* data = request.part(part);
      if (data && !writeWhole(folder + "/" + stored, data->data))
        return textReply(500, "The report could not be kept.");
    }
    pruneCrashReports();
  }
  return textReply(200, format("Thank you! Your report number is %lld.", number));
}

void UploadStore::pruneCrashReports() const {
  std::vector<std::pair<std::int32_t, std::filesystem::path>> reports;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(path(CRASH_FOLDER), failure)) {
    const std::string name = entry.path().filename().string();
    std::int32_t number = 0;
    const auto [end, bad] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (bad == std::errc() && end == name.data() + name.size()) reports.emplace_back(number, entry.path());
  }
  if (reports.size() <= KEPT_CRASH_REPORTS) return;
  // The pairs sort by number first, so 9 comes before 10, which sorting by folder name would turn
  // round.
  std::sort(reports.begin(), reports.end());
  // Adding on the left avoids subtracting unsigned sizes. With 103 reports and 100 kept, the
  // indexes 0, 1 and 2 are removed, which are the lowest numbers.
  for (std::size_t i = 0; i + KEPT_CRASH_REPORTS < reports.size(); ++i)
    std::filesystem::remove_all(reports[i].second, failure);
}

// --- high scores ---

bool UploadStore::isPlausible(const Score& s) const {
  // The difficulty must be 0, 1 or 2, and a time may lie up to 86400 seconds ahead of now. The
  // method touches no table, so highScoreUpload can call it before locking.
  return s.score >= 0 && s.wave >= 0 && s.wave <= MAX_WAVE && s.difficulty >= 0 && s.difficulty <= 2 && s.time >= 0 &&
         s.time <= now() + CLOCK_SLACK_SECONDS && !s.name.empty();
}

WebReply UploadStore::highScoreUpload(const WebRequest& request) {
  const FormPart* file = request.part("HSTfile");
  // The exact size is required before any field is read, because the offsets below are used
  // without further bounds checks.
  if (!file || file->data.size() != ScoreUploadData::SIZE)
    return textReply(400, "The upload holds no high-score table of 3072 bytes.");
  const auto* record = reinterpret_cast<const std::uint8_t*>(file->data.data());
  if (!ScoreUploadData::checks(record, ScoreUploadData::SIZE, digestConstant))
    return textReply(400, "The high-score table was damaged on the way.");
  const std::int32_t installation = readInt32LE(record + ScoreUploadData::INSTALLATION_ID_OFFSET);
  std::vector<Score> taken;
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    const std::uint8_t* entry = record + ScoreUploadData::HIGHSCORES_OFFSET + i * HIGHSCOREENTRY::STORED_SIZE;
    Score s;
    s.installationId = installation;
    s.name = fixedText(entry + GameConfigurationFile::ENTRY_NAME_OFFSET, 256);
    s.score = readInt32LE(entry + GameConfigurationFile::ENTRY_SCORE_OFFSET);
    s.wave = readInt32LE(entry + GameConfigurationFile::ENTRY_WAVE_OFFSET);
    s.difficulty = readInt32LE(entry + GameConfigurationFile::ENTRY_DIFFICULTY_OFFSET);
    s.time = readInt64LE(entry + GameConfigurationFile::ENTRY_TIME_OFFSET);
    // An implausible entry is left out on its own; the remaining entries of the record still
    // count.
    if (isPlausible(s)) taken.push_back(std::move(s));
  }
  // Decoding needs no shared data, so the lock starts only here and then covers the merge, the
  // ranking and the save as one step.
  std::lock_guard lock(mutex);
  std::vector<Score> table;
  for (Score& s : scores)
    if (s.installationId != installation) table.push_back(std::move(s));
  table.insert(table.end(), taken.begin(), taken.end());
  // The sort is stable and the new entries were appended, so on equal points a score already in
  // the table stays ahead of a new one.
  std::stable_sort(table.begin(), table.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
  if (table.size() > KEPT_SCORES) table.resize(KEPT_SCORES);
  scores = std::move(table);
  // Zero means no rank. The table is sorted, so the first row of this installation is its best:
  // index 4 gives rank 5. If the cut removed all its rows, the reply leaves the rank out.
  std::size_t best = 0;
  for (std::size_t i = 0; i < scores.size() && best == 0; ++i)
    if (scores[i].installationId == installation && !taken.empty()) best = i + 1;
  if (!saveScores()) return textReply(500, "The scores could not be kept.");
  std::string reply = format("Thank you! %lld of your scores were taken.", static_cast<long long>(taken.size()));
  if (best > 0)
    reply += format("\nYour best rank is %lld of %lld.", static_cast<long long>(best),
                    static_cast<long long>(scores.size()));
  return textReply(200, reply);
}

bool UploadStore::saveScores() const {
  // Without a data folder there is nothing to write, and this counts as success so that the upload
  // is still answered with 200.
  if (dataFolder.empty()) return true;
  std::string text;
  for (const Score& s : scores)
    text += std::to_string(s.installationId) + " " + std::to_string(s.score) + " " + std::to_string(s.wave) + " " +
            std::to_string(s.difficulty) + " " + std::to_string(s.time) + " " + toHex(s.name) + "\n";
  return writeWhole(path(SCORES_FILE), text);
}

WebReply UploadStore::highScoreTable() const {
  std::lock_guard lock(mutex);
  std::string rows;
  // The scores are already best first, so the index alone gives the rank and the first rows are
  // the top ones.
  for (std::size_t i = 0; i < scores.size() && i < SHOWN_ROWS; ++i) {
    const Score& s = scores[i];
    rows += "<tr>" + cell(std::to_string(i + 1)) + cell(s.name) + cell(std::to_string(s.score)) +
            cell(std::to_string(s.wave)) + cell(std::to_string(s.difficulty)) + "</tr>\n";
  }
  return WebReply{
      200, "text/html; charset=utf-8",
      htmlPage("World-wide scores", "<th>Rank</th><th>Name</th><th>Score</th><th>Wave</th><th>Difficulty</th>", rows)};
}

// --- careers ---

WebReply UploadStore::careerUpload(const WebRequest& request) {
  const FormPart* file = request.part("PROfile");
  if (!file || file->data.size() != CareerUploadData::SIZE)
    return textReply(400, "The upload holds no career record of 512 bytes.");
  const auto* record = reinterpret_cast<const std::uint8_t*>(file->data.data());
  if (!ScoreUploadData::checks(record, CareerUploadData::SIZE, digestConstant))
    return textReply(400, "The career record was damaged on the way.");
  const FormPart* disk = request.part("PROdiskfile");
  PackedFile packed;
  // The profile file must unpack to exactly the stored profile size under a key hashed from its
  // file name and version. The unpacked content is not used any further.
  if (!disk || !packed.unpack(reinterpret_cast<const std::uint8_t*>(disk->data.data()),
                              static_cast<std::int64_t>(disk->data.size()),
                              FileManager::hashName(getProfileFileName() + ProfileManagerFile::FILE_VERSION),
                              static_cast<int>(ProfileManagerFile::STORED_SIZE)))
    return textReply(400, "The profile file was damaged on the way.");
  Career c;
  c.installationId = readInt32LE(record + ScoreUploadData::INSTALLATION_ID_OFFSET);
  c.profileId = readUInt32LE(record + CareerUploadData::PROFILE_ID_OFFSET);
  c.name = fixedText(record + CareerUploadData::PROFILE_NAME_OFFSET, 256);
  const std::int32_t score = readInt32LE(record + CareerUploadData::SCORE_OFFSET);
  const std::int32_t billions = readInt32LE(record + CareerUploadData::SCORE_BILLIONS_OFFSET);
  // The cast comes before the multiplication because the product can exceed 32 bits: 3 billions
  // and 250000000 make 3250000000.
  c.score = static_cast<std::int64_t>(billions) * 1000000000 + score;
  c.playTime = readInt32LE(record + CareerUploadData::PLAY_TIME_OFFSET);
  c.missionsCompleted = readInt32LE(record + CareerUploadData::MISSIONS_COMPLETED_OFFSET);
  c.wavesFlown = readInt32LE(record + CareerUploadData::WAVES_FLOWN_OFFSET);
  // The lower part must stay under one billion, so that each total has just one way to be split.
  // This test precedes the lock, so a refused career leaves the table untouched.
  if (score < 0 || score >= 1000000000 || billions < 0 || c.playTime < 0 || c.missionsCompleted < 0 ||
      c.wavesFlown < 0 || c.name.empty())
    return textReply(400, "The career is not plausible.");
  std::lock_guard lock(mutex);
  // Removing the earlier row before adding the new one keeps one row for each pair of installation
  // and profile, even when the new total is lower.
  std::erase_if(careers, [&](const Career& kept) {
    return kept.installationId == c.installationId && kept.profileId == c.profileId;
  });
  careers.push_back(c);
  std::stable_sort(careers.begin(), careers.end(), [](const Career& a, const Career& b) { return a.score > b.score; });
  if (careers.size() > KEPT_CAREERS) careers.resize(KEPT_CAREERS);
  // The search has to follow the sort and the cut, since both move or drop rows. Finding nothing
  // means the new career fell off the end.
  const auto at = std::find_if(careers.begin(), careers.end(), [&](const Career& kept) {
    return kept.installationId == c.installationId && kept.profileId == c.profileId;
  });
  if (!saveCareers()) return textReply(500, "The career could not be kept.");
  if (at == careers.end()) return textReply(200, "Thank you! Your career did not make the table.");
  // The iterator is still valid here, because the lock is held and saveCareers only reads the
  // list. The first row gives 0 + 1, so rank 1.
  return textReply(200, format("Thank you! Your career ranks %lld of %lld.", at - careers.begin() + 1,
                               static_cast<long long>(careers.size())));
}

bool UploadStore::saveCareers() const {
  if (dataFolder.empty()) return true;
  std::string text;
  // The column order must match the extraction in load, with the hexadecimal name last.
  for (const Career& c : careers)
    text += std::to_string(c.installationId) + " " + std::to_string(c.profileId) + " " + std::to_string(c.score) + " " +
            std::to_string(c.playTime) + " " + std::to_string(c.missionsCompleted) + " " +
            std::to_string(c.wavesFlown) + " " + toHex(c.name) + "\n";
  return writeWhole(path(CAREERS_FILE), text);
}

WebReply UploadStore::careerTable() const {
  std::lock_guard lock(mutex);
  std::string rows;
  for (std::size_t i = 0; i < careers.size() && i < SHOWN_ROWS; ++i) {
    const Career& c = careers[i];
    char time[32];
    // Seconds become hours, minutes and seconds: 3725 gives 1:02:05. Hours are not wrapped into
    // days, and careerUpload admits no negative time.
    std::snprintf(time, sizeof time, "%d:%02d:%02d", c.playTime / 3600, c.playTime / 60 % 60, c.playTime % 60);
    rows += "<tr>" + cell(std::to_string(i + 1)) + cell(c.name) + cell(std::to_string(c.score)) +
            cell(std::to_string(c.missionsCompleted)) + cell(std::to_string(c.wavesFlown)) + cell(time) + "</tr>\n";
  }
  return WebReply{200, "text/html; charset=utf-8",
                  htmlPage("World-wide careers",
                           "<th>Rank</th><th>Name</th><th>Score</th><th>Missions completed</th><th>Waves</th>"
                           "<th>Flight time</th>",
                           rows)};
}

// --- for the tests ---

std::vector<UploadStore::Score> UploadStore::getScores() const {
  std::lock_guard lock(mutex);
  // The copy is made while the lock is held, so the caller gets a snapshot that later uploads do
  // not change.
  return scores;
}

std::vector<UploadStore::Career> UploadStore::getCareers() const {
  std::lock_guard lock(mutex);
  return careers;
}

// Replaces characters in one pass over the input, so an ampersand it inserts is not escaped again:
// A & B becomes A &amp; B. Both quote marks are covered, which also suits attribute values in
// quotes.
std::string UploadStore::escapeHtml(std::string_view text) {
  std::string safe;
  for (char c : text) {
    switch (c) {
      case '&':
        safe += "&amp;";
        break;
      case '<':
        safe += "&lt;";
        break;
      case '>':
        safe += "&gt;";
        break;
      case '"':
        safe += "&quot;";
        break;
      case '\'':
        safe += "&#39;";
        break;
      default:
        // Control characters other than tab are dropped. The cast keeps bytes from 0x80 up, which
        // form UTF-8 letters and would compare as negative where char is signed.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') safe.push_back(c);
    }
  }
  return safe;
}

}  // namespace webservice
