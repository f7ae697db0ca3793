/*
 * Draws and animates a framed menu button with a caption, a hint line and a hook for a value. The
 * constructor builds the frame before sizing it, because the width can only be set on an existing
 * frame. On each tick the pointer test drives two shared values, the highlight and the click
 * pulse, and from them come the item's scale and current colour. Rendering then reads these and
 * stacks drop shadow, frame, highlight frame, value, hint and caption, so a tick has to come first
 * for the picture to be current.
 */
#include "frontend/MenuItem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ErrorManager.h"
#include "frontend/ContextMenu.h"
#include "frontend/WidgetHelpers.h"
#include "render/Context.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

namespace {

// The highlight fades in and out within a quarter second; so does the wobble.
constexpr double FADE_RATE = 4.0;
// Multiplied by the click pulse, so the swing shrinks as the pulse runs out.
constexpr float WOBBLE_DEPTH = 0.15f;
constexpr UColor DROP_SHADOW_COLOUR{0x40000000u};
constexpr float DROP_SHADOW_OFFSET = -4.0f;
constexpr UColor HINT_COLOUR{0xffffffffu};
constexpr UColor HINT_SHADOW_COLOUR{0x80000000u};
constexpr UColor CAPTION_SHADOW_COLOUR{0x40000000u};
constexpr UColor VALUE_SHADOW_COLOUR{0x40000000u};
// The caption's distance from the frame at the locations beside and above it.
constexpr float CAPTION_GAP = 5.0f;

XafInput& input() {
  XAF_ASSERT(xaf != nullptr && xaf->pXafInput != nullptr);
  return *xaf->pXafInput;
}

FontQuad* fontForViewport() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  // The width test keeps the division from a zero screen width. Exactly half still takes the
  // medium font: 320 of 640 gives medium, 300 of 640 gives small.
  const bool bSmallViewport =
      graphics && graphics->screenWidth > 0 &&
      static_cast<float>(graphics->viewportWidth) / static_cast<float>(graphics->screenWidth) < 0.5f;
  return bSmallViewport ? &fontSmall() : &fontMedium();
}

// Whether a screen on top of the root context's stack covers the item's screen: a message box draws
// the screen below it as a still picture.
bool isCovered(XafBase& item) {
  const ContextManager* manager = global ? global->contextManager : nullptr;
  const XafBase* top = manager ? manager->getTop() : nullptr;
  bool bStacked = false;
  // Walks from the item to the root. Meeting the top screen means the item is in view; passing the
  // manager without meeting it means covered. An item whose parents never include the manager
  // counts as uncovered.
  for (const XafBase* up = &item; up; up = up->getParentObject()) {
    if (up == top) return false;
    bStacked = bStacked || up == manager;
  }
  return bStacked;
}

}  // namespace

MenuItem::MenuItem(float x, float y, float z, const UString& caption, const UString& hint)
    : caption(caption),
      hint(hint),
      captionLocation(ContextMenu::sharedState().readingOrderLayout.captionStart),
      font(fontForViewport()) {
  bHasInvXform = true;
  // Right-to-left layouts mirror the position about the centre: x = -100 becomes 100.
  setPosition(isRightToLeft() ? -x : x, y, z);
  setFrame(findTexture(u"gui-game-editbox"), 25, 0, 0, 25);
  setWidth(256);
}

MenuItem::~MenuItem() = default;

float MenuItem::frameWidth() const { return frame ? frame->width : 0.0f; }
float MenuItem::frameHeight() const { return frame ? frame->height : 0.0f; }

// Builds the normal frame from the texture's skin 0 and the highlight from skin 1. The previous
// width is not carried over, so setWidth has to follow, as in the constructor.
void MenuItem::setFrame(Texture* texture, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
  // The renderables own their frames: replacing the skins deletes the old ones.
  if (bOwnsSkin) delete pSkin;
  pSkin = nullptr;
  if (highlightFrame.bOwnsSkin) delete highlightFrame.pSkin;
  highlightFrame.pSkin = nullptr;
  frame = makeFrame(frameSkinOf(texture, 0), left, top, right, bottom, 0.0f, 0.0f);
  bOwnsSkin = true;
  setSkin(frame);
  highlightFrame.bOwnsSkin = true;
  highlightFrame.setPlacement(makeFrame(frameSkinOf(texture, 1), left, top, right, bottom, 0.0f, 0.0f), &position,
                              &rotation, &scale);
}

void MenuItem::setWidth(std::int32_t width) {
  frame->setSize(static_cast<float>(width), -1.0f);
  // The cast relies on setFrame having given the highlight a nine-patch frame. Both frames get the
  // same width so that the highlight covers the normal one.
  static_cast<NinePatchFrame*>(highlightFrame.pSkin)->setSize(static_cast<float>(width), -1.0f);
  updateXform();
  highlightFrame.updateXform();
}

// Shrinks a text that is too wide and never enlarges one. With a frame 256 wide and 56 high the
// room is 200, so a text of 250 gets 0.8. A room of 10 or less leaves the scale at 1, which also
// rules out zero and negative scales.
float MenuItem::getCaptionScale(const UString& text) {
  const float textWidth = font->getTextExtent(false, nullptr, 0, text).width;
  const auto room = static_cast<std::int32_t>(frameWidth() - frameHeight());
  if (room > 10 && textWidth > static_cast<float>(room)) return static_cast<float>(room) / textWidth;
  return 1.0f;
}

void MenuItem::tick(double time, double dt) {
  NavigableItem::tick(time, dt);
  XafInput& keys = input();
  const Context* context = Context::getCurrent();
  const Vector3f pointer = context ? context->pointerPos : Vector3f();
  // Divides by the base scale, not the wobbling one, so the area that reacts to the pointer stays
  // steady during a click.
  const Vector3f local = (pointer - position) * (1.0f / baseScale);
  bHovered = (frame && frame->isPointInside(local.x, local.y, local.z)) || bForceHighlight;

  // With key input the highlight switches at once and shows only while contact 0 is held;
  // otherwise it fades.
  if (keys.inputMode == INPUT_MODE_KEYS)
    highlight = bHovered && keys.isContactDown(0) ? 1.0 : 0.0;
  else
    highlight += bHovered ? FADE_RATE * dt : -FADE_RATE * dt;
  highlight = std::clamp(highlight, 0.0, 1.0);

  // The decay comes before the press test, so a new press starts this tick at the full 1.
  clickPulse = std::max(0.0f, clickPulse - static_cast<float>(FADE_RATE * dt));
  if (bHovered && !bDisabled && keys.isAnyContactPressed()) clickPulse = 1.0f;

  // The sine is zero at pulse 1 and the product is zero at pulse 0, so the wobble starts and ends
  // without a jump. At pulse 0.75 the sine is 1 and s is 1.1125; at 0.25 it is -1 and s is 0.9625.
  const float s = 1.0f + WOBBLE_DEPTH * clickPulse * std::sin(-2.0f * std::numbers::pi_v<float> * clickPulse);
  // The height takes the reciprocal, so the item squashes and stretches with its area unchanged.
  setScale(baseScale * s, baseScale / s, 1.0f);

  if (bDisabled)
    currentColour = disabledColour;
  else
    currentColour.setLerp(normalColour, highlightColour, static_cast<float>(highlight));
}

void MenuItem::render() {
  if (bHidden) return;
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  if (graphics && graphics->bTextShadows && frame) {
    Renderable shadow;
    const Vector3f at(position.x, position.y + DROP_SHADOW_OFFSET, position.z);
    shadow.setPlacement(frame, &at, &rotation, &scale);
    shadow.color = DROP_SHADOW_COLOUR;
    shadow.render();
    // The shadow only borrows the item's frame; the pointer is cleared before the local renderable
    // is destroyed.
    shadow.pSkin = nullptr;
  }
  NavigableItem::render();
  if (!bDisabled && highlight > 0.0) {
    // Placed anew each frame so that the highlight follows the item's position and wobble.
    highlightFrame.setPlacement(nullptr, &position, &rotation, &scale);
    // The clamp in tick keeps the product within 0 to 255; a highlight of 0.5 gives 127.
    highlightFrame.color = UColor::fromChannels(static_cast<std::uint8_t>(highlight * 255.0), 255, 255, 255);
    highlightFrame.render();
  }
  renderValue(position.x, position.y, position.z);

  // The hint line belongs to the screen the pointer is on: a covered screen's item shows none.
  if (bHovered && !isCovered(*this)) {
    // The origin is the screen's centre, so this is two units above the lower edge: -238 at a
    // height of 480.
    const float bottom = 2.0f - static_cast<float>(graphics ? graphics->screenHeight : 480) / 2.0f;
    fontSmall().drawShadowedTextAt(0.0f, bottom, 0.0f, HINT_COLOUR, Vector3f(0.0f, -1.0f, 0.0f), HINT_SHADOW_COLOUR,
                                   bDisabled ? disabledHint : hint);
  }

  const float w = frameWidth(), h = frameHeight();
  Vector3f offset;
  std::int32_t flags = 0;
  float captionScale = 1.0f;
  switch (captionLocation) {
    case CAPTION_LEFT:
      offset = Vector3f(-w / 2.0f - CAPTION_GAP, 0.0f, 0.0f);
      flags = TEXT_VCENTRE | TEXT_RIGHT;
      break;
    case CAPTION_INSIDE:
      flags = TEXT_VCENTRE | TEXT_HCENTRE;
      // Only a caption inside the frame has limited room, so only this one is shrunk.
      captionScale = getCaptionScale(caption);
      break;
    case CAPTION_RIGHT:
      offset = Vector3f(w / 2.0f + CAPTION_GAP, 0.0f, 0.0f);
      flags = TEXT_VCENTRE | TEXT_LEFT;
      break;
    case CAPTION_ABOVE:
      offset = Vector3f(0.0f, h / 2.0f + CAPTION_GAP, 0.0f);
      flags = TEXT_BOTTOM | TEXT_HCENTRE;
      break;
    default:
      XAF_FATAL(u"Invalid caption location.");
  }
  // Through the item's transform, so that the caption follows the wobble.
  Renderable text;
  const Vector3f at = local2world(offset);
  const Vector3f textScale = scale * captionScale;
  text.setPlacement(nullptr, &at, &rotation, &textScale);
  text.color = currentColour;
  if (bDisabled) {
    // Dim by design; the light plate under it keeps it in sight on the dark frames and the stars.
    drawTextPlate(*font, text, flags, caption, LIGHT_TEXT_PLATE, TEXT_PLATE_RIM);
    font->drawText(text, flags, caption);
  } else
    font->drawShadowedText(text, flags, Vector3f(0.0f, -4.0f, 0.0f), CAPTION_SHADOW_COLOUR, caption);
}

// Offers a single point, a quarter of the frame's height below the centre; any other index ends
// the list. The item must sit under a context, since the result of findContext is dereferenced.
Vector3f MenuItem::getNavigationPoint(std::int32_t i) {
  if (i != 0) return END_OF_POINTS;
  const Vector3f point(position.x, position.y - frameHeight() * 0.25f, position.z);
  return ContextMenu::worldToPointer(*static_cast<Context*>(findContext()), point);
}

void MenuItem::renderValue(float, float, float) {}

// Takes rotation and colour from the item but the scale from the caller, so a value follows the
// wobble only if the scale passed in contains it.
void MenuItem::drawValueText(const Vector3f& at, const UString& text, const Vector3f& textScale) {
  Renderable value;
  value.setPlacement(nullptr, &at, &rotation, &textScale);
  value.color = currentColour;
  if (bDisabled) drawTextPlate(*font, value, TEXT_VCENTRE | TEXT_HCENTRE, text, LIGHT_TEXT_PLATE, TEXT_PLATE_RIM);
  font->drawShadowedText(value, TEXT_VCENTRE | TEXT_HCENTRE, Vector3f(0.0f, -4.0f, 0.0f), VALUE_SHADOW_COLOUR, text);
}

void MenuItem::onClick() {
  bClicked = true;
  playSound(u"mouseClick");
}
