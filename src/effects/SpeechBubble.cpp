/*
 * Shows a wrapped text in a frame sized to fit it, for a limited time. setText builds the text
 * block, fits the frame around it and starts the countdown in timeLeft; tick runs that down, and
 * render draws only while some is left. The frame takes the renderable's full scale, mirroring
 * included, while the text is laid out separately from the frame's centre with a positive
 * horizontal scale.
 */
#include "effects/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/NinePatchFrame.h"
#include "render/Quad.h"
#include "render/TextAlignFlags.h"
#include "render/TextBlock.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr UColor SHADOW_COLOUR{0x40000000u};
constexpr float SHADOW_DROP = -4.0f;
// The first line's top lies this far above the text's centred place: the frame's bottom border
// holds the tail, so the body's middle sits higher than the frame's.
constexpr float TEXT_RAISE = 5.0f;

float truncated(float value) { return std::trunc(value); }

}  // namespace

SpeechBubble::SpeechBubble(std::int32_t style) : style(style), pFont(findFont(u"fontSmall")) {
  auto* frame = new NinePatchFrame(findQuad(style != 0 ? u"gui-game-speechBubble:1" : u"gui-game-speechBubble:0"));
  frame->setBorders(BORDER_LEFT, BORDER_TOP, BORDER_BOTTOM, BORDER_RIGHT);
  pSkin = frame;
  bOwnsSkin = true;
  updateXform();
  // The empty text leaves timeLeft at 0, so a bubble that gets no text before its first tick is
  // marked deleted then, unless bRemoveWhenDone is cleared.
  setText(0.0f, UString(), 0.0);
}

SpeechBubble::~SpeechBubble() { delete pTextBlock; }

NinePatchFrame* SpeechBubble::getFrame() const { return static_cast<NinePatchFrame*>(pSkin); }

void SpeechBubble::setText(float maxWidth, const UString& text, double duration) {
  if (text.empty()) {
    timeLeft = 0.0;
    return;
  }
  // By length, 40 characters show for 4 s, while 10 would give 1 s and are raised to 2.5 s.
  // Mark-up characters count towards the length too.
  timeLeft = duration > 0.0
                 ? duration
                 : std::max(SECONDS_PER_CHARACTER * static_cast<double>(text.length()), MIN_AUTOMATIC_DURATION);
  if (maxWidth <= 0.0f) {
    const std::int32_t screenWidth = xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800;
    // A screen 800 wide gives 266, which leaves 246 for the text once the padding is taken off.
    maxWidth = static_cast<float>(screenWidth / 3);
  }
  delete pTextBlock;
  pTextBlock = new TextBlock(*pFont, maxWidth - PADDING, -1.0f, text);

  NinePatchFrame* frame = getFrame();
  frame->setSize(std::max(truncated(pTextBlock->width + PADDING), static_cast<float>(MIN_SIDE)),
                 std::max(truncated(pTextBlock->height + PADDING), static_cast<float>(MIN_SIDE)));
  frame->setAnchor(1);
  // The frame's size and anchor have just changed, and drawText relies on the bounds centre that
  // belongs to them.
  updateXform();
}

void SpeechBubble::tick(double time, double dt) {
  XafBase::tick(time, dt);
  timeLeft -= dt;
  if (timeLeft <= 0.0 && bRemoveWhenDone) bDeleted = true;
}

void SpeechBubble::render() {
  if (bHidden || timeLeft <= 0.0) return;
  if (xaf->pXafGraphics && xaf->pXafGraphics->bTextShadows) {
    Renderable shadow;
    shadow.color = SHADOW_COLOUR;
    const Vector3f at = position + Vector3f(0.0f, SHADOW_DROP, 0.0f);
    // The shadow is the same frame mesh, drawn first and 4 units lower in translucent black.
    shadow.setPlacement(pSkin, &at, &rotation, &scale);
    shadow.render();
  }
  Renderable::render();
  drawText();
}

void SpeechBubble::drawText() {
  if (!pTextBlock) return;
  const float scaleX = std::fabs(scale.x);
  // The frame's centre in the world.
  const float cx = truncated(boundsCentre.x);
  const float cy = truncated(boundsCentre.y);
  Renderable pen;
  pen.bSkipVisibility = true;
  const Vector3f readable(scaleX, scale.y, scale.z);
  // Text hangs from its top edge: a block 40 high at scale 1 starts 20 + 5 = 25 above the centre.
  float y = cy + truncated((pTextBlock->height / 2 + TEXT_RAISE) * scale.y);
  for (const TextLine* line : pTextBlock->getLines()) {
    // Each line is centred by its own width, then its spans follow one another from the left.
    float x = cx + truncated(-(line->width / 2) * scaleX);
    for (const TextSpan* span : line->getSpans()) {
      pen.color = span->colour == TextSpan::DEFAULT_TEXT_COLOUR ? textColour : span->colour;
      const Vector3f at(x, y, position.z);
      pen.setPlacement(nullptr, &at, nullptr, &readable);
      pFont->drawText(pen, TEXT_TOP | TEXT_LEFT, span->text);
      x += span->width * scaleX;
    }
    y -= pTextBlock->lineHeight * scale.y;
  }
}
