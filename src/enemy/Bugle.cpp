/*
 * Runs an enemy that follows its Navigator and alternates between a warning and a beam. Each of
 * the two states schedules the other with a delay, so the cycle feeds itself once local_construct
 * has started it. The beam goes out as an attack call: in local_attack the server side picks a
 * target and sends a second call that carries the damage, while the client side only draws and
 * plays the zap. The sprite's mirroring is not sent as such but rebuilt from side after
 * replication.
 */
#include "enemy/Bugle.h"

#include <algorithm>
#include <numbers>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/BugleCalls.h"
#include "enemy/EggShip.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "player/Bullet.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "render/Flare.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Bugle, Enemy, 0x04ec3e0f)

namespace {

constexpr float CIRCLE_RADIUS = 25.0f;
const Vector3f CIRCLE_OFFSET(-15.0f, -12.0f, 0.0f);
constexpr std::int32_t FLARE_FRAME = 3;   // of "flareSmall"
constexpr double FLARE_RATE = 1.0 / 2.5;  // the flare lasts 2.5 s

}  // namespace

Bugle::Bugle() : beamLength(static_cast<float>(getScreenWidth())) {
  basePoints = 15000;
  carriedChance[CARRIED_ATOM] = 1.0f / 30.0f;
  carriedCount[CARRIED_ATOM] = 1;
  setSkin(findSkin(u"bugle:0"));
}

// ---- operations replaced ----

void Bugle::tick(double time, double dt) {
  if (Navigator* nav = navigator.get()) {
    nav->tick(time, dt);
    setPosition(nav->outPosition);
    updateXform();
  }
  // Flares are created at world coordinates, so each Renderable child is moved along by hand after
  // the bugle itself has its new position. A flare lasts 2.5 s, so with a short beam interval
  // several can hang here at once.
  for (BasicLink* link = firstChild; link; link = link->next) {
    auto* flare = dynamic_cast<Renderable*>(static_cast<XafBase*>(link));
    if (!flare) continue;
    flare->setPosition(position.x, position.y + FLARE_HEIGHT, position.z);
    flare->updateXform();
  }
  Enemy::tick(time, dt);
}

void Bugle::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doInt(state);
  packet.doInt(stateGoto);
  auto inState = static_cast<float>(timeInState);
  packet.doFloat16(inState);
  // The side goes through a local so that a malformed value never reaches the field; side and
  // beamInterval then keep their old values.
  std::int32_t newSide = side;
  packet.doInt(newSide);
  auto interval = static_cast<float>(beamInterval);
  packet.doFloat16(interval);
  if (packet.isWriting()) return;
  timeInState = inState;
  // The side is the sprite's mirror: any other number would stretch or flatten it.
  if (!isValidSide(newSide)) packet.markMalformed();
  if (packet.isMalformed()) return;
  side = newSide;
  beamInterval = interval;
}

void Bugle::netPostReplicate() {
  Enemy::netPostReplicate();
  setScale(static_cast<float>(side), 1.0f, 1.0f);
  updateXform();
}

void Bugle::local_onStateChange() {
  switch (state) {
    case STATE_WARNING:
      // This local named side hides the member side inside the block.
      if (ClientSideScope side; side.runs()) {
        addChild(new Flare(position.x, position.y + FLARE_HEIGHT, position.z, UColor(0xffffffffu), 1.0f, FLARE_FRAME,
                           FLARE_RATE));
        playPositionalSound(findSound(u"bugleBeep"), position, 0.0f, 0.0f);
      }
      rpcSetState(STATE_FIRE, WARNING_TIME);
      break;
    case STATE_FIRE:
      if (ServerSideScope side; side.runs()) BugleAttackRpc(this, position, 0).send();
      // The interval runs from the beam to the next warning, and WARNING_TIME comes on top: with
      // an interval of 3.0, beams are 3.5 s apart.
      rpcSetState(STATE_WARNING, beamInterval);
      break;
    default:
      break;
  }
}

void Bugle::local_onHit(float x, float y, float z, bool bFatal) {
  EggShip::ricochet(*this, lastRicochetTime, Vector3f(x, y, z), bFatal);
}

void Bugle::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  ClientSideScope side;
  if (!side.runs()) return;
  // The sparks go to the shared effect layer, not to the bugle's children, which tick would keep
  // moving to the flare's place.
  GC->effectLayer->addChild(new FlareBurst(isDetailHigh() ? 10 : 5, position.x, position.y, position.z, 100.0f, 200.0f,
                                           0.0f, FULL_TURN, UColor(0xff8080ffu), 5.0f, 1.0));
  playPositionalSound(findSound(u"explosionSmall"), position, -0.25f, 0.0f);
}

void Bugle::local_attack(const Vector3f& /*position*/, std::int32_t /*kind*/) {
  const Vector3f origin = getMouth();
  if (ServerSideScope side; side.runs()) {
    const float length = beamLength;
    const float angle = direction;
    // Only the server side tests for a hit, and a null result means that nothing was in the way.
    // The damage is not dealt here but sent through beamHit, so that it runs on every machine.
    if (CollisionCircle* circle = Bullet::findTarget(
            GC->playerCircles, [&](const CollisionCircle& c) { return c.hitByBeam(origin, angle, length, 0.0f); }))
      beamHit(circle);
  }
  if (ClientSideScope side; side.runs()) {
    // The drawn beam has its full length whether or not it hit something.
    GC->backEffectLayer->addChild(
        GameEffects::get(u"makeGreenLaserBeam").makeGreenLaserBeam(origin, beamLength, direction));
    playPositionalSound(findSound(u"bugleZap"), position, 0.0f, 0.0f);
  }
}

// ---- remote calls ----

void Bugle::construct(std::int32_t newSide, double firstDelay, double interval) {
  // The call takes the side last, unlike this method; the call's body puts the arguments back in
  // order.
  BugleConstructRpc(this, firstDelay, interval, newSide).send();
}

void Bugle::beamHit(CollisionCircle* circle) { BugleBeamHitRpc(this, circle).send(); }

void Bugle::local_construct(std::int32_t newSide, double firstDelay, double interval) {
  Enemy::local_construct();
  beamInterval = interval;
  side = newSide;
  setRotation(side == 1 ? 0.0f : std::numbers::pi_v<float>);
  // Planets 0 and 1 both give 500, since max stops planet 0 from falling to 350; planet 3 gives
  // 500 + 150 * 2 = 800.
  setHealth(500 + 150 * std::max(GC->planet - 1, 0));
  attachCircle(CIRCLE_OFFSET, CIRCLE_RADIUS);
  // Starts the cycle: with a first delay of 2.0 the first beam follows at 2.5 s.
  rpcSetState(STATE_WARNING, firstDelay);
}

void Bugle::local_beamHit(CollisionCircle* circle) {
  // A circle without an owner takes no damage.
  if (GameObject* ship = circle->getOwner())
    ship->takeDamage(this, BEAM_DAMAGE, DAMAGE_PELLET, circle->position, circle);
}

// ---- other operations ----

Vector3f Bugle::getMouth() const { return xform.transformCoord(Vector3f(MOUTH_X, MOUTH_Y, 0.0f)); }
