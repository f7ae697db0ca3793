#include "enemy/Scooter.h"

#include <cmath>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/MathUtils.h"
#include "enemy/Navigator.h"
#include "enemy/ScooterCalls.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Scooter, Enemy, 0xe427e1bf)

namespace {

constexpr float HALF_TURN = std::numbers::pi_v<float>;
// Where a puff leaves, about the scooter's position: on an ellipse around the rider, opposite the
// heading's frame.
constexpr float EXHAUST_REACH_X = 25.0f;
constexpr float EXHAUST_REACH_Y = 15.0f;
constexpr float EXHAUST_DROP = -6.0f;

}  // namespace

Scooter::Scooter() : frames(findTexture(u"scooter")) { basePoints = 1000; }

// ---- operations replaced ----

void Scooter::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  if (nav) {
    nav->tick(time, dt);
    setPosition(nav->outPosition);
  }
  if (ClientSideScope side; side.runs() && nav) {
    float heading = std::fmod(nav->outAngle, FULL_TURN);
    if (heading < 0.0f) heading += FULL_TURN;
    const auto n = frames ? static_cast<std::int32_t>(frames->skins.size()) : 0;
    const std::int32_t frame = frameOf(heading, n);
    if (n > 0) Renderable::setSkin(frames->skins[static_cast<std::size_t>(frame)].get());
    exhaustTimer += dt;
    if (exhaustTimer >= exhaustInterval) {
      exhaustTimer = 0.0;
      const float b = static_cast<float>(frame) * FULL_TURN / static_cast<float>(n + 1) + HALF_TURN;
      const Vector3f from = nav->outPosition +
                            Vector3f(EXHAUST_REACH_X * std::cos(b), EXHAUST_DROP + EXHAUST_REACH_Y * std::sin(b), 0.0f);
      auto* puff = new SmokeBurst(1, from.x, from.y, from.z, 10.0f, 12.0f, heading + HALF_TURN, HALF_TURN / 256.0f,
                                  1.0f, 1.0f, UColor(0xff808080u), 2.0, 2.0);
      // Heading up the screen the scooter rides away from the viewer: its exhaust lies over it.
      if (heading < HALF_TURN)
        GC->effectLayer->insertChildBefore(puff, static_cast<XafBase*>(GC->effectLayer->firstChild));
      else
        GC->backEffectLayer->addChild(puff);
    }
  }
  Enemy::tick(time, dt);
}

// ---- remote calls ----

void Scooter::construct() { ScooterConstructRpc(this).send(); }

void Scooter::local_construct() {
  Enemy::local_construct();
  setHealth(HEALTH);
  attachCircle(Vector3f(0.0f, CIRCLE_DROP, 0.0f), CIRCLE_RADIUS);
}

// ---- other operations ----

std::int32_t Scooter::frameOf(float heading, std::int32_t n) {
  // A heading that is no number (a peer's broken path) shows the first frame.
  if (n <= 0 || !std::isfinite(heading)) return 0;
  const float sector = FULL_TURN / static_cast<float>(n + 1);
  const auto frame = static_cast<std::int32_t>(heading / sector) % n;
  return frame < 0 ? frame + n : frame;
}
