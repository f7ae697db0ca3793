/*
 * Sets the page up entirely in its constructor, with a time limit, a version label and a filled
 * text roll, and leaves the running and ending to the base page.
 */
#include "frontend/ContextCredits.h"

#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "frontend/ContextScrollText.h"
#include "frontend/WidgetHelpers.h"
#include "render/ContextBlender.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};

// The fallback size of 800 by 480 lets the label be placed even when there is no graphics object.
std::int32_t screenWidth() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800; }
std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

}  // namespace

ContextCredits::ContextCredits() : scrollText(new ContextScrollText) {
  duration = DURATION;
  bAutoDelete = true;
  bSkippable = true;
  if (global) underlay = global->backgroundContext;
  const UString version = formatString(u"%s %dx", getVersionString(), xaf ? xaf->hq2x : 1);
  // Coordinates run from the screen's centre, so 800 by 480 gives 396 and -238, just inside the
  // bottom-right corner. The right and bottom flags make the text extend inwards from there.
  auto* label = new TextLabel(
      Vector3f(static_cast<float>(screenWidth() / 2 - 4), static_cast<float>(2 - screenHeight() / 2), 0.0f), version,
      &fontSmall(), WHITE);
  label->flags = TEXT_RIGHT | TEXT_BOTTOM;
  label->bShadow = false;
  addChild(label);
  scrollText->fillCredits();
  addChild(scrollText);
}
