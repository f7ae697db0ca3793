#include "core/Logger.h"

#include "core/CoreServices.h"
#include "core/TextUtils.h"

Logger::Logger() {}

Logger::~Logger() {}

void Logger::logV(std::u16string_view, std::span<const FormatArg>) {}

void logMessage(std::string_view function, std::u16string_view text) {
  if (Logger* logger = coreServices().logger) logger->log(u"%s(): %s", fromUtf8(function), text);
}
