/*
 * Lays out lines of text once and then moves them up the screen. The add functions put labels into
 * one holder object at the cursor and step the cursor down, so the order of the calls is the order
 * of the lines. Each tick shifts every label by the velocity, derives its alpha from its distance
 * to the view's edges and marks it deleted when it is far enough above. The camera is placed once
 * by the constructor; the labels themselves move.
 */
#include "frontend/ContextScrollText.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/BasicLink.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/Camera.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor WHITE{0xffffffffu};
constexpr UColor GREY{0xff808080u};
constexpr UColor SILVER{0xffc0c0c0u};
constexpr float LINE_SPACING = 1.15f;
// The gap between the two columns of a line, half on each side of the centre.
constexpr char16_t HALF_GAP[] = u"   ";

std::int32_t screenHeight() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenHeight : 480; }

bool isHighDetail() { return global && global->gameConfiguration->detail >= 1; }

UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

// With a screen height of 480 the camera looks at y = -240 and the cursor starts at 32 - 240 =
// -208, so the first line begins 32 units above the middle.
ContextScrollText::ContextScrollText() : lines(new XafBase), cursor(static_cast<float>(32 - screenHeight() / 2)) {
  bAutoDelete = true;
  addChild(lines);
  const float centre = static_cast<float>(-(screenHeight() / 2));
  pCamera->position.y = centre;
  pCamera->target.y = centre;
}

void ContextScrollText::tickContents(double time, double dt) {
  Context::tickContents(time, dt);
  // One rectangle serves labels of every depth, so the layers of a line, which share their y, fade
  // and vanish together.
  const WorldRect view = pCamera->getViewRect(0.0f);
  for (BasicLink* link = lines->firstChild; link; link = link->next) {
    auto* label = static_cast<TextLabel*>(link);
    label->setPosition(label->position + velocity * static_cast<float>(dt));
    const float y = label->position.y;
    float opacity = 1.0f;
    // With a view from -480 to 0, a line is invisible up to y = -448, half faded in at -384, full
    // from -320 to -128 and gone again at 0. The top is tested first, so it decides where the two
    // zones overlap in a low view.
    if (y > view.top - FADE_DISTANCE)
      opacity = std::clamp((view.top - y) / FADE_DISTANCE, 0.0f, 1.0f);
    else if (y < view.bottom + BOTTOM_MARGIN + FADE_DISTANCE)
      opacity = std::clamp((y - (view.bottom + BOTTOM_MARGIN)) / FADE_DISTANCE, 0.0f, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(255.0f * opacity);
    // Only the top byte is replaced, so each layer keeps its own colour; an opacity of 0.5 gives
    // alpha 127.
    label->color = UColor((label->color.argb & 0x00ffffffu) | alpha << 24);
    label->bHidden = alpha == 0;
    // The label is only marked here, which keeps the link valid for the loop's step to the next
    // one.
    if (y - REMOVAL_MARGIN > view.top) label->bDeleted = true;
  }
}

TextLabel* ContextScrollText::attachLabel(const Vector3f& at, const UString& text, FontQuad& font, UColor colour) {
  auto* label = new TextLabel(at, text, &font, colour);
  label->bShadow = false;
  lines->addChild(label);
  return label;
}

void ContextScrollText::addLine(float depth, UColor colour, const UString& left, const UString& right) {
  FontQuad& font = fontMedium();
  if (left.empty() && right.empty()) {
    // A blank line keeps the label's default flags.
    attachLabel(Vector3f(0.0f, cursor, depth), UString(), font, colour);
  } else if (right.empty()) {
    attachLabel(Vector3f(0.0f, cursor, depth), left, font, colour)->flags = TEXT_HCENTRE;
  } else {
    // An empty left text still comes here when the right one has content: the first column then
    // has no width, and the second begins at its usual place, half a gap right of the centre. With
    // a first column 100 wide and a half gap of 12, the label starts at -112, the first column
    // ends at -12 and the second begins at 12.
    UString first = left, second = right;
    if (isRightToLeft()) std::swap(first, second);
    // Measured with every glyph's spacing, so that widths add up as the pen advances: the first
    // column ends half a gap left of the centre and the second begins half a gap right of it.
    const float x = -font.getTextExtent(true, nullptr, 0, first + HALF_GAP).width;
    attachLabel(Vector3f(x, cursor, depth), first + HALF_GAP + HALF_GAP + second, font, colour)->flags =
        TEXT_LEFT | TEXT_VCENTRE;
  }
}

void ContextScrollText::addText(const UString& left, const UString& right) {
  // addLine leaves the cursor alone, so the copy and the white line get the same y.
  if (isHighDetail()) addLine(5.0f, GREY, left, right);
  addLine(0.0f, WHITE, left, right);
  // Empty texts move the cursor too, which is how a blank line makes its gap: a font height of 20
  // gives a step of 23.
  cursor -= static_cast<float>(fontMedium().fontHeight) * LINE_SPACING;
}

void ContextScrollText::addTitle(const UString& title) {
  FontQuad& font = fontLarge();
  struct Layer {
    float depth;
    UColor colour;
    bool bShadow;
  };
  for (const Layer layer : {Layer{10.0f, SILVER, true}, Layer{5.0f, GREY, true}, Layer{0.0f, WHITE, false}}) {
    TextLabel* label = attachLabel(Vector3f(0.0f, cursor, layer.depth), title, font, layer.colour);
    label->flags = TEXT_HCENTRE;
    label->bShadow = layer.bShadow;
  }
  cursor -= static_cast<float>(font.fontHeight) * LINE_SPACING;
}

void ContextScrollText::fillCredits() {
  addTitle(text(VELLARON));
  addText(text(QUORRELINDCAPS), u"");
  addText(u"", u"");
  addText(text(COPYRIGHT), u"");
  addText(u"", u"");
  // A single space stands in the right column of a heading's first lines: two-column lines keep
  // the heading in its column.
  addText(text(CREDITS1A1), u" ");
  addText(text(CREDITS1A2), u" ");
  addText(text(CREDITS1A3), text(CREDITS1B));
  addText(text(CREDITS2A), text(CREDITS2B1));
  addText(u"", text(CREDITS2B2));
  addText(text(CREDITS3A), text(CREDITS3B));
  addText(text(CREDITS4A), text(CREDITS4B));
  addText(text(CREDITS5A), text(CREDITS5B1));
  // CREDITS5B5 has no line in the roll.
  for (int key = CREDITS5B2; key <= CREDITS5B4; ++key) addText(u"", text(key));
  addText(text(CREDITS6A), text(CREDITS6B));
  addText(text(CREDITS10A), text(CREDITS10B1));
  // The loop relies on the keys being consecutive numbers. The empty left text keeps these lines
  // in the second column, under the heading's first entry.
  for (int key = CREDITS10B2; key <= CREDITS10B44; ++key) addText(u"", text(key));
}
