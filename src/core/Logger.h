#pragma once
// The engine's log: one UTF-8 file per run in the data folder, each line flushed at once.

#include <span>
#include <string_view>

#include "core/FunctionName.h"
#include "core/TextFormat.h"
#include "core/UString.h"

class Logger {
 public:
  Logger();
  virtual ~Logger();

  // Writes one formatted line; does nothing while the log is closed.
  template <typename... Args>
  void log(std::u16string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    logV(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
  void logV(std::u16string_view format, std::span<const FormatArg> args);
};

// Logs "%s(): %s" with the function name and the text through the engine's logger, if there is one.
void logMessage(std::string_view function, std::u16string_view text);

#define XAF_LOG(text) logMessage(XAF_FUNCTION, (text))
