#pragma once
// The one path by which the program ends on a fatal error or a failed assertion.
//
// ErrorManager::error formats the text and hands it to the installed fatal handler. The program's
// handler runs the full fatal sequence (log, crash files, message box, "Forced exit.", exit -1);
// tests install a handler that throws FatalError, so every fatal path can be asserted on.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "core/FunctionName.h"
#include "core/RuntimeClass.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "core/UString.h"

// What the test handler throws: the formatted fatal text.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const UString& text) : std::runtime_error(toUtf8(text)), text(text) {}
  UString text;
};

class ErrorManager {
  XAF_DECLARE_ROOT_CLASS(ErrorManager)

 public:
  // Receives the formatted text; must not return.
  using Handler = std::function<void(const UString& text)>;

  // Logs "Starting...".
  ErrorManager();
  virtual ~ErrorManager();

  // Reports the formatted text and ends the program (or throws FatalError under the test handler).
  template <typename... Args>
  [[noreturn]] static void error(std::u16string_view format, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    errorV(format, std::span<const FormatArg>(list, sizeof...(Args)));
  }
  [[noreturn]] static void errorV(std::u16string_view format, std::span<const FormatArg> args);

  // Installs the handler every fatal error goes through; returns the previous one.
  static Handler setHandler(Handler handler);
  // The program's handler: logs the text, runs the hooks of the later services (shutting-down
  // flag, crash screenshot, leaving full screen), shows the message box "Error", logs
  // "Forced exit.", copies the log to the crash log and ends the process with exit code -1.
  [[noreturn]] static void runFatalSequence(const UString& text);
  // A handler for tests: throws FatalError with the text.
  [[noreturn]] static void throwFatalError(const UString& text);
};

// "S_OK" for success codes (zero or positive), otherwise "<name> (0x%08x)" with the code's
// symbolic name, or "Unknown" for a code without one.
UString getHRESULTString(std::int32_t code);

// A fatal condition with its message: "Error: %s\n Function: %s()\n File: %s\n Line: %d".
#define XAF_FATAL(message)                                                                          \
  ErrorManager::error(u"Error: %s\n Function: %s()\n File: %s\n Line: %d", (message), XAF_FUNCTION, \
                      getFileName(fromUtf8(__FILE__)), __LINE__)

// An assertion: "Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d".
#define XAF_ASSERT(statement)                                                                                        \
  do {                                                                                                               \
    if (!(statement))                                                                                                \
      ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", u"Assertion failed.", \
                          #statement, XAF_FUNCTION, getFileName(fromUtf8(__FILE__)), __LINE__);                      \
  } while (0)
