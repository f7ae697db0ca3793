#pragma once
// What a GUI theme dresses: a drawable with four border margins and the three frames that the
// theme cuts from one frame texture with those margins. The widget owns its frames.

#include <cstdint>

#include "render/Renderable.h"

class NinePatchFrame;

class ThemedWidget : public Renderable {
 public:
  ThemedWidget() = default;
  // Deletes the frames.
  ~ThemedWidget() override;
  ThemedWidget(const ThemedWidget&) = delete;
  ThemedWidget& operator=(const ThemedWidget&) = delete;

  // Deletes frame 1, frame 3 and frame 2, in this order, and clears them.
  void deleteFrames();

  // Border margins in source pixels.
  std::int32_t marginLeft = 0;
  std::int32_t marginTop = 0;
  std::int32_t marginRight = 0;
  std::int32_t marginBottom = 0;
  // Owned; null until a theme gives them.
  NinePatchFrame* frame1 = nullptr;
  NinePatchFrame* frame2 = nullptr;
  NinePatchFrame* frame3 = nullptr;
};
