#pragma once
// A framed dialog background with a title 30 units below its top edge. It stands where it is
// placed in every reading order.

#include "core/UString.h"
#include "render/Renderable.h"

class DialogFrame : public Renderable {
 public:
  // A frame of width × height over "gui-game-button:2" (bAltSkin) or "gui-game-button:0".
  DialogFrame(float x, float y, float z, float width, float height, bool bAltSkin, const UString& title);

  // The frame, then the title.
  void render() override;

  UString title;
};
