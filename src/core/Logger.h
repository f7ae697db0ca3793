#pragma once
// The engine's log: one UTF-8 file per run in the data folder, each line flushed at once, so the
// file is complete up to the moment the program stops.
//
// A line reads "+<ms>\t<text>" with the milliseconds since the previous line, or "\t<text>" for
// the first line and for a line written within the same millisecond as its predecessor. Lines end
// in CR LF; the file starts with a UTF-8 byte-order mark.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "core/FunctionName.h"
#include "core/RuntimeClass.h"
#include "core/TextFormat.h"
#include "core/UString.h"

class Clock;

class Logger {
  XAF_DECLARE_ROOT_CLASS(Logger)

 public:
  // Opens the log file in the data folder and writes the header lines.
  Logger();
  // The same on the given file, stamping lines with the given clock.
  Logger(const UString& path, Clock& clock);
  virtual ~Logger();

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Writes one formatted line; does nothing while the log is closed.
  template <typename... Args>
  void log(std::u16string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    logV(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
  void logV(std::u16string_view format, std::span<const FormatArg> args);

  // Flushes and closes the file, then copies it over the crash log. Nothing is logged afterwards.
  void closeAndCopyToCrashLog();

  const UString& getPath() const { return path; }
  bool isOpen() const { return stream != nullptr; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void writeHeader();

  UString path;
  Clock& clock;
  std::unique_ptr<std::FILE, FileCloser> stream;
  bool bWritten = false;           // this run created the file
  bool bHasLastLine = false;       // lastLineTime holds the time of a line
  std::uint64_t lastLineTime = 0;  // reference clock, milliseconds
};

// Logs "%s(): %s" with the function name and the text through the engine's logger, if there is one.
void logMessage(std::string_view function, std::u16string_view text);

#define XAF_LOG(text) logMessage(XAF_FUNCTION, (text))
