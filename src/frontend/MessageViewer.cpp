/*
 * Keeps a short queue of already wrapped lines and draws them with one common fade. addMessage
 * does the wrapping once and notes the time, tick turns the time since then into alpha, and render
 * applies that alpha to text and plates. Since alpha starts at 0, nothing is drawn before the
 * first tick.
 */
#include "frontend/MessageViewer.h"

#include <cmath>
#include <memory>

#include "core/Logger.h"
#include "core/MathUtils.h"
#include "core/TextEscape.h"
#include "core/TextFormat.h"
#include "frontend/WidgetHelpers.h"
#include "render/FontQuad.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

// The fallback of 800 lets a viewer be built without graphics; its width is then 790.
std::int32_t screenWidth() { return xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800; }

}  // namespace

MessageViewer::MessageViewer()
    : width(screenWidth() - 10), lineSpacing(-static_cast<float>(fontMedium().fontHeight)), font(&fontMedium()) {}

void MessageViewer::addMessage(const UString& text) {
  logMessage("MessageViewer::addMessage", formatString(u"> %s", escapeControls(text)));
  const auto block = std::make_unique<TextBlock>(*font, static_cast<float>(width), std::fabs(lineSpacing), text);
  // Each span becomes a row of its own, so a wrapped line made of two spans takes two rows and
  // counts twice towards maxLines.
  for (TextLine* line : block->getLines())
    for (TextSpan* span : line->getSpans()) lines.push_back(span->text);
  while (lines.size() > maxLines) lines.pop_front();
  lastMessageTime = xaf ? xaf->getTime() : 0.0;
}

void MessageViewer::tick(double time, double dt) {
  XafBase::tick(time, dt);
  if (fadeDelay > 0.0) {
    const double now = xaf ? xaf->getTime() : 0.0;
    // With fadeDelay 5 and a message at time 10, alpha is 1 until 14, 0.5 at 14.5 and 0 from 15. A
    // delay below one second starts partly faded.
    alpha = 1.0f - inverseLerpClamped(static_cast<float>(lastMessageTime + fadeDelay - 1.0),
                                      static_cast<float>(lastMessageTime + fadeDelay), static_cast<float>(now));
  } else {
    alpha = 1.0f;
  }
}

void MessageViewer::render() {
  if (bHidden || alpha <= 0.0f || lines.empty()) return;
  const auto a = static_cast<std::uint8_t>(static_cast<float>(colour.getAlpha()) * alpha);
  const UColor c((colour.argb & 0x00ffffffu) | static_cast<std::uint32_t>(a) << 24);
  float y = position.y;
  // The spacing is negative by default, so this raises the start: three lines at -20 begin 40
  // higher and the newest lands on position.y.
  if (bBottomUp) y -= static_cast<float>(lines.size() - 1) * lineSpacing;
  y = std::trunc(y);
  if (plateColour.argb) {
    // Every plate before any text: a line's plate reaches over the next line's edge.
    const auto plateAlpha = static_cast<std::uint8_t>(static_cast<float>(plateColour.getAlpha()) * alpha);
    const UColor plate((plateColour.argb & 0x00ffffffu) | static_cast<std::uint32_t>(plateAlpha) << 24);
    Renderable at;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      at.setPosition(position.x, y + static_cast<float>(i) * lineSpacing, position.z);
      drawTextPlate(*font, at, textFlags, lines[i], plate);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool bLast = i + 1 == lines.size();
    font->drawTextAt(position.x, y, position.z, bDimOld && !bLast ? scaleColor(c, 0.5f) : c, textFlags, lines[i]);
    y += lineSpacing;
  }
}
