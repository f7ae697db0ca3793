#pragma once
// The pointer sprite of the root context's pointer layer. It stands on the layer's world pointer,
// presses in over an eighth of a second while a pointer contact is held and springs back as fast
// (the skins of the texture "mousePointer" are the frames, the first released), and keeps out of
// the way of keys, joysticks and touch: in the keys input mode it is hidden, or, behind the open
// debug lock, shown faintly.

#include <cstdint>

#include "render/Renderable.h"

class Texture;

class MousePointer : public Renderable {
 public:
  // Press speed: phases per second.
  static constexpr float PRESS_RATE = 8.0f;
  // The alpha of the sprite in the keys input mode behind the open debug lock.
  static constexpr std::uint32_t FAINT_ALPHA = 64;

  // Shows the first skin of "mousePointer". Without that texture (it is registered before the
  // root context is built, so only a bare engine lacks it) the sprite has no skin and draws
  // nothing.
  MousePointer();

  // Follows the pointer of the context that ticks it, sets visibility and alpha from the input
  // mode and the debug lock, and steps the press animation.
  void tick(double time, double dt) override;

  // --- fields ---
  Texture* texture = nullptr;  // its skins are the press frames; null without the texture
  float press = 0.0f;          // 0 released .. 1 pressed
};
