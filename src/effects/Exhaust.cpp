/*
 * Keeps a fixed set of sprites streaming from the missile's tail. tick moves, fades and ages them,
 * and respawn puts a finished one back at the tail using the current position, direction and
 * speed, so a change of course affects only later spawns.
 */
#include "effects/Exhaust.h"

#include <cmath>

#include "core/LocalRandom.h"

namespace {

constexpr float PI = 3.1415927f;

}  // namespace

Exhaust::Exhaust() = default;

void Exhaust::respawn(ExhaustParticle& particle) {
  const float u = 2.0f * localRandomFraction() - 1.0f;
  // The offset runs across the tail: width 20 and u = 0.5 give 5 units from the centre.
  const float o = width * 0.5f * u;
  particle.phase = 0.0f;
  // Edge particles die faster: between 1/8 and 1/4 s of life.
  particle.rate = 4.0f + 4.0f * std::fabs(u);
  particle.size = 0.5f + 0.5f * std::cos(u * PI / 2);
  particle.setScale2D(particle.size);
  particle.velocity = Vector3f(speed * std::cos(direction), speed * std::sin(direction), 0.0f);
  const float across = direction + PI / 2;
  particle.setPosition(position.x + o * std::cos(across), position.y + o * std::sin(across), 0.0f);
}

void Exhaust::resetParticles() {
  for (ExhaustParticle& particle : particles) {
    respawn(particle);
    // Must follow respawn, which sets the phase to 0; otherwise the particles would start their
    // lives in step.
    particle.phase = localRandomFraction();
  }
}

void Exhaust::tick(double, double dt) {
  for (ExhaustParticle& particle : particles) {
    particle.position += particle.velocity * static_cast<float>(dt);
    particle.updateXformOf(Renderable::XFORM_POSITION);
    // Taken before the phase advances, while it is still below 1, so the value converted to
    // unsigned cannot be negative. Phase 0.5 gives alpha 127.
    const auto alpha = static_cast<std::uint32_t>(255.0f * (1.0f - particle.phase));
    particle.color = UColor((particle.color.argb & 0x00FFFFFFu) | alpha << 24);
    particle.phase = static_cast<float>(particle.phase + particle.rate * dt);
    if (particle.phase >= 1.0f) respawn(particle);
  }
}

void Exhaust::render() {
  for (ExhaustParticle& particle : particles) particle.render();
}
