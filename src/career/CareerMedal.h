#pragma once
// One medal of the career medals page. The element draws no picture itself: its skin (the
// medal's own in the texture "medals") only gives it its bounds and pointer tests, and its
// children, the copies, are the pictures. A medal never earned is one copy that fades from white
// to a half-transparent black silhouette over the page's first half second; an earned one stacks
// up to three copies, each smaller, darker and further down and to the side than the one on top,
// with a mark of the count under it when earned more than once. Pointed at, the medal grows to
// full size within a quarter second and, once there, shows its name and how it is earned at the
// bottom of the screen; otherwise it shrinks to three quarters. Keyboard and joystick navigation
// reach it at its centre.
//
//   auto* medal = new CareerMedal(MEDAL_WAVE_90_COINS, Vector3f(-250.0f, -100.0f, 0.0f),
//                                 profiles.getMedalCount(MEDAL_WAVE_90_COINS));
//   menu->addChild(medal);
//   menu->addNavigationItem(medal);

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "frontend/NavigableItem.h"

class CareerMedal : public NavigableItem {
 public:
  // The copies of an earned medal: at most this many, copy i at OFFSETS[i] × a quarter of the
  // bounds radius, scaled by 1 - 0.25 i and darkened by 1 - 0.3 i.
  static constexpr std::int32_t MAX_COPIES = 3;
  static constexpr Vector3f OFFSETS[MAX_COPIES] = {{0.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {-1.0f, -0.5f, 0.0f}};
  // The page's positions are squeezed vertically by this.
  static constexpr float Y_SQUEEZE = 0.8f;
  static constexpr float COLLISION_SENSITIVITY = 0.7f;
  // The silhouette of a medal never earned: from FADE_FROM to FADE_TO over FADE_SECONDS of the
  // page's time.
  static constexpr UColor FADE_FROM{0xffffffffu};
  static constexpr UColor FADE_TO{0x80000000u};
  static constexpr double FADE_SECONDS = 0.5;
  // The hover value moves by this per second.
  static constexpr double HOVER_RATE = 4.0;
  static constexpr float SMALLEST_SCALE = 0.75f;
  // The glyph of the count mark.
  static constexpr char16_t COUNT_GLYPH = 12;

  // The medal of that index (0 to 12) at (x, 0.8 y, z) with its count from the profile; full size,
  // with its copies.
  CareerMedal(std::int32_t medalIndex, const Vector3f& at, std::int32_t count);

  // --- engine operations replaced ---
  // The copies; then the silhouette's fade and the hover and its scale.
  void tick(double time, double dt) override;
  // The copies; at full hover the name and hint at the bottom of the screen; the count mark.
  void render() override;
  // Its own transform, then each copy's post-transform from it, so the copies stand in its frame.
  void updateXform() override;
  // The centre.
  Vector3f getNavigationPoint(std::int32_t i) override;

  // The scale of a hover value: 0.75 + 0.25 (1 - (1 - h)²).
  static float hoverScale(double hover);

  // --- fields, in their documented order ---
  std::int32_t medalIndex;
  std::int32_t count;  // as the profile held it when the page was built
  UString name;
  UString hint;
  double hover = 1.0;  // 0 to 1

 private:
  // Count 0: one copy at the centre; else min(count, 3) copies, each put first in the child list
  // so that the first copy is drawn last, on top.
  void makeCopies();
};
