#pragma once
// The enemies' tapered beam (the sphere ship's, a UFO tentacle's, the yolk boss's ray gun): a cone
// from the beam's position along its heading that opens over the first quarter of its life, damages
// the ships in it over the middle half (0.25 to 0.75 of progress, both included: every server tick
// hits the first ship circle in the cone, as the beam is not destroyed by hits), closes over the last
// quarter, and goes when its life is over or the part that fires it is gone. Its voice fades in with
// it. It has no owner and never counts in the wave's statistics.
//
// A beam class sets its skin and sound in its constructor with setLook.

#include <cstdint>
#include <memory>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "player/Bullet.h"

class SegmentedQuad;
class ShotSoundEmitter;
class Sound;

class BulletBeam : public Bullet {
  XAF_DECLARE_CLASS(BulletBeam)

 public:
  // The drawn beam's length, always.
  static constexpr float LENGTH = 1000.0f;
  static constexpr std::int32_t SEGMENTS = 8;
  // The skin's texture repeat, in texels.
  static constexpr float SCROLL_WRAP = 256.0f;
  // The voice's fade-in at the start and fade-out at the end, seconds.
  static constexpr double VOICE_FADE = 0.25;
  // The damaging phase, in progress, both bounds included.
  static constexpr float DAMAGE_START = 0.25f;
  static constexpr float DAMAGE_END = 0.75f;

  // Not destroyed by its hits; its voice from the effects seam.
  BulletBeam();
  // Lets the source go and fades the voice out when a role exists.
  ~BulletBeam() override;

  // --- operations replaced ---
  // Every machine: progress; on the server the cone's hit and the end; on clients the skin.
  void tick(double time, double dt) override;
  // GameObject's fields, then maxConeAngle, progress and rate as 16-bit floats.
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  // source and the position, angle, maximum cone and rate travel (the position, angles and rate as
  // 16-bit floats).
  void construct(XafBase* newSource, const Vector3f& newPosition, float angle, float newMaxConeAngle, double newRate);
  // Body: the source, the position, the heading (direction and drawn rotation alike), rate and
  // cone; on clients the voice starts, fading in.
  void local_construct(XafBase* newSource, const Vector3f& newPosition, float angle, float newMaxConeAngle,
                       double newRate);

  // The cone's full opening at the progress: easing open over [0, 0.25), full over the damaging
  // phase, easing shut after 0.75.
  static float coneAngleAt(float progress, float maxConeAngle);
  static bool isDamagingAt(float progress) { return progress >= DAMAGE_START && progress <= DAMAGE_END; }

  SegmentedQuad& getStrip() const;

  // --- fields, in their documented order ---
  Sound* beamSound = nullptr;   // played when the beam starts
  float startHalfWidth = 8.0f;  // the drawn width at the origin
  float scrollSpeed = 256.0f;   // texels per second
  std::unique_ptr<ShotSoundEmitter> sound;
  WatchedPointer source{this};  // the firing part; the beam ends when it is gone
  float maxConeAngle = 0.0f;    // radians, full opening at the widest
  float progress = 0.0f;        // 0 at the start, 1 at the end
  double rate = 0.0;            // progress per second

 protected:
  // The strip of SEGMENTS segments showing the skin, anchored at the middle of its left edge so that
  // it starts at the beam's position; the sound; the drawn start width and scroll.
  void setLook(const char16_t* skinName, const char16_t* soundName, float halfWidth, float scroll);
};
