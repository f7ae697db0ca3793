#pragma once
// A framed group box with a 50-unit title bar. Closed, only the bar shows, along the top edge of
// the area it will cover; a click on it (or keyboard navigation) opens it once and for good to its
// full height, and only then are its children (the group's contents) ticked and drawn.

#include "core/UString.h"
#include "render/Renderable.h"

class GameButton : public Renderable {
 public:
  // x mirrored in right-to-left languages; the frame over "gui-game-button:2" (bAltSkin) or
  // "gui-game-button:0", width × 50 while closed.
  GameButton(float x, float y, float z, float width, float expandedHeight, bool bAltSkin, const UString& title);

  // Open: the children. Closed: hover, highlight and the opening.
  void tick(double time, double dt) override;
  // Frame and title; the children when open, the open marker when closed.
  void render() override;

  UString title;
  double highlight = 0.0;
  bool bHovered = false;
  bool bExpanded = false;  // set once, never cleared
  float expandedHeight;
};
