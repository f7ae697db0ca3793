#include "effects/SoundEmitter.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/MathUtils.h"
#include "platform/AudioTypes.h"
#include "runtime/SoundChannel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

// The pan of screen x on the current screen.
float panOnScreen(float x) {
  const int width = xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 0;
  return SoundEmitter::panFor(x, width);
}

}  // namespace

SoundEmitter::~SoundEmitter() {
  if (coreServices().currentRole) {
    stop(HANDOVER_FADE);
  } else {
    // The channel object goes; a voice it started plays on, one it never started goes with it.
    delete channel;
    channel = nullptr;
  }
}

float SoundEmitter::panFor(float x, int screenWidth) {
  // A screen without width has no sides: its sounds play in the centre.
  if (screenWidth / 2 == 0) return 0.0f;
  const float p = inverseLerpClamped(static_cast<float>(-(screenWidth / 2)), static_cast<float>(screenWidth / 2), x);
  return std::clamp(2.0f * p - 1.0f, -1.0f, 1.0f);
}

void SoundEmitter::play(Sound* sound, const Vector3f& position, float pitch, double fadeIn) {
  ClientSideScope side;
  if (!side.runs()) return;
  stop(HANDOVER_FADE);
  channel = new SoundChannel(sound);
  channel->setFrequency(1.0f + pitch);
  channel->setPan(panOnScreen(position.x));
  if (fadeIn > 0.0) {
    channel->setVolume(0.0f);
    channel->setVolume(1.0f, static_cast<float>(fadeIn));
  }
  channel->play();
}

void SoundEmitter::stop(double fade) {
  if (!channel) return;
  channel->setVolume(0.0f, static_cast<float>(fade));
  delete channel;
  channel = nullptr;
}

void SoundEmitter::setPan(const Vector3f& position) {
  if (channel) channel->setPan(panOnScreen(position.x));
}
