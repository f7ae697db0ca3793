/*
 * Builds the video options as rows that hold pointers to what they edit: the mode row to an index
 * kept here, the others to fields of the configuration. The constructor walks the device's mode
 * list to turn it into names and an index, and the final deactivation walks it again to turn the
 * index back into a size. Both walks must therefore see the same modes in the same order. In
 * between, the tick only keeps letterbox in step with full screen.
 */
#include "frontend/ContextAdvancedOptions.h"

#include "core/BasicLink.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemChoice.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/VideoMode.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr std::int32_t MIN_FPS = 25, MAX_FPS = 125, FPS_STEP = 5;
// The checkbox column's x, mirrored by the reading order on top of the items' own mirroring, so
// that it stays on the left in both.
constexpr float CHECKBOX_X = 103.0f;

// The device's modes in its order; none without a device.
template <typename Visit>
void forEachVideoMode(Visit visit) {
  // The visitors dereference xaf->pXafGraphics without a test of their own, since they run only
  // past this one.
  if (!xaf || !xaf->pXafGraphics) return;
  for (BasicLink* link = xaf->pXafGraphics->videoModes.firstChild; link; link = link->next)
    visit(*static_cast<VideoMode*>(link));
}

}  // namespace

ContextAdvancedOptions::ContextAdvancedOptions() : OptionsPage(text(ADVANCEDOPTIONS)) {
  std::int32_t index = 0;
  forEachVideoMode([&](const VideoMode& mode) {
    videoModeNames.push_back(mode.describe());
    const XafGraphics& graphics = *xaf->pXafGraphics;
    // The walk does not stop at a match, so modes 2, 3 and 4 of the current size leave
    // selectedMode at 4.
    if (mode.width == graphics.videoModeWidth && mode.height == graphics.videoModeHeight) selectedMode = index;
    ++index;
  });

  GameConfiguration& config = options();
  const float d = sharedState().readingOrderLayout.layoutSignF;
  // The cast drops the fraction so that the rows start on a whole unit: a spacing of 45 gives
  // 112.5, hence 112.
  const float y0 = static_cast<float>(static_cast<std::int32_t>(2.5f * static_cast<float>(itemSpacing)));
  // The last index is the count less one: three modes give the range 0 to 2, no modes 0 to -1.
  addItem(new MenuItemTextChoice(0.0f, y0, 0.0f, &selectedMode, 0, static_cast<std::int32_t>(videoModeNames.size()) - 1,
                                 &videoModeNames, text(VIDEOMODE), text(VIDEOMODEHINT)));
  addItem(new MenuItemChoice(0.0f, y0 - rows(1), 0.0f, &config.maxFps, MIN_FPS, MAX_FPS, FPS_STEP, text(MAXIMUMFPS),
                             text(MAXIMUMFPSHINT)));
  fullScreen = new MenuItemCheckbox(-CHECKBOX_X * d, y0 - rows(2), 0.0f, &config.bFullScreen, text(FULLSCREEN),
                                    text(FULLSCREENHINT));
  addItem(fullScreen);
  letterbox = new MenuItemCheckbox(CHECKBOX_X * d, y0 - rows(2), 0.0f, &config.bLetterbox, text(LETTERBOX),
                                   text(LETTERBOXHINT));
  addItem(letterbox);
  addItem(new MenuItemCheckbox(-CHECKBOX_X * d, y0 - rows(3), 0.0f, &config.bVSync, text(VSYNC), text(VSYNCHINT)));
  addItem(new MenuItemCheckbox(-CHECKBOX_X * d, y0 - rows(4), 0.0f, &config.bBilinearFilter, text(BILINEARFILTER),
                               text(BILINEARFILTERHINT)));
  addItem(
      new MenuItemCheckbox(-CHECKBOX_X * d, y0 - rows(5), 0.0f, &config.bShowFps, text(SHOWFPS), text(SHOWFPSHINT)));
  addBackItem();
}

void ContextAdvancedOptions::onDeactivate(bool bFinal) {
  OptionsPage::onDeactivate(bFinal);
  if (!bFinal) return;
  // Without modes there is no size to choose: the current one stays.
  std::int32_t width = -1, height = -1, index = 0;
  forEachVideoMode([&](const VideoMode& mode) {
    // The count moves on at every visit, matching or not, which keeps it equal to the index the
    // constructor gave the mode.
    if (index++ != selectedMode) return;
    width = mode.width;
    height = mode.height;
  });
  global->applyConfiguration(width, height);
}

void ContextAdvancedOptions::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  // Set after the menu's tick, so a change of full screen made in that tick shows on letterbox at
  // once.
  letterbox->bDisabled = !options().bFullScreen;
}
