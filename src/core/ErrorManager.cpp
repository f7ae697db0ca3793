#include "core/ErrorManager.h"

#include <cstdio>
#include <cstdlib>

#include "core/CoreServices.h"
#include "core/CrashFiles.h"
#include "core/Logger.h"
#include "platform/GraphicsTypes.h"
#include "platform/MessageBox.h"

XAF_REGISTER_CLASS_NO_FACTORY(ErrorManager, ErrorManager)

namespace {

ErrorManager::Handler& installedHandler() {
  static ErrorManager::Handler handler = &ErrorManager::runFatalSequence;
  return handler;
}

// Logs a line of the fatal sequence under the name every fatal report carries.
void logFatalLine(Logger* logger, const UString& text) {
  if (logger) logger->log(u"%s(): %s", u"ErrorManager::error", text);
}

}  // namespace

ErrorManager::ErrorManager() { XAF_LOG(u"Starting..."); }

ErrorManager::~ErrorManager() {}

void ErrorManager::errorV(std::u16string_view format, std::span<const FormatArg> args) {
  UString text = formatStringV(format, args);
  installedHandler()(text);
  // A handler that returns breaks the contract; end the program anyway.
  std::exit(-1);
}

ErrorManager::Handler ErrorManager::setHandler(Handler handler) {
  Handler previous = std::move(installedHandler());
  installedHandler() = std::move(handler);
  return previous;
}

void ErrorManager::runFatalSequence(const UString& text) {
  CoreServices& services = coreServices();
  Logger* logger = services.logger;

  // A step below that fails itself must not start the sequence over: keep the report, end now.
  static bool bRunning = false;
  if (bRunning) {
    logFatalLine(logger, text);
    std::fprintf(stderr, "Error\n%s\n", toUtf8(text).c_str());
    if (logger) logger->closeAndCopyToCrashLog();
    std::_Exit(-1);
  }
  bRunning = true;

  logFatalLine(logger, text);
  FatalErrorHooks& hooks = services.fatalErrorHooks;
  if (hooks.beginShutdown) hooks.beginShutdown();
  if (hooks.releaseGraphics) hooks.releaseGraphics(getCrashScreenshotPath());
  platform::showErrorMessageBox("Error", toUtf8(text));
  logFatalLine(logger, u"Forced exit.");
  if (logger) logger->closeAndCopyToCrashLog();
  std::exit(-1);
}

void ErrorManager::throwFatalError(const UString& text) { throw FatalError(text); }

UString getHRESULTString(std::int32_t code) {
  if (code >= 0) return u"S_OK";
  return formatString(u"%hs (0x%08x)", platform::DXGetErrorString(code), static_cast<std::uint32_t>(code));
}
