// The program entry: the crash handler first, then the arguments, the one-running-copy check, the
// window "Vellaron OMVA" and the message loop, which builds the engine once the window is in front
// and runs one engine turn whenever no message waits.

#include <cstdio>
#include <memory>
#include <string>

#include "core/CrashFiles.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/CloseRequestSignals.h"
#include "platform/CrashHandler.h"
#include "platform/HttpLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstanceLock.h"
#include "platform/Window.h"
#include "render/GameGlobal.h"
#include "runtime/Shell.h"
#include "runtime/ShellWindow.h"

namespace {

// The platform window as the shell sees it.
class MainWindow final : public ShellWindow {
 public:
  explicit MainWindow(platform::Window& window) : window(window) {}
  bool nextMessage(platform::WindowMessage& message) override { return window.pollMessage(message); }
  void postMessage(const platform::WindowMessage& message) override { window.postMessage(message); }
  bool isForeground() const override { return window.isForeground(); }
  void beginClosing() override { window.beginClosing(); }
  void destroy() override { window.destroy(); }

 private:
  platform::Window& window;
};

}  // namespace

int main(int argc, char** argv) {
  platform::CrashHandler::install({toUtf8(getCrashDumpPath()), toUtf8(getLogFilePath()), toUtf8(getCrashLogPath())});

  // Before any thread exists; torn down after the engine has joined its request workers.
  platform::HttpLibrary httpLibrary;

  setCommandLineArguments(argc, argv);
  UString executableName = getFileName(fromUtf8(argc > 0 && argv[0] ? argv[0] : ""));
  if (executableName.empty() || executableName == u"." || executableName == u"..") executableName = u"vellaron";

  // Without a usable data folder the program still runs, but the user must know that nothing of
  // this run is kept, nor is a second copy kept out.
  if (const UString problem = checkUserDataFolder(); !problem.empty())
    platform::showErrorMessageBox("Vellaron OMVA", toUtf8(problem));

  // One running copy per program name; a second one ends at once, without a message.
  platform::SingleInstanceLock instance(toUtf8(getUserDataFolder() + executableName + u".lock"));
  if (instance.isHeldElsewhere()) return 0;

  std::string error;
  std::unique_ptr<platform::Window> window = platform::Window::create("Vellaron OMVA", 50, 50, 100, 100, &error);
  if (!window) {
    std::fprintf(stderr, "Vellaron OMVA: no window: %s\n", error.c_str());
    return 0;
  }
  // Installed after the window, so these handlers replace any that the window's library set.
  platform::CloseRequestSignals closeRequests;

  MainWindow shellWindow(*window);
  XafSetup setup;
  setup.window = window.get();
  Shell shell(shellWindow, setup, makeGameGlobals());
  return shell.run();
}
