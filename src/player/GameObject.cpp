/*
 * Implements what world objects share: drawing order, replication, ownership, collision tests and
 * positional sound. Changes meant for all machines leave through the rpc methods as call objects,
 * whose bodies come back into the local_ methods and virtuals of the target. Collision circles
 * live in attachments, apart from the ordinary children: updateXform moves them, addCirclesTo
 * publishes them in a list, and checkCollisionsAgainst tests one object's circles against such a
 * list. Publishing takes the circles present at that moment, so they have to be attached first.
 */
#include "player/GameObject.h"

#include <cmath>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/ObjectRefNode.h"
#include "core/Packet.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameObjectCalls.h"
#include "player/PlayerRecord.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(GameObject, Renderable, 0xf8477391)

GameObject::GameObject() : owner(this) { attachments.embeddingObject = this; }

// Members go in reverse order: the owner pointer first, then the attachments with their circles
// (each through netDelete, so a registered circle leaves every machine with its owner), then the
// skin in Renderable's destructor.
GameObject::~GameObject() = default;

void GameObject::render() {
  if (bRenderChildrenFirst) {
    XafBase::render();
    Renderable::render();
  } else {
    Renderable::render();
    XafBase::render();
  }
}

// Reader and writer run this same sequence, so the order of the calls is the wire format and has
// to change on both sides together. Values that are not sent are rebuilt on reading.
void GameObject::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  // The watched pointer cannot be filled by the packet directly, so a plain pointer carries the
  // value and is stored back through set on reading.
  XafBase* ownerObject = owner.get();
  packet.doPointer2(ownerObject);
  if (!packet.isWriting()) owner.set(ownerObject);
  packet.doFloat16(position.x);
  packet.doFloat16(position.y);
  packet.doFloat16(rotation.z);
  packet.doFloat16(scale.x);
  packet.doFloat16(scale.y);
  if (!packet.isWriting()) {
    // Depth, tilt and z scale are not sent. Resetting them before updateXform keeps values from an
    // earlier state out of the new transform.
    position.z = 0.0f;
    rotation.x = rotation.y = 0.0f;
    scale.z = 1.0f;
    updateXform();
  }
  packet.doFloat16(direction);
  // The heading travels as the angle alone; this call rebuilds directionVector from it. It is
  // separate from rotation.z, the drawn angle read above.
  if (!packet.isWriting()) setRotation(direction);
  packet.doBool(bInvulnerable);
  attachments.serializeFields(packet);
  if (packet.isWriting()) return;
  // Only circles belong here; the walkers pass over anything else a peer put in.
  for (BasicLink* link = attachments.firstChild; link; link = link->next) {
    if (!xafCast<CollisionCircle>(static_cast<XafBase*>(link))) packet.markMalformed();
  }
}

void GameObject::updateXform() {
  // The base update comes first because the circles are placed from the transform it produces; the
  // other way round they would trail the object by one update.
  Renderable::updateXform();
  for (BasicLink* link = attachments.firstChild; link; link = link->next) {
    if (auto* circle = xafCast<CollisionCircle>(static_cast<XafBase*>(link))) circle->updatePosition();
  }
}

void GameObject::onStateChange() {
  // The state goes out ahead of the notice, so that a local_onStateChange that reads state finds
  // the new value and not the previous one.
  rpcSyncState(state);
  rpcOnStateChange();
}

std::int32_t GameObject::calcPoints() {
  static constexpr std::uint32_t FACTORS[] = {1, 3, 9};
  const std::int32_t difficulty = GC->difficulty;
  // Both bounds are checked before difficulty indexes the three factors. For example, 100 base
  // points give 100, 300 or 900 at difficulty 0, 1 or 2. The product is formed unsigned, so a huge
  // value wraps instead of being a signed overflow.
  XAF_ASSERT(GC->difficulty <= 2);
  XAF_ASSERT(difficulty >= 0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(basePoints) * FACTORS[difficulty]);
}

std::int32_t GameObject::takeDamage(GameObject* /*source*/, std::int32_t /*damage*/, std::int32_t /*damageBits*/,
                                    Vector3f /*position*/, CollisionCircle* /*circle*/) {
  return 0;
}

// ---- remote calls ----

void GameObject::setOwner(XafBase* newOwner) { GameObjectSetOwnerRpc(this, newOwner).send(); }

void GameObject::rpcSetInvulnerable(bool flag) { GameObjectSetInvulnerableRpc(this, flag).send(); }

void GameObject::rpcSetPosition(float x, float y) { GameObjectSetPositionRpc(this, x, y).send(); }

void GameObject::rpcOnStateChange() { GameObjectOnStateChangeRpc(this).send(); }

void GameObject::rpcOnCollide(CollisionCircle* own, CollisionCircle* other) {
  GameObjectOnCollideRpc(this, own, other).send();
}

// Only x and y are carried by the call, so the object always lands at depth 0, as it does after
// serializeFields reads it.
void GameObject::local_setPosition(float x, float y) { setPosition(x, y, 0.0f); }

// ---- other operations ----

XafBase* GameObject::getOwner() {
  XafBase* owner2 = owner.get();
  XAF_ASSERT(owner2 != NULL);
  return owner2;
}

PlayerRecord* GameObject::getOwnerRecord() {
  XafBase* current = owner.get();
  // A registered object keeps its UID for its life and no other takes that UID while it lives, so
  // the same address with the same UID is the same object.
  if (current && current == ownerRecordOf && current->objectUID == ownerRecordUID && ownerRecordUID > 0)
    return ownerRecord;
  // Reached when the owner changed, is null or has no positive UID. A null result is remembered
  // too, so an owner that is no player record costs one cast, not one per frame. The UID guards
  // against a reused address: if the owner with UID 7 dies and one with UID 12 takes its place in
  // memory, the comparison fails and the cast runs again.
  ownerRecord = dynamic_cast<PlayerRecord*>(current);
  ownerRecordOf = current;
  ownerRecordUID = current ? current->objectUID : -1;
  return ownerRecord;
}

// Angle 0 gives (1, 0, 0) and a quarter turn gives (0, 1, 0). Writing direction without this
// method leaves directionVector stale.
void GameObject::setRotation(float angle) {
  direction = angle;
  directionVector = Vector3f(std::cos(angle), std::sin(angle), 0.0f);
}

void GameObject::checkCollisions() { checkCollisionsAgainst(GC->enemyCircles); }

void GameObject::checkCollisionsAgainst(const XafBase& circles) {
  for (ChildIterator mine(&attachments, 0); !mine.bDone; mine.next()) {
    auto* own = xafCast<CollisionCircle>(static_cast<XafBase*>(mine.current));
    if (!own || !own->bEnabled) continue;
    // The nodes are made by addCirclesTo alone, so each target is a circle; the walk reads them
    // without a cast check, as it runs against every enemy circle every frame.
    for (BasicLink* link = circles.firstChild; link; link = link->next) {
      if (link->bDeleted) continue;
      auto* other = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target.get());
      // A node can outlive its circle, in which case its target reads as null.
      if (!other || !other->bEnabled) continue;
      // The tests have no side effects, so the owner (far away in memory) is read only on a hit.
      if (!own->sweepHitsCircle(*other)) continue;
      const GameObject* otherOwner = other->owner.get();
      // An invulnerable owner's circle is passed over without ending the search, so a later circle
      // in the list can still be hit. A circle with no owner counts as a hit.
      if (otherOwner && otherOwner->bInvulnerable) continue;
      rpcOnCollide(own, other);
      // Each own circle reports at most one hit per walk, yet two own circles touching the same
      // enemy circle give two reports, so onCollide has to cope with repeats. Leaving here also
      // means link is not followed after handlers that may have changed the list.
      break;
    }
  }
}

CollisionCircle* GameObject::attachCircle(const Vector3f& offset, float radius, bool bPrimary) {
  // Created without a parent, because the circle belongs in attachments and not among the ordinary
  // children.
  auto* circle = createObject<CollisionCircle>(nullptr, this, offset, radius);
  if (bPrimary) circle->setPrimary(true);
  attachments.rpcAddChild(circle);
  return circle;
}

void GameObject::addCirclesTo(XafBase& list) {
  for (ChildIterator it(&attachments, 0); !it.bDone; it.next()) {
    // This check is what allows checkCollisionsAgainst to cast targets unchecked; nodes of another
    // kind must not enter these lists. Calling this twice on one list adds a second node for every
    // circle.
    if (auto* circle = xafCast<CollisionCircle>(static_cast<XafBase*>(it.current)))
      list.addChild(new ObjectRefNode(circle));
  }
}

void GameObject::playPositionalSound(Sound* sound, const Vector3f& where, float pitchMin, float pitchMax) {
  ClientSideScope side;
  if (!side.runs()) return;
  const NetRole* role = THEROLE;
  // Two clients on one computer would both play the sound, so the second stays silent.
  if (role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient) return;
  SoundChannel voice(sound);
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const std::int32_t half = (graphics ? graphics->screenWidth : 800) / 2;
  const float lo = static_cast<float>(-half);
  const float hi = static_cast<float>(half);
  // Maps x to 0 at the left edge and 1 at the right, then to a pan from -1 to 1. On an 800 wide
  // screen x = 200 gives 600 / 800 = 0.75 and a pan of 0.5. Positions off screen are clamped to
  // the nearer edge, and a zero width skips the division.
  float t = lo == hi ? 0.0f : (where.x - lo) / (hi - lo);
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  voice.setPan(2.0f * t - 1.0f);
  // Drawn only where the sound plays, so machines make different numbers of draws; a random
  // sequence kept in step between machines would drift here. With bounds -0.1 and 0.1, a draw of 0
  // gives 0.9 and 32768 gives 1.0.
  const float r = static_cast<float>(localRandom());
  voice.setFrequency(1.0f + pitchMin + (pitchMax - pitchMin) * r / 65536.0f);
  voice.play();
}

void GameObject::playSound(Sound* sound) {
  ClientSideScope side;
  if (side.runs()) sound->play();
}

bool GameObject::isDetailHigh() { return global && global->gameConfiguration->detail >= 1; }

double GameObject::gameTime() { return xaf ? xaf->getTime() : 0.0; }

std::int32_t GameObject::getScreenWidth() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenWidth : 800;
}

std::int32_t GameObject::getScreenHeight() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenHeight : 480;
}

CollisionCircle* GameObject::getCircle(std::int32_t index) {
  for (ChildIterator it(&attachments, 0); !it.bDone; it.next()) {
    auto* circle = xafCast<CollisionCircle>(static_cast<XafBase*>(it.current));
    // The index drops only on circles, since the cast result is tested first, so other attachments
    // do not count. Index 1 passes the first circle and returns the second.
    if (circle && index-- == 0) return circle;
  }
  return nullptr;
}
