/*
 * Draws an engine glow and, on high detail, a trail of recycled particles. respawn fixes a
 * particle's start and end from the ship's current placement, and tick then moves it between those
 * two points, so turning the ship does not bend puffs already in flight. Inactive particles age
 * too, which is how they come back after clearParticles.
 */
#include "effects/ExhaustSpaceship.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/TextUtils.h"
#include "effects/EffectDetail.h"
#include "render/NamedResources.h"
#include "render/Skin.h"

namespace {

constexpr float PI = 3.1415927f;

// x wrapped into [0, 1).
float unitFmod(float x) {
  // A tiny negative x can round to exactly 1 here, so the next line maps it to 0.
  const float wrapped = x - std::floor(x);
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

}  // namespace

ExhaustSpaceship::ExhaustSpaceship() {
  bSkipVisibility = true;
  colorizeExhaust(0);
  // Reads the skin's height, so colorizeExhaust must run first. A nozzle width of 32 over a height
  // of 64 gives 0.5; a height of 0 falls back to 1.
  glowScaleY = pSkin->height != 0.0f ? nozzleWidth / pSkin->height : 1.0f;
  for (ExhaustSpaceshipParticle& particle : particles) {
    particle.phase = localRandomFraction();
    respawn(particle);
    // respawn has just set the flag, so it is cleared afterwards.
    particle.bActive = false;
  }
}

void ExhaustSpaceship::colorizeExhaust(std::int32_t colorIndex) {
  XAF_ASSERT(colorIndex < 4);
  setSkin(findSkin(u"exhaustSpaceship:" + fromUtf8(std::to_string(colorIndex))));
}

void ExhaustSpaceship::clearParticles() {
  for (ExhaustSpaceshipParticle& particle : particles) particle.bActive = false;
}

void ExhaustSpaceship::respawn(ExhaustSpaceshipParticle& particle) {
  const float u = 2.0f * localRandomFraction() - 1.0f;
  const float o = nozzleWidth * 0.5f * u;
  // Keeps the overshoot: phase 1.05 starts the next life at about 0.05.
  particle.phase = unitFmod(particle.phase);
  particle.speed = 1.3f;
  // Full size in the middle of the nozzle, half size at its edges.
  particle.setScale2D(0.5f + 0.5f * std::cos(u * PI / 2));
  const float a = rotation.z + PI;
  const float b = a + PI / 2;
  particle.start = position + Vector3f(o * std::cos(b), o * std::sin(b), 0.0f);
  particle.end = particle.start + Vector3f(trailLength * std::cos(a), trailLength * std::sin(a), 0.0f);
  particle.bActive = true;
  // Alpha is 160 at the centre, 96 at u = ±0.5 and 32 at the edges.
  particle.peakAlpha = static_cast<std::uint8_t>(160.0f - 128.0f * std::fabs(u));
}

void ExhaustSpaceship::tick(double time, double dt) {
  // Thrust 1 gives a swing of 0.125, and from thrust 2 upwards it stays at 0.25.
  const float f = static_cast<float>(std::sin(64.0 * time)) * std::min(0.125f * thrust, 0.25f);
  setScale((1.0f + f) * glowScaleX, glowScaleY / (1.0f + 0.25f * f), 1.0f);
  if (!isHighDetail()) return;
  for (ExhaustSpaceshipParticle& particle : particles) {
    particle.phase = static_cast<float>(particle.phase + dt * particle.speed);
    if (particle.phase >= 1.0f) respawn(particle);
    const float remaining = 1.0f - particle.phase;
    // At phase 0.5 the puff has covered 0.75 of its path, while its alpha is half the peak.
    const float s = 1.0f - remaining * remaining;  // ease out: fast from the nozzle, slowing down
    particle.setPosition(particle.start + (particle.end - particle.start) * s);
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(particle.peakAlpha) * remaining);
    particle.color = UColor((particle.color.argb & 0x00FFFFFFu) | alpha << 24);
  }
}

void ExhaustSpaceship::render() {
  Renderable::render();
  // On Low the trail is off altogether: particles left over from High stay hidden.
  if (!isHighDetail()) return;
  for (ExhaustSpaceshipParticle& particle : particles)
    if (particle.bActive) particle.render();
}
