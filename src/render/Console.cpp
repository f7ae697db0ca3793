#include "render/Console.h"

#include <csignal>
#include <utility>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextScan.h"
#include "platform/InputTypes.h"
#include "render/Camera.h"
#include "render/DebugOverlay.h"
#include "render/FontGDI.h"
#include "runtime/EngineBuildSteps.h"
#include "runtime/TimeKeeper.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"

XAF_REGISTER_CLASS_NO_FACTORY(Console, Context)

Console::Console() {
  XAF_LOG(u"Starting console...");
  onPresentationRestored();
}

Console::~Console() = default;

void Console::addLine(UString text) {
  XAF_LOG(formatString(u"> %s", text));
  const bool bFollow = scrollLine == static_cast<std::int32_t>(lines.size()) - 1;
  lines.push_back(std::move(text));
  if (bFollow) scrollLine = static_cast<std::int32_t>(lines.size()) - 1;
}

void Console::onPresentationRestored() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  if (!graphics || graphics->viewportWidth <= 0 || graphics->viewportHeight <= 0) return;
  const float width = static_cast<float>(graphics->viewportWidth);
  const float height = static_cast<float>(graphics->viewportHeight);
  pCamera->position = Vector3f(0.0f, 0.0f, -width / 2.0f);
  pCamera->aspect = height / width;
}

void Console::tickContents(double, double) {
  XafInput* input = xaf ? xaf->pXafInput : nullptr;
  if (!input) return;
  if (!xaf->bRelease && input->isKeyDown(platform::DIK_LSHIFT) && input->wasKeyPressed(platform::DIK_GRAVE)) {
    bVisible = !bVisible;
    return;
  }
  if (!bVisible) return;

  // The character stays in the input service: other code sees it in this turn too.
  const char16_t typed = input->typedChar;
  if (typed == 13) {
    executeCommand(inputLine);
    inputLine.clear();
  } else if (typed == 8) {
    if (!inputLine.empty()) inputLine.pop_back();
  } else if (typed != 0) {
    inputLine.push_back(typed);
  }

  const std::int32_t newest = static_cast<std::int32_t>(lines.size()) - 1;
  if (input->isKeyDown(platform::DIK_PRIOR)) {
    if (scrollLine > 0) --scrollLine;
  } else if (input->isKeyDown(platform::DIK_NEXT)) {
    if (scrollLine < newest) ++scrollLine;
  }
}

void Console::executeCommand(const UString& text) {
  int number = 0;
  double seconds = 0.0;
  if (scanString(text, u"debug %d", &number) == 1) {
    xaf->debugLevel = number;
  } else if (scanString(text, u"fps %lf", &seconds) == 1) {
    if (xaf->timer) {
      const double now = xaf->getTime();
      xaf->timer->frameStart = now;
      xaf->timer->previousFrameStart = now;
      xaf->timer->frameInterval = seconds;
    }
  } else if (scanString(text, u"fontcache %d", &number) == 1) {
    if (xaf->pXafGraphics) xaf->pXafGraphics->bEnableFontCache = number != 0;
  } else if (scanString(text, u"rel %d", &number) == 1) {
    xaf->bRelease = number != 0;
  } else if (text == u"crash") {
    XAF_FATAL(u"Crash requested.");
  } else if (text == u"crash2") {
    // An access violation that nothing catches, raised as the signal itself: writing through a null
    // pointer is undefined behaviour and need not fault at all. The crash handler writes its files.
    std::raise(SIGSEGV);
  } else if (!text.empty()) {
    print(u"Unknown command: %s", text);
  }
}

void Console::renderContents() {
  if (!bVisible || !xaf) return;
  auto* font = static_cast<FontGDI*>(xaf->pDebugFont);
  if (!font) return;
  const WorldRect view = pCamera->getViewRect(0.0f);
  // No debug outlines around the text.
  const std::int32_t savedDebugLevel = std::exchange(xaf->debugLevel, 0);
  const float h = static_cast<float>(font->heightPixels);
  const float x = static_cast<float>(static_cast<int>(view.left));
  float y = static_cast<float>(static_cast<int>(view.bottom + h));
  const double frameTime = xaf->timer ? xaf->timer->frameStart : 0.0;
  const bool bCursorOn = static_cast<long long>(frameTime * 8.0) % 2 == 0;
  font->drawTextAt(x, y, 0.0f, UColor(0xffffffffu), 0, formatString(bCursorOn ? u"> %s_" : u"> %s", inputLine));
  for (std::int32_t index = scrollLine, drawn = 0; index >= 0 && drawn <= lineLimit; --index, ++drawn) {
    y += h;
    font->drawTextAt(x, y, 0.0f, UColor(0xffffffffu), 0, formatString(u"%s", lines[index]));
  }
  xaf->debugLevel = savedDebugLevel;
}

// ---- the engine's console ---------------------------------------------------------------------------
// Made after the debug font and deleted at shut-down step 3; it also brings the debug overlay, which
// is drawn with its camera. The engine never includes this folder: the console fills its build step.
namespace {

void buildConsole(Xaf& engine) {
  engine.pConsole = new Console;
  engine.drawDebugOverlay = &DebugOverlay::draw;
}

void releaseConsole(Xaf& engine) {
  engine.drawDebugOverlay = nullptr;
  delete std::exchange(engine.pConsole, nullptr);
}

const EngineBuildStepSeam::Filler consoleStep(EngineBuildSteps::CONSOLE, {&buildConsole, &releaseConsole});

}  // namespace
