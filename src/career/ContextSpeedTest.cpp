/*
 * Samples the frame rate for a fixed time and lets the wizard go on only when the average reaches
 * MIN_FPS. The constructor disables Next and enters STATE_MEASURING; each tick in that state adds
 * one reading and moves the bar. Once the time is over, finishMeasuring judges the average, shows
 * the verdict and enters STATE_DONE, which ends the sampling.
 */
#include "career/ContextSpeedTest.h"

#include <numbers>

#include "career/ContextNetworkConfiguration.h"
#include "core/TextFormat.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/ExplosionBurst.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
// The burst that opens the measurement: particles flying out in every direction, each living a
// third to half a second.
constexpr std::int32_t BURST_COUNT = 50;
constexpr float BURST_DISTANCE_MIN = 50.0f, BURST_DISTANCE_MAX = 500.0f;
constexpr float BURST_SIZE_MIN = 4.0f, BURST_SIZE_MAX = 10.0f;
// Turning these into rates swaps their order: the longest life, 0.5 s, gives the lowest rate, 2
// per second, and 0.333 s gives the highest, about 3. That is why BURST_LIFE_MAX is passed first.
constexpr double BURST_LIFE_MIN = 0.333, BURST_LIFE_MAX = 0.5;

UString text(int key) { return UString(xaf->pLanguage->getText(key)); }
std::int32_t screenHeight() { return xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

}  // namespace

// The readings come through a callable, by default the engine's measured rate, so another source
// can be put in its place without touching the measuring code.
ContextSpeedTest::ContextSpeedTest() : frameRate([] { return xaf->measuredFps; }) {
  bAutoDelete = true;
  underlay = global->backgroundContext;
  const auto top = static_cast<float>(cornerY);
  auto* title = new TextLabel(Vector3f(0.0f, top, 0.0f), text(FPSTESTTITLE), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);
  messages = new MessageViewer;
  messages->centreOnScreen();
  addChild(messages);
  nextButton = addCornerButtons(text(CANCEL), text(NEXT));
  nextButton->bDisabled = true;
  progressBar = new PercentageBar(findTexture(u"percentageBar"), 0, 1);
  // A quarter of the screen height below the centre: with the fallback height of 480 this is y =
  // -120.
  progressBar->setPosition(0.0f, static_cast<float>(-(screenHeight() / 4)), 0.0f);
  addChild(progressBar);
  messages->addMessage(text(FPSTESTINTRO1));
  messages->addMessage(text(FPSTESTINTRO2));
  // Lifetimes become rates: a particle lives 1 / rate seconds.
  addChild(new ExplosionBurst(BURST_COUNT, 0.0f, 0.0f, 0.0f, BURST_DISTANCE_MIN, BURST_DISTANCE_MAX, 0.0f,
                              2.0f * std::numbers::pi_v<float>, BURST_SIZE_MIN, BURST_SIZE_MAX, WHITE,
                              1.0 / BURST_LIFE_MAX, 1.0 / BURST_LIFE_MIN));
  setState(STATE_MEASURING, 0.0);
}

void ContextSpeedTest::tickContents(double time, double dt) {
  ContextMenu::tickContents(time, dt);
  if (state == STATE_MEASURING) {
    // The result is the plain mean of one reading per tick, not frames divided by elapsed time:
    // readings of 60 and 30 give 45.
    fpsSum += static_cast<float>(frameRate());
    ++fpsCount;
    // The bar shows the share of time left, from 1 downwards. On the last tick the value falls
    // just below 0, because measuring ends only once the time is exceeded, but finishMeasuring
    // hides the bar in that same tick.
    progressBar->setValue(static_cast<float>((MEASURE_SECONDS - timeInState) / MEASURE_SECONDS));
    if (timeInState > MEASURE_SECONDS) finishMeasuring();
  }
  if (nextButton->bClicked) {
    nextButton->bClicked = false;
    bFinished = true;
    global->contextManager->push(new ContextNetworkConfiguration);
  }
}

void ContextSpeedTest::finishMeasuring() {
  // With no readings the average is 0 rather than a division by zero.
  const float average = fpsCount > 0 ? fpsSum / static_cast<float>(fpsCount) : 0.0f;
  messages->addMessage(formatString(text(FPSTESTRESULT), static_cast<double>(average)));
  // An average exactly equal to MIN_FPS passes. In the other branch Next keeps the disabled state
  // it got in the constructor, so the wizard cannot continue from this page.
  if (average >= MIN_FPS) {
    messages->addMessage(text(SUCCESS));
    nextButton->bDisabled = false;
  } else {
    messages->addMessage(text(FPSTESTFAIL1));
    messages->addMessage(formatString(text(FPSTESTFAIL2), static_cast<double>(MIN_FPS)));
    messages->addMessage(text(FAILED));
  }
  // Leaving STATE_MEASURING keeps the next tick from adding readings and posting the verdict a
  // second time.
  setState(STATE_DONE, 0.0);
  progressBar->bHidden = true;
}
