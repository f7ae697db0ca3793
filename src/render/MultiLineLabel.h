#pragma once
// A label's text word-wrapped to a width, each coloured run of each line shown as a child
// TextLabel placed in this object's space, so that moving, scaling or turning it carries the
// whole block. With bDeleteWhenDone it marks itself deleted once its last child label has gone.

#include <cstdint>

#include "render/Renderable.h"

class TextLabel;

class MultiLineLabel : public Renderable {
 public:
  // Wraps the prototype's text to maxWidth with its font, placing the lines by its flags
  // (horizontal centre or right, vertical centre or bottom) and giving every child its colour
  // (where the run has the default colour), shadow, delay, lifetime and fades. The prototype is
  // only read; its owner keeps it.
  MultiLineLabel(const TextLabel& prototype, std::int32_t maxWidth);

  // Ticks the child labels, then ends when they all have.
  void tick(double time, double dt) override;
  // Its own drawing, then the child labels.
  void render() override;
  // Its own transform, then each child's post-transform from it.
  void updateXform() override;

  float width = 0.0f;   // the wrapped block's
  float height = 0.0f;  // the wrapped block's
  bool bDeleteWhenDone = true;
};
