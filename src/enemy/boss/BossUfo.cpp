/*
 * Implements what the saucer variants share, driven by one table row per variant. The constructor
 * makes the tentacle slots; constructVariant then builds the arms from the row's layout, puts each
 * in its slot and schedules the first flight. From there runCycle goes through fly, settle, fire
 * and re-aim, each step scheduling the next with rpcSetState, while volley counts the shots until
 * the saucer flies again. Flights are drawn from the shared random generator on every machine, but
 * the cycle's aiming and firing start on the server. The static explode and screenHeight also
 * serve BossSphereship.
 */
#include "enemy/boss/BossUfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "enemy/EggShip.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleC.h"
#include "enemy/boss/TentacleE.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerRecord.h"
#include "player/SessionRoot.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/SpriteBurst.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfo, Group, 0xe3d1d041)

namespace {

// The saucer's circles: the dome and the two rims.
constexpr float DOME_RADIUS = 40.0f;
// The rims span x from 30 to 80 on each side and the dome reaches 40, so the circles overlap and
// leave no gap along the middle.
constexpr float RIM_X = 55.0f;
constexpr float RIM_RADIUS = 25.0f;
// The debug skin shows through the body.
constexpr std::uint32_t DEBUG_BODY_COLOUR = 0x40ffffff;
// The tangent with which a flight leaves its start and reaches its end: upwards.
constexpr float FLIGHT_TANGENT = 100.0f;
// The bottom corners lie this fraction of the width from the centre, on each side.
constexpr float CORNER_WIDTH = 0.8f;

bool debugDrawing() { return xaf && (xaf->debugLevel & Enemy::DEBUG_DRAW_BIT); }

// Each variant's tentacles, in creation order, which fixes the UIDs; the index gives the wire
// order and the role.
constexpr float EIGHTH_TURN = FULL_TURN / 8.0f;
// The last number of each entry is its slot in tentacles, which differs from its place in this
// list: the two lower arms are made first but fill slots 1 and 2, and the upward one fills slot 0.
// Angles count from +x, so 5 eighths of a turn points down and to the left.
const BossUfo::TentacleLayout LAYOUT_A[] = {
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(0.0f, 0.0f, 0.0f), QUARTER_TURN, true, 0},
};
// Slots 0 to 3 run from left to right across the saucer: x = -40, -20, 20 and 40.
const BossUfo::TentacleLayout LAYOUT_B[] = {
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, false, 0},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, false, 3},
};
// Slot 0 is the upward arm in the middle; slots 1 to 4 are the others from left to right.
const BossUfo::TentacleLayout LAYOUT_C[] = {
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 3},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, false, 4},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(0.0f, 10.0f, 0.0f), QUARTER_TURN, true, 0},
};
// Slots 1 to 4 run from left to right as in layout C, and the two upward arms take the ends, slot
// 0 on the left and slot 5 on the right.
const BossUfo::TentacleLayout LAYOUT_D[] = {
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 3},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, true, 1},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, true, 4},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(-10.0f, 10.0f, 0.0f), QUARTER_TURN, true, 0},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(10.0f, 10.0f, 0.0f), QUARTER_TURN, true, 5},
};

// Each variant's numbers, A to D: health, points, the fight cycle and the tentacles.
const BossUfo::VariantNumbers VARIANTS[] = {
    // health, points, {flight speed, flight time, fire to re-aim, re-aim to fire, volleys}, tentacles
    {20000, 25000, {0.25f, 4.0, 1.0, 0.5, 3}, LAYOUT_A, static_cast<std::int32_t>(std::size(LAYOUT_A))},
    {80000, 100000, {0.3f, 3.3333333333333335, 0.1, 0.4, 3}, LAYOUT_B, static_cast<std::int32_t>(std::size(LAYOUT_B))},
    {140000, 250000, {0.35f, 2.857142857142857, 0.1, 0.4, 2}, LAYOUT_C, static_cast<std::int32_t>(std::size(LAYOUT_C))},
    {180000, 500000, {0.4f, 2.5, 0.1, 0.1, 8}, LAYOUT_D, static_cast<std::int32_t>(std::size(LAYOUT_D))},
};

}  // namespace

BossUfo::BossUfo(std::int32_t tentacleCount)
    : engineSound(findSound(u"ufoEngine")), bodySprite(findTexture(u"bossUfo")) {
  bRemoveWhenEmpty = false;
  bCountsAsEnemy = true;
  weakMask = WEAK_MASK;
  carriedChance[CARRIED_ATOM] = 1.0f;
  carriedCount[CARRIED_ATOM] = 1;
  carriedChance[CARRIED_COIN_RANDOM] = 1.0f;
  carriedCount[CARRIED_COIN_RANDOM] = CARRIED_COINS;
  body.bSkipVisibility = true;
  if (debugDrawing()) body.color = UColor(DEBUG_BODY_COLOUR);
  // One slot per tentacle has to exist before constructVariant fills them by index and before
  // serializeCycle walks them.
  for (std::int32_t i = 0; i < tentacleCount; ++i) tentacles.emplace_back(this);
}

// The variant indexes the table directly, so its values have to match the order of the rows, A to
// D. The row's tentacle count goes to the other constructor, which makes the slots.
BossUfo::BossUfo(Variant variant) : BossUfo(VARIANTS[variant].tentacles) {
  numbers = &VARIANTS[variant];
  basePoints = numbers->points;
}

BossUfo::~BossUfo() {
  // The hum loops: it must not outlive the saucer, with or without a role.
  engineSound.stop();
}

// ---- operations replaced ----

void BossUfo::tick(double time, double dt) {
  // The group's tick comes first, so the body sprite and the sound's pan below use this tick's
  // position. The rest is picture and sound, for clients only.
  Group::tick(time, dt);
  ClientSideScope side;
  if (!side.runs()) return;
  // The wrap keeps the phase below 1 and carries the remainder over, so the animation loops
  // without losing time.
  animPhase = std::fmod(animPhase + ANIMATION_RATE * static_cast<float>(dt), 1.0f);
  // The last frame would show only as the phase reaches 1, which the wrap prevents.
  const auto n = bodySprite ? static_cast<std::int32_t>(bodySprite->skins.size()) : 0;
  // With 11 frames a phase of 0.55 gives 5.5, cut to frame 5.
  const auto i = static_cast<std::int32_t>(animPhase * static_cast<float>(n - 1));
  // Without a texture n is 0, the range test fails and the body gets a null skin instead of an
  // index into an empty list.
  Skin* frame = i >= 0 && i < n ? bodySprite->skins[static_cast<std::size_t>(i)].get() : nullptr;
  body.setPlacement(frame, &position, &rotation, &scale);
  engineSound.setPan(panAt(position.x));
}

void BossUfo::render() {
  Enemy::render();
  // The body is a renderable of its own, drawn after the enemy's drawing, so bHidden has to be
  // tested for it here.
  if (!bHidden) body.render();
}

void BossUfo::local_onHit(float x, float y, float z, bool bFatal) {
  EggShip::ricochet(*this, lastRicochetTime, Vector3f(x, y, z), bFatal);
}

void BossUfo::local_onDeath(GameObject* killer) {
  Enemy::local_onDeath(killer);
  GC->enemyShotLayer->rpcDeleteChildren();
  // The lambda is called on clients only, after the shared smoke and flare bursts have been added.
  explode(*this, UColor(0xff60c0c0u), UColor(0xff80ff00u), [](const Vector3f& at) -> SpriteBurst* {
    return new SmokeBurst(10, at.x, at.y, at.z, 50.0f, 200.0f, 0.0f, FULL_TURN, 3.0f, 6.0f, UColor(0xff80ff00u),
                          1.0 / 0.6, 1.0 / 0.3);
  });
}

// ---- remote call bodies ----

void BossUfo::local_construct() {
  Enemy::local_construct();
  followRigidly();
  Navigator* nav = navigator.get();
  nav->setAngleMode(ANGLE_SMALL_TILT);
  // Half a screen above the top edge, apart from the wave's group.
  nav->setPlacement(Vector3f(0.0f, static_cast<float>(screenHeight()), 0.0f), 0.0f, 0.0f);
  // The three circles are placed relative to the saucer, the dome at its centre and a rim on each
  // side.
  attachCircle(Vector3f(), DOME_RADIUS);
  attachCircle(Vector3f(-RIM_X, 0.0f, 0.0f), RIM_RADIUS);
  attachCircle(Vector3f(RIM_X, 0.0f, 0.0f), RIM_RADIUS);
  // Started on clients only; the destructor stops it.
  if (ClientSideScope side; side.runs()) engineSound.play();
}

// ---- shared code ----

void BossUfo::moveToRandomPoint(double speed) {
  XAF_ASSERT(THEROLE != NULL);
  // Each machine works out the flight for itself, so all of them must make the same six draws in
  // the same order: four here and two for the tentacles below. An extra or skipped draw on one
  // machine would put its later shared draws out of step.
  NetRandom& random = THEROLE->netRandom;
  // These are fractions of half the screen, measured from its centre: a and c run from -0.75 to
  // 0.75, b from 0.5 to 0.8 and d from 0.5 to 0.75.
  const float a = random.getF(1.5f) - 0.75f;
  const float b = random.getF(0.3f) + 0.5f;
  const float c = random.getF(1.5f) - 0.75f;
  float d = random.getF(0.25f) + 0.5f;
  const auto w = static_cast<float>(screenWidth());
  const auto h = static_cast<float>(screenHeight());
  Navigator* nav = navigator.get();
  const Vector3f start = nav->outPosition;
  // Coming in from above the screen, the saucer dives to mid-height first.
  if (start.y > static_cast<float>(screenHeight() / 2)) d = 1.0f;
  // On an 800 by 480 screen a = 0.5 and b = 0.6 give (200, 144). Since b is at least 0.5, a flight
  // ends in the upper half.
  const Vector3f end(0.5f * w * a, 0.5f * h * b, 0.0f);
  const Vector3f middle(0.5f * w * c, 0.5f * h * d, 0.0f);
  MotionBezier* flight = MotionBezier::spawn(static_cast<float>(speed), true);
  flight->addSegment(start, Vector3f(0.0f, FLIGHT_TANGENT, 0.0f));
  // The tangent at the middle is the straight line from start to end, which carries the curve
  // through without a stop; its z is -start.z because the end lies at z = 0.
  flight->addSegment(middle, Vector3f(end.x - start.x, end.y - start.y, -start.z));
  flight->addSegment(end, Vector3f(0.0f, FLIGHT_TANGENT, 0.0f));
  // Every machine takes the call at another point of its frame (the server in its tick, after the
  // Navigator's; a client before its tick): the new step starts from its start point everywhere.
  flight->position = start;
  nav->rpcAddChild(flight);
  // Both targets are drawn before the loop, so the number of draws does not depend on how many
  // tentacles are left. At a width of 800 the left one falls between -400 and 0, the right one
  // between 0 and 400.
  const float left = 0.5f * w * (random.getF(1.0f) - 1.0f);
  const float right = 0.5f * w * (random.getF(1.0f) + 0.0f);
  const float bottom = static_cast<float>(-(screenHeight() / 2));
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    // Only tentacles hang from a saucer; anything else a peer put there is left alone.
    auto* child = static_cast<XafBase*>(it.current);
    if (!child->getClass()->isKindOf(&UfoTentacle::staticClass())) continue;
    auto* arm = static_cast<UfoTentacle*>(child);
    const Navigator* theirs = arm->navigator.get();
    // An arm whose Navigator sits at x = 0, or that has none, takes the right-hand target.
    const bool bLeft = theirs && theirs->position.x < 0.0f;
    arm->aim(Vector3f(bLeft ? left : right, bottom, 0.0f), static_cast<float>(speed));
  }
}

// ---- the fight cycle ----

void BossUfo::runCycle() {
  XAF_ASSERT(numbers != NULL);
  // With three volleys the states run fly, settle, fire, re-aim, fire, re-aim, fire, re-aim and
  // back to fly. The second argument of rpcSetState is the delay in seconds before the next state.
  const Cycle& cycle = numbers->cycle;
  switch (state) {
    case STATE_FLY:
      moveToRandomPoint(cycle.flightSpeed);
      if (ClientSideScope side; side.runs()) engineSound.setFrequency(FLIGHT_PITCH, FLIGHT_PITCH_SLIDE);
      // In every row flightTime is 1 / flightSpeed, for example 2.5 s at 0.4, so the saucer
      // settles just as its flight ends. Change the two together.
      rpcSetState(STATE_SETTLE, cycle.flightTime);
      return;
    case STATE_SETTLE:
      // Reset before the first shot of each stop; otherwise the count of the last stop would end
      // this one early.
      volley = 0;
      if (ServerSideScope side; side.runs()) aimTentacles(SETTLE_AIM_SPEED);
      if (ClientSideScope side; side.runs()) engineSound.setFrequency(REST_PITCH, REST_PITCH_SLIDE);
      rpcSetState(STATE_FIRE, SETTLE_TIME);
      return;
    case STATE_FIRE:
      if (ServerSideScope side; side.runs()) fireTentacles();
      // Counted outside the server's scope, because the choice in STATE_REAIM is made from this
      // machine's own count.
      volley += 1;
      rpcSetState(STATE_REAIM, cycle.fireToReaim);
      return;
    case STATE_REAIM:
      // The count already includes the shot just fired, so a limit of 3 gives exactly three shots;
      // after the last one the saucer leaves without aiming again.
      if (volley < cycle.volleys) {
        if (ServerSideScope side; side.runs()) aimTentacles(REAIM_SPEED);
        rpcSetState(STATE_FIRE, cycle.reaimToFire);
      } else {
        rpcSetState(STATE_FLY, 0.0);
      }
      return;
    default:
      // Any other value schedules nothing, so the cycle rests there.
      return;
  }
}

void BossUfo::constructVariant() {
  XAF_ASSERT(numbers != NULL);
  // The qualified call runs the shared body even if a variant has a local_construct of its own. It
  // has to come before the arms are added, since it sets up the enemy part and places the
  // Navigator.
  BossUfo::local_construct();
  setHealth(numbers->health);
  // Walks the layout in table order on each machine, because the order of creation fixes the UIDs.
  for (std::int32_t i = 0; i < numbers->tentacles; ++i) {
    const TentacleLayout& each = numbers->layout[i];
    UfoTentacle* arm = createObjectMadeBy(
        nullptr, each.make, [&](UfoTentacle& made) { made.construct(each.offset, each.angle, each.bFirstArmSkin); });
    addMember(arm);
    // Stored by role, not by order of creation: the third arm of layout B goes into slot 0. An
    // index beyond the slots made by the constructor would throw.
    tentacles.at(static_cast<std::size_t>(each.index)).set(arm);
  }
  rpcSetState(STATE_FLY, FIRST_FLIGHT_DELAY);
}

// Reads and writes in one fixed order. The number of slots is not sent, so both sides must have
// built the same variant or the rest of the packet would be misread.
void BossUfo::serializeCycle(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doInt(state);
  packet.doInt(stateGoto);
  // The time travels as a 16-bit float, so a reader gets it slightly rounded.
  auto inState = static_cast<float>(timeInState);
  packet.doFloat16(inState);
  packet.doInt(volley);
  // Arms are gathered here first, so a malformed packet leaves the slots as they were.
  std::deque<UfoTentacle*> read;
  for (auto& slot : tentacles) {
    UfoTentacle* arm = slot.get();
    packet.doPointer(arm);
    read.push_back(arm);
  }
  if (packet.isWriting() || packet.isMalformed()) return;
  timeInState = inState;
  for (std::size_t i = 0; i < tentacles.size(); ++i) tentacles[i].set(read[i]);
}

// ---- aims and fires ----

GameObject* BossUfo::chooseShip() {
  // Gives null when there is no session, no player is found or the player has no ship; aimAtShip
  // accepts that.
  SessionRoot* root = SessionRoot::current();
  PlayerRecord* player = root ? root->findRandomPlayerInfo_local() : nullptr;
  return player ? dynamic_cast<GameObject*>(player->ship.get()) : nullptr;
}

void BossUfo::aimAt(std::int32_t index, const Vector3f& point, double speed) {
  // An empty slot is skipped, so a variant can go on aiming by index after an arm is gone. An
  // index beyond the slots throws.
  if (UfoTentacle* arm = tentacles.at(static_cast<std::size_t>(index)).get())
    arm->aim(point, static_cast<float>(speed));
}

void BossUfo::aimAtShip(std::int32_t index, const GameObject* ship, double speed, float offsetX) {
  // Without a ship the arm keeps its last aim. The position is taken once, at the call, so a ship
  // that moves on is not followed.
  if (ship) aimAt(index, Vector3f(ship->position.x + offsetX, ship->position.y, ship->position.z), speed);
}

void BossUfo::fireGun(std::int32_t index) {
  // The shot leaves from the arm's own position along its current rotation, so an aim has to be
  // given time to turn the arm before this call.
  if (UfoTentacle* arm = tentacles.at(static_cast<std::size_t>(index)).get()) arm->fire(arm->position, arm->rotation.z);
}

Vector3f BossUfo::bottomLeft() {
  // On an 800 by 480 screen this is (-320, -240), and bottomRight is its mirror image at x = 320.
  return Vector3f(static_cast<float>(screenWidth()) * -CORNER_WIDTH * 0.5f, static_cast<float>(-(screenHeight() / 2)),
                  0.0f);
}

Vector3f BossUfo::bottomRight() {
  return Vector3f(static_cast<float>(screenWidth()) * CORNER_WIDTH * 0.5f, static_cast<float>(-(screenHeight() / 2)),
                  0.0f);
}

// ---- other operations ----

float BossUfo::panAt(float x) {
  const std::int32_t half = screenWidth() / 2;
  // Maps the screen's width to -1 to 1: at a width of 800, x = -400 gives -1, 0 gives 0 and 200
  // gives 0.5. Beyond the edges the pan stays at full left or right.
  const float f = inverseLerpClamped(static_cast<float>(-half), static_cast<float>(half), x);
  return std::clamp(2.0f * f - 1.0f, -1.0f, 1.0f);
}

std::int32_t BossUfo::screenWidth() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  // Without graphics the size counts as 800 by 480, so flights and aims can still be worked out.
  return graphics ? graphics->screenWidth : 800;
}

std::int32_t BossUfo::screenHeight() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenHeight : 480;
}

void BossUfo::explode(GameObject& boss, UColor smoke, UColor flare,
                      const std::function<SpriteBurst*(const Vector3f&)>& last) {
  ClientSideScope side;
  // Leaves before GC's effect layer is touched, so a machine without a client side neither builds
  // bursts nor calls last.
  if (!side.runs()) return;
  const Vector3f& at = boss.position;
  XafBase* effects = GC->effectLayer;
  effects->addChild(
      new SmokeBurst(20, at.x, at.y, at.z, 50.0f, 500.0f, 0.0f, FULL_TURN, 5.0f, 10.0f, smoke, 1.0 / 0.5, 1.0 / 0.25));
  effects->addChild(new FlareBurst(20, at.x, at.y, at.z, 300.0f, 500.0f, 0.0f, FULL_TURN, flare, 5.0f, 1.0 / 0.4));
  // The caller's own burst is added after the two shared ones, and the effect layer takes it as a
  // child like them.
  effects->addChild(last(at));
  boss.playPositionalSound(findSound(u"explosionBoss"), at, 0.0f, 0.0f);
  GC->shakeScreen(0.12f, 2.5f);
}
