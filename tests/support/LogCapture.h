#pragma once
// A Logger on a file in the test's data folder, stamped by a fake clock and installed as the
// engine's logger while the capture lives, with readers for what it wrote.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"

// The whole file as bytes; empty when it cannot be read.
inline std::string readFileBytes(const UString& path) {
  std::ifstream in(toUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a log file, without the byte-order mark and the CR LF ends.
inline std::vector<std::string> readLogLines(const UString& path) {
  std::string bytes = readFileBytes(path);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Whether the lines hold exactly this line.
inline bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A log line's text without its time prefix ("+25\t" or "\t").
inline std::string lineText(const std::string& line) {
  std::size_t tab = line.find('\t');
  return tab == std::string::npos ? line : line.substr(tab + 1);
}

class LogCapture {
 public:
  explicit LogCapture(const UString& fileName = u"capture.log")
      : logger(std::make_unique<Logger>(getUserDataFolder() + fileName, clock)),
        previous(coreServices().logger),
        headerLines(readLogLines(logger->getPath()).size()) {
    coreServices().logger = logger.get();
  }
  ~LogCapture() { coreServices().logger = previous; }

  // Every line of the file.
  std::vector<std::string> lines() const { return readLogLines(logger->getPath()); }
  // The texts of the lines written after the header.
  std::vector<std::string> texts() const {
    std::vector<std::string> all = lines();
    std::vector<std::string> result;
    for (std::size_t i = headerLines; i < all.size(); ++i) result.push_back(lineText(all[i]));
    return result;
  }

  FakeClock clock;
  std::unique_ptr<Logger> logger;

 private:
  Logger* previous;
  std::size_t headerLines;
};
