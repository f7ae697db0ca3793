#pragma once
// A broken egg on the ground: plays the frames of "eggBreak" once over 0.67 to 1.33 seconds and
// marks itself deleted. Its last frame is chosen only by the tick that ends it, so it is never
// drawn. It keeps no clock: only its progress moves it.

#include "core/Vector3f.h"
#include "render/Renderable.h"

class Texture;

class EggBreak : public Renderable {
 public:
  // At the position, without a skin until its first tick; its speed is one draw from localRandom.
  explicit EggBreak(const Vector3f& position);

  void tick(double time, double dt) override;

  Texture* frames;  // "eggBreak": its skins are the frames
  float progress = 0.0f;
  float speed;  // progress per second, in [0.75, 1.5)
};
