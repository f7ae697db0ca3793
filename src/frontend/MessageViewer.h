#pragma once
// A log of word-wrapped text lines that keeps the newest maxLines and can fade out a while after
// the last message. Its owner sets where and how the lines are drawn after construction. Messages
// may come from other players, so the log line of each has its control characters escaped.

#include <cstdint>
#include <deque>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

class FontQuad;

class MessageViewer : public XafBase {
 public:
  // Nine lines of the screen's width less 10 in "fontMedium", downwards, white, centred.
  MessageViewer();

  // Places the lines so that maxLines of them stand centred on the screen's middle.
  void centreOnScreen() { position = Vector3f(0.0f, -0.5f * static_cast<float>(maxLines) * lineSpacing, 0.0f); }

  // Logs the text, wraps it, appends its runs as lines, drops the oldest beyond maxLines and
  // restarts the fade.
  void addMessage(const UString& text);

  // The alpha of the fade: opaque until a second before fadeDelay has passed, then linearly to 0.
  void tick(double time, double dt) override;
  // The lines, oldest first, lineSpacing apart, each on its plate when the viewer has one.
  void render() override;

  // --- fields, in their documented order ---
  std::int32_t width;
  unsigned int maxLines = 9;
  Vector3f position;
  float lineSpacing;
  UColor colour{0xffffffffu};
  std::int32_t textFlags = 4;
  double fadeDelay = 0.0;  // 0: never fades
  bool bBottomUp = false;  // the newest line at position, older ones above it
  bool bDimOld = false;    // all lines but the newest at half brightness
  bool bHidden = false;
  FontQuad* font;
  std::deque<UString> lines;  // oldest first
  double lastMessageTime = 0.0;
  float alpha = 0.0f;
  // A plate behind each line (drawTextPlate), faded with the lines; none while 0.
  UColor plateColour{0u};
};
