#include "core/ErrorManager.h"

#include <cstdio>
#include <cstdlib>

#include "core/CoreServices.h"
#include "core/CrashFiles.h"
#include "core/Logger.h"
#include "platform/MessageBox.h"

namespace {

ErrorManager::Handler& installedHandler() {
  static ErrorManager::Handler handler = &ErrorManager::runFatalSequence;
  return handler;
}

// Logs a line of the fatal sequence under the name every fatal report carries.
void logFatalLine(Logger* logger, const UString& text) {
  if (logger) logger->log(u"%s(): %s", u"ErrorManager::error", text);
}

// Result codes of the graphics device layer and the general ones it passes through, by name.
struct ResultName {
  std::uint32_t code;
  const char16_t* name;
};

// Device codes are facility 0x876 with the code in the low word.
constexpr std::uint32_t deviceCode(std::uint32_t code) { return 0x88760000u | code; }

constexpr ResultName kResultNames[] = {
    {deviceCode(2072), u"D3DERR_WRONGTEXTUREFORMAT"},
    {deviceCode(2073), u"D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {deviceCode(2074), u"D3DERR_UNSUPPORTEDCOLORARG"},
    {deviceCode(2075), u"D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {deviceCode(2076), u"D3DERR_UNSUPPORTEDALPHAARG"},
    {deviceCode(2077), u"D3DERR_TOOMANYOPERATIONS"},
    {deviceCode(2078), u"D3DERR_CONFLICTINGTEXTUREFILTER"},
    {deviceCode(2079), u"D3DERR_UNSUPPORTEDFACTORVALUE"},
    {deviceCode(2081), u"D3DERR_CONFLICTINGRENDERSTATE"},
    {deviceCode(2082), u"D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {deviceCode(2086), u"D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {deviceCode(2087), u"D3DERR_DRIVERINTERNALERROR"},
    {deviceCode(2150), u"D3DERR_NOTFOUND"},
    {deviceCode(2151), u"D3DERR_MOREDATA"},
    {deviceCode(2152), u"D3DERR_DEVICELOST"},
    {deviceCode(2153), u"D3DERR_DEVICENOTRESET"},
    {deviceCode(2154), u"D3DERR_NOTAVAILABLE"},
    {deviceCode(2155), u"D3DERR_INVALIDDEVICE"},
    {deviceCode(2156), u"D3DERR_INVALIDCALL"},
    {deviceCode(2157), u"D3DERR_DRIVERINVALIDCALL"},
    {deviceCode(380), u"D3DERR_OUTOFVIDEOMEMORY"},
    {deviceCode(540), u"D3DERR_WASSTILLDRAWING"},
    {deviceCode(2900), u"D3DXERR_CANNOTMODIFYINDEXBUFFER"},
    {deviceCode(2901), u"D3DXERR_INVALIDMESH"},
    {deviceCode(2902), u"D3DXERR_CANNOTATTRSORT"},
    {deviceCode(2903), u"D3DXERR_SKINNINGNOTSUPPORTED"},
    {deviceCode(2904), u"D3DXERR_TOOMANYINFLUENCES"},
    {deviceCode(2905), u"D3DXERR_INVALIDDATA"},
    {deviceCode(2906), u"D3DXERR_LOADEDMESHASNODATA"},
    {deviceCode(2907), u"D3DXERR_DUPLICATENAMEDFRAGMENT"},
    {deviceCode(2908), u"D3DXERR_CANNOTREMOVELASTITEM"},
    {0x80004001u, u"E_NOTIMPL"},
    {0x80004002u, u"E_NOINTERFACE"},
    {0x80004003u, u"E_POINTER"},
    {0x80004004u, u"E_ABORT"},
    {0x80004005u, u"E_FAIL"},
    {0x8000FFFFu, u"E_UNEXPECTED"},
    {0x80070005u, u"E_ACCESSDENIED"},
    {0x80070006u, u"E_HANDLE"},
    {0x8007000Eu, u"E_OUTOFMEMORY"},
    {0x80070057u, u"E_INVALIDARG"},
};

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
  const std::uint32_t bits = static_cast<std::uint32_t>(code);
  const char16_t* name = u"Unknown";
  for (const ResultName& entry : kResultNames) {
    if (entry.code == bits) {
      name = entry.name;
      break;
    }
  }
  return formatString(u"%s (0x%08x)", name, bits);
}
