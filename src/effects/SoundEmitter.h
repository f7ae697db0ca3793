#pragma once
// One sound voice at a time for a long-lived object (the chain shots, the enemy beam): a new sound
// starts on a fresh voice while the previous one slides to silence, a stop fades out, and the
// voice follows its owner across the screen in stereo. A member of its shot, not a child; an
// unregistered local object.
//
// Pan rule: x is mapped from [-(w/2), w/2] (integer halves of the screen width w) onto [0, 1],
// clamped, and the pan is 2p - 1; a width of 0 or 1 has no sides and pans to the centre.

#include "core/Vector3f.h"
#include "player/ShotSoundEmitter.h"

class SoundEmitter : public ShotSoundEmitter {
 public:
  // A replaced or stopped voice slides to silence over this long.
  static constexpr float HANDOVER_FADE = 0.25f;

  SoundEmitter() = default;
  // With a role current, the voice fades out over a quarter second. Without one the channel object
  // is let go and a started voice is left to play on.
  ~SoundEmitter() override;
  SoundEmitter(const SoundEmitter&) = delete;
  SoundEmitter& operator=(const SoundEmitter&) = delete;

  // Client side only: fades out the held voice and starts sound on a new one at frequency factor
  // 1 + pitch, panned by position, rising from silence over fadeIn seconds when fadeIn > 0. The
  // start obeys the sound's minimum replay interval; a refused start leaves a silent voice held.
  void play(Sound* sound, const Vector3f& position, float pitch, double fadeIn) override;
  // Fades the held voice to silence over fade seconds and lets it go; nothing when idle.
  void stop(double fade) override;
  // Pans the held voice by position.x at once; nothing when idle.
  void setPan(const Vector3f& position) override;

  // The pan of screen x for a screen width in pixels, by the pan rule.
  static float panFor(float x, int screenWidth);
};
