/*
 * Places circles in the world, answers the hit tests against them and replicates their state.
 * updatePosition moves position into prevPosition before it computes the new place, and the sweep
 * and crossing tests read that pair as the last move. The public setters only send remote calls,
 * whose bodies change the circle. Both paths that move a circle here, updatePosition and reading a
 * packet, also raise CircleGrid::placementStamp.
 */
#include "player/CollisionCircle.h"

#include <bit>
#include <cmath>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "player/CircleGrid.h"
#include "player/CollisionCircleCalls.h"
#include "player/GameObject.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "runtime/Xaf.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(CollisionCircle, XafBase, 0x988f6700)

namespace {

constexpr float HALF_TURN = 3.1415927f;

// The distance of d along the direction of the angle and its signed distance from that line (the
// normal's angle is rounded to a float before its cosine and sine are taken).
void project(const Vector3f& d, float angle, float& along, float& across) {
  // With d = (3, 4) and angle 0, along is 3 and across is 4; across is positive counterclockwise
  // of the direction.
  along = d.x * std::cos(angle) + d.y * std::sin(angle);
  const float normal = angle + QUARTER_TURN;
  across = d.x * std::cos(normal) + d.y * std::sin(normal);
}

}  // namespace

CollisionCircle::CollisionCircle() : owner(this) {}

// One routine reads and writes, so the order of the calls is the wire layout and both ends must
// agree on it.
void CollisionCircle::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  GameObject* ownerObject = owner.get();
  packet.doPointer(ownerObject);
  if (!packet.isWriting()) owner.set(ownerObject);
  packet.doBool(bEnabled);
  packet.doBool(bPrimary);
  offset.z = 0.0f;
  packet.doFloat16(offset.x);
  packet.doFloat16(offset.y);
  packet.doFloat16(radius);
  // Four raw bytes, little-endian, where the packet stands: not a 16-bit float.
  auto bits = std::bit_cast<std::uint32_t>(multiplier);
  packet.doUInt32(bits);
  if (!packet.isWriting()) multiplier = std::bit_cast<float>(bits);
  position.z = 0.0f;
  packet.doFloat16(position.x);
  packet.doFloat16(position.y);
  if (!packet.isWriting()) {
    // A received circle starts with no move behind it, so its first sweep does not run from a
    // stale place.
    prevPosition = position;
    ++CircleGrid::placementStamp;
  }
}

void CollisionCircle::updatePosition() {
  ++CircleGrid::placementStamp;
  // Saved before the new position is computed. Without an owner the two end up equal, and the
  // sweeps fall back to a plain overlap test. A second call in one frame drops the earlier part of
  // the move.
  prevPosition = position;
  if (const GameObject* carrier = owner.get()) position = carrier->xform.transformCoord(offset);
}

// ---- remote calls ----

void CollisionCircle::construct(GameObject* newOwner, const Vector3f& newOffset, float newRadius) {
  CircleConstructRpc(this, newOwner, newOffset, newRadius).send();
}

void CollisionCircle::setEnabled(bool flag) { CircleSetEnabledRpc(this, flag).send(); }

void CollisionCircle::setPrimary(bool flag) { CircleSetPrimaryRpc(this, flag).send(); }

void CollisionCircle::setMultiplier(float value) { CircleSetMultiplierRpc(this, value).send(); }

void CollisionCircle::local_construct(GameObject* newOwner, const Vector3f& newOffset, float newRadius) {
  owner.set(newOwner);
  offset = newOffset;
  radius = newRadius;
  // Comes last because it reads the owner and offset just stored.
  updatePosition();
}

// ---- tests ----

bool CollisionCircle::sweepHits(const Vector3f& target, float radiusSum) const {
  const Vector3f move = prevPosition - position;
  const float diameter = 2.0f * radius;
  // Callers have ruled out a zero radius. The added 1 keeps the spacing under a diameter: radius 5
  // and a move of 25 give 3.5, cut to 3 samples about 8.3 apart.
  const auto samples = static_cast<std::int32_t>(std::sqrt(CollisionCircle::squaredLength(move)) / diameter + 1.0f);
  const float step = 1.0f / static_cast<float>(samples);
  const float reach = radiusSum * radiusSum;
  float t = 0.0f;
  // t runs 0, 1/3, 2/3 for three samples, from the current position backward; prevPosition itself,
  // at t = 1, is not sampled.
  for (std::int32_t i = 0; i < samples; ++i, t += step) {
    const Vector3f sample = position + move * t;
    if (reach > CollisionCircle::squaredLength(target - sample)) return true;
  }
  return false;
}

bool CollisionCircle::hitByBeam(const Vector3f& origin, float angle, float length, float halfWidth, float* distance,
                                float* deflection) const {
  const Vector3f d = position - origin;
  const float r = radius;
  float a = 0.0f, p = 0.0f;
  project(d, angle, a, p);
  // Cheap rejections along the beam: the circle lies wholly behind the origin, or wholly past the
  // end.
  if (a < -r) return false;
  if (a > r + length) return false;
  if (a < r && CollisionCircle::squaredLength(d) < r * r) {
    // The beam starts inside: it goes no further and turns back toward where it came from.
    if (distance) *distance = 0.0f;
    // d points from the origin to the centre, so half a turn more aims away from the centre,
    // whatever the beam's angle was.
    if (deflection) *deflection = std::atan2(d.y, d.x) + HALF_TURN;
    return true;
  }
  // The origin is outside the circle by now, so a centre behind it cannot be hit.
  if (a < 0.0f) return false;
  const float across = std::fabs(p);
  if (r + halfWidth <= across) return false;
  float u = 0.0f;
  if (r != 0.0f) {
    // u is 0 for a hit through the centre and 1 at the rim. A wide beam can touch with its axis
    // outside the circle, hence the upper clamp.
    u = across / r;
    if (u < 0.0f) u = 0.0f;
    if (u > 1.0f) u = 1.0f;
  }
  if (distance) {
    *distance = lerpEaseIn(a - r, a, u);
    // The output is already written here, so it means something only when the result is true.
    if (*distance > length) return false;
  }
  if (deflection) {
    // A central hit sends the beam straight back. At u = 0.5 the extra turn is a quarter of 90
    // degrees, 22.5; its sign follows p, which bends the beam away from the centre.
    float turn = QUARTER_TURN * (u * u);
    if (p < 0.0f) turn = -turn;
    *deflection = angle + HALF_TURN + turn;
  }
  return true;
}

bool CollisionCircle::hitsWedge(const Vector3f& origin, float angle, float spread, bool bCrossing) const {
  float a = 0.0f, p = 0.0f;
  project(position - origin, angle, a, p);
  if (a < 0.0f) return false;
  // The wedge's half-width at depth a is a * sin(spread / 2). For a 60 degree spread and a = 100
  // that is 50, so a circle of radius 10 hits while |p| is below 60.
  if (a * std::sin(spread / 2.0f) > std::fabs(p) - radius) return true;
  if (!bCrossing) return false;
  float aBefore = 0.0f, pBefore = 0.0f;
  project(prevPosition - origin, angle, aBefore, pBefore);
  if (aBefore < 0.0f) return false;
  // Opposite signs mean the centre changed sides. A centre exactly on the line gives 0 and does
  // not count.
  return p * pBefore < 0.0f;
}

// ---- debug drawing ----

void CollisionCircle::drawDebug() {
  auto* skin = findSkin(u"debugCircle:0");
  const GameObject* carrier = owner.get();
  UColor colour(0xff40ff00u);
  // The first matching state wins, so an invulnerable owner hides the circle's own flags.
  if (carrier && carrier->bInvulnerable) {
    colour = UColor(0xff000000u);
  } else if (!bEnabled) {
    colour = UColor(0xff800000u);
  } else if (multiplier == 0.0f) {
    colour = UColor((xaf->frameNumber & 1) ? 0xffffff00u : 0xffff0000u);
  } else if (bPrimary) {
    colour = UColor(0xffffff00u);
  }
  Renderable outline;
  outline.color = colour;
  // Scales the skin so that half its width equals the radius: radius 16 with a skin 64 wide gives
  // 0.5.
  const float size = radius / (skin->width / 2.0f);
  const Vector3f scaling(size, size, 1.0f);
  outline.setPlacement(skin, &position, nullptr, &scaling);
  outline.render();
  if (multiplier != 1.0f) {
    auto* font = findFont(u"fontTiny");
    font->drawTextAt(position.x, position.y, position.z, UColor(0xffffffffu), 4,
                     formatString(u"%.2lf", static_cast<double>(multiplier)));
  }
}
