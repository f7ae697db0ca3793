#pragma once
// The clickable element of every menu screen: a framed box with a caption, a hint shown at the
// bottom of the screen while the pointer is on it, a highlight that fades in under the pointer, a
// short wobble when pressed and a clicked flag that its screen polls and clears. A plain item never
// clicks itself (screens use it as a framed label, usually disabled); the buttons and value items
// built on it call onClick.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "frontend/NavigableItem.h"

class FontQuad;
class NinePatchFrame;
class Texture;

class MenuItem : public NavigableItem {
 public:
  // Caption locations, as numeric-keypad positions around the frame.
  static constexpr std::int32_t CAPTION_LEFT = 4, CAPTION_INSIDE = 5, CAPTION_RIGHT = 6, CAPTION_ABOVE = 8;

  // At (x, y, z), or (-x, y, z) in a right-to-left language, with the "gui-game-editbox" frame
  // 256 wide and the caption on the reading order's start side.
  MenuItem(float x, float y, float z, const UString& caption, const UString& hint);
  ~MenuItem() override;

  // --- engine operations replaced ---
  // Children, hover, highlight, the click wobble and the caption colour.
  void tick(double time, double dt) override;
  // Drop shadow, frame, highlight, value, hint while hovered, and the caption.
  void render() override;

  // --- virtual operations added ---
  // A quarter of the frame's height below the centre, in pointer coordinates.
  Vector3f getNavigationPoint(std::int32_t i) override;
  // Draws the item's value at a world position; items without a value draw nothing.
  virtual void renderValue(float x, float y, float z);
  // Sets the clicked flag and plays "mouseClick".
  virtual void onClick();

  // --- frame ---
  // Both frames anew from skins 0 (normal) and 1 (highlight) of the texture, with these borders.
  void setFrame(Texture* texture, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  // Both frames to the width at the source's height.
  void setWidth(std::int32_t width);
  // The factor that fits the text into the frame: below 1 only when the text is wider than the
  // frame's width less its height and that room is more than 10 units.
  float getCaptionScale(const UString& text);

  float frameWidth() const;
  float frameHeight() const;

  // The value items' text: centred at a world point with the item's rotation, the scale and
  // currentColour, over a soft shadow four units below.
  void drawValueText(const Vector3f& at, const UString& text, const Vector3f& textScale);

  // --- fields, in their documented order ---
  UString caption;
  UString hint;
  UString disabledHint;  // shown instead of the hint while disabled
  std::int32_t captionLocation;
  bool bDisabled = false;
  bool bHovered = false;
  bool bForceHighlight = false;
  bool bClicked = false;  // set by onClick; the screen reads and clears it
  double highlight = 0.0;
  UColor normalColour{0xffff8080u};
  UColor highlightColour{0xffffffffu};
  UColor currentColour{0xffff8080u};
  // A half-transparent dark red: a disabled item stays dim. The art behind greyed rows keeps it
  // visible.
  UColor disabledColour{0x80800000u};
  FontQuad* font;
  float baseScale = 1.0f;
  float clickPulse = 0.0f;          // 1 at a press, falling to 0 within a quarter second
  NinePatchFrame* frame = nullptr;  // the item's own skin
  Renderable highlightFrame;        // owns its NinePatchFrame
};
