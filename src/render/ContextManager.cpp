#include "render/ContextManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "platform/Clock.h"
#include "platform/InputTypes.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/ReadyResources.h"
#include "render/ScreenTransition.h"
#include "render/TextAlignFlags.h"
#include "runtime/FocusManager.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

XAF_REGISTER_CLASS_NO_FACTORY(ContextManager, Context)

namespace {

// Readying the loaded resources takes what the last frame left over before its turn ended, less a
// margin, but never so little that it stalls nor so much that a frame is held up for long.
constexpr double READY_MARGIN_SECONDS = 0.002;
constexpr double READY_SLICE_MIN_SECONDS = 0.008;
constexpr double READY_SLICE_MAX_SECONDS = 0.030;

// The class name of an object, as the source spells it.
std::string className(const Context& context) {
  const char* mangled = typeid(context).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// The frame-rate display refreshes at most this often, so the figure stays readable.
constexpr double FPS_REFRESH_INTERVAL = 0.125;

void clearPointerFocus() {
  if (xaf && xaf->pFocusManager) xaf->pFocusManager->setFocus(nullptr);
}

XafInput* input() { return xaf ? xaf->pXafInput : nullptr; }

}  // namespace

ContextManager::ContextManager() {
  pointerLayer = new Context;
  if (auto makePointer = MousePointerSeam::get()) {
    mousePointer = makePointer();
    pointerLayer->addChild(mousePointer);
  }
  overlayLayer = new Context;
  auto makeTransition = ScreenTransitionSeam::get();
  transitionOverlay = makeTransition ? makeTransition() : new ScreenTransition;
  overlayLayer->addChild(transitionOverlay);
}

ContextManager::~ContextManager() {
  delete pointerLayer;
  delete overlayLayer;
  // A screen still stacked with bAutoDelete belongs to the stack, which would have deleted it on
  // removal; any other belongs to whoever made it and is only unlinked.
  while (Context* screen = getTop()) {
    removeChild(screen);
    if (screen->bAutoDelete) delete screen;
  }
}

Context* ContextManager::push(Context* screen) {
  screen->bFinished = false;
  addChild(screen);
  return screen;
}

Context* ContextManager::getTop() const { return static_cast<Context*>(lastChild); }

XafBase* ContextManager::pickNth(std::int32_t& n) {
  Context* top = getTop();
  return top ? top->pickNth(n) : nullptr;
}

bool ContextManager::removeFinishedScreens() {
  while (Context* top = getTop()) {
    if (!top->bFinished) return true;
    removeChild(top);
    top->onDeactivate(true);
    clearPointerFocus();
    activeContext = nullptr;
    if (topContext == top) topContext = nullptr;
    if (top->bAutoDelete) delete top;
  }
  return false;
}

void ContextManager::activateTop() {
  Context* top = topContext;
  // Which screen the player sees, for the log's reader: the class of each screen that comes on top.
  XAF_LOG(formatString(u"Activating %hs.", className(*top).c_str()));
  if (activeContext) activeContext->onDeactivate(false);
  clearPointerFocus();
  // The screen takes only what is typed for it: a key still held from the screen before (a fire key
  // that skipped a story) types nothing into it.
  if (XafInput* keys = input()) keys->forgetTyping();
  top->onActivate(top->bFirstActivation);
  top->bFirstActivation = false;
  transitionOverlay->target = 0.0f;
  activeContext = top;
}

void ContextManager::tickContents(double time, double dt) {
  if (!removeFinishedScreens()) {
    topContext = nullptr;
    bQuit = true;
    return;
  }
  topContext = getTop();
  if (topContext != activeContext) activateTop();

  Context* top = topContext;
  if (top->pointerContext) top->pointerContext->tick(time, dt);
  pointerLayer->update(time, dt);
  overlayLayer->update(time, dt);
  top->update(time, dt);

  XafInput* keys = input();
  if (top->bClosable && keys && keys->wasKeyPressed(platform::DIK_ESCAPE)) handleEscape();
  if (top->bSkippable && wasSkipPressed()) top->bFinished = true;
  if (confirmResult == 0) {
    if (auto* below = static_cast<Context*>(top->prev)) below->bFinished = true;
    confirmResult = -1;
  }
  readyResourcesInSpareTime();
}

void ContextManager::readyResourcesInSpareTime() {
  if (!global || !global->bReadyingResources || !xaf) return;
  const double spare = xaf->frameEndTime - xaf->waitStartTime;
  const double slice = std::clamp(spare - READY_MARGIN_SECONDS, READY_SLICE_MIN_SECONDS, READY_SLICE_MAX_SECONDS);
  Clock& clock = xaf->getClock();
  const std::int64_t deadline = clock.counterNanoseconds() + static_cast<std::int64_t>(slice * 1e9);
  if (readyRegisteredResourcesWhile([&] { return clock.counterNanoseconds() < deadline; })) {
    global->bReadyingResources = false;
    XAF_LOG(formatString(u"Resources ready at t=%.3lf sec.", xaf->getTime()));
  }
}

void ContextManager::handleEscape() {
  if (!topContext->bConfirmExit) {
    topContext->bFinished = true;
    return;
  }
  const TextTable& texts = *xaf->pLanguage;
  const UString question = texts.getText(CONFIRM);
  const UString yes = texts.getText(YES);
  const UString no = texts.getText(NO);
  auto makeBox = MessageBoxSeam::get();
  if (!makeBox) XAF_FATAL(u"No screen is registered under the name 'ContextMessageBox'.");
  push(makeBox(UString(), question, yes, no, &confirmResult));
}

bool ContextManager::wasSkipPressed() const {
  XafInput* keys = input();
  if (!keys) return false;
  if (global) {
    const GameConfiguration& options = *global->gameConfiguration;
    for (int player = 0; player < GameConfiguration::PLAYERS; ++player)
      if (keys->wasKeyPressed(options.keyFire[player]) || keys->wasKeyPressed(options.joystickFire[player]))
        return true;
  }
  return keys->isAnyContactPressed();
}

void ContextManager::renderContents() {
  if (!lastChild || !topContext) return;
  Context* top = topContext;
  top->draw();
  if (top->bShowPointer && xaf->bWindowActive) {
    if (top->pointerContext)
      top->pointerContext->render();
    else
      pointerLayer->draw();
  }
  overlayLayer->draw();
  if (!top->bHideFrameRate && global && global->gameConfiguration->bShowFps) drawFrameRate();
}

void ContextManager::drawFrameRate() {
  const double now = xaf->getTime();
  if (now > nextFpsUpdate) {
    nextFpsUpdate = now + FPS_REFRESH_INTERVAL;
    shownFps = static_cast<float>(xaf->measuredFps);
  }
  if (!global->fontSmall) return;
  const std::int32_t halfWidth = xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth / 2 : 400;
  const std::int32_t halfHeight = xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight / 2 : 240;
  global->fontSmall->drawTextAt(static_cast<float>(halfWidth - 2), static_cast<float>(halfHeight - 2), 0.0f,
                                UColor(0xffffffff), TEXT_RIGHT | TEXT_NOCACHE,
                                formatString(u"%.1lf", static_cast<double>(shownFps)));
}
