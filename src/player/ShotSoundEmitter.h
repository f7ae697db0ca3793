#pragma once
// Interface for a later folder: effects/SoundEmitter implements it.
// What a continuous shot sees of its one sound voice, which the effects folder builds and the
// effects seam makes: a new sound starts while the previous voice slides to silence, a stop fades
// out, and the voice pans after the shot. The shot owns it as a member (not a child) and reads the
// voice's pSound to learn what is playing.

#include "core/Vector3f.h"
#include "core/XafBase.h"

class Sound;
class SoundChannel;

class ShotSoundEmitter : public XafBase {
 public:
  // Client side only: sound on a new voice at frequency factor 1 + pitch, panned by position,
  // rising from silence over fadeIn seconds when fadeIn > 0; the held voice fades out.
  virtual void play(Sound* sound, const Vector3f& position, float pitch, double fadeIn) = 0;
  // Fades the held voice to silence over fade seconds and lets it go.
  virtual void stop(double fade) = 0;
  // Pans the held voice by position.x.
  virtual void setPan(const Vector3f& position) = 0;

  SoundChannel* channel = nullptr;  // the held voice, or null when idle
};
