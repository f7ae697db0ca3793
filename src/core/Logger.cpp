#include "core/Logger.h"

#include <limits>

#include "core/CoreServices.h"
#include "core/CrashFiles.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/System.h"

XAF_REGISTER_CLASS_NO_FACTORY(Logger, Logger)

Logger::Logger() : Logger(getLogFilePath(), monotonicClock()) {}

Logger::Logger(const UString& path, Clock& clock) : path(path), clock(clock) {
  // A log that cannot be created is no error: the engine runs on without one.
  stream.reset(std::fopen(toUtf8(path).c_str(), "wb"));
  if (stream) {
    bWritten = true;
    static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    std::fwrite(kByteOrderMark, 1, sizeof kByteOrderMark, stream.get());
  }
  writeHeader();
}

Logger::~Logger() {}

void Logger::writeHeader() {
  log(u"Application: %s", getVersionString());
  log(u"Executing %hs->%hs->%s", platform::computerName(), platform::userName(), getExecutablePath());
  log(u"Current directory: %s", getCurrentDirectory());
  for (const UString& argument : getCommandLineArguments()) log(u"Command-line parameter: [%s]", argument);
  log(u"Log file: %s", path);
  log(u"Log date: %s UTC", formatUtcTimestamp(clock.utcSeconds()));
}

void Logger::logV(std::u16string_view format, std::span<const FormatArg> args) {
  if (!stream) return;
  UString text = formatStringV(format, args);

  // The reference clock is 64-bit and monotonic, so a delta never wraps into a huge number.
  std::uint64_t now = clock.referenceMilliseconds();
  std::uint64_t elapsed = bHasLastLine && now > lastLineTime ? now - lastLineTime : 0;
  UString line;
  if (elapsed != 0) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    line = formatString(u"+%lu\t%s", static_cast<std::uint32_t>(elapsed < kLargest ? elapsed : kLargest), text);
  } else {
    line = formatString(u"\t%s", text);
  }
  std::string bytes = toUtf8(line);
  bytes += "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
  std::fflush(stream.get());
  lastLineTime = now;
  bHasLastLine = true;
}

void Logger::closeAndCopyToCrashLog() {
  if (stream) {
    std::fflush(stream.get());
    stream.reset();
  }
  // Only a log this run wrote is worth reporting; an older file at the path is not copied.
  if (bWritten) copyFile(path, getCrashLogPath());
}

void logMessage(std::string_view function, std::u16string_view text) {
  if (Logger* logger = coreServices().logger) logger->log(u"%s(): %s", fromUtf8(function), text);
}
