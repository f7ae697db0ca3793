/*
 * Carries the events of a pickup's life between machines: its construction, its motion after a
 * bounce, its reservation and its collection. Each call passes its arguments through serialize,
 * offers the same fields as properties in the same order, and in execute casts the target and runs
 * the matching body on it. The casts rely on the target being of the class that getTargetClass
 * names. Calls with a pickup type or a collecting circle also check these in isWellFormed, because
 * the bodies use them without a check of their own.
 */
#include "player/CollectibleCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "player/Collectible.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleFood.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "player/PlayerRecord.h"

// Each identifier also appears in the call's declaration in the header, so the two must change
// together.
XAF_REGISTER_GAME_CLASS(CollectibleCollectRpc, RPC, 0xd4e20bc8)
XAF_REGISTER_GAME_CLASS(CollectibleSetReservedForRpc, RPC, 0x3de645cd)
XAF_REGISTER_GAME_CLASS(CollectibleCoinCollectRpc, RPC, 0x199bf191)
XAF_REGISTER_GAME_CLASS(CollectibleFoodCollectRpc, RPC, 0xbb71ba30)
XAF_REGISTER_GAME_CLASS(CollectibleGiftCollectRpc, RPC, 0xb7b4c672)
XAF_REGISTER_GAME_CLASS(CollectibleAtomCollectRpc, RPC, 0x6bef305a)
XAF_REGISTER_GAME_CLASS(CollectibleCoinConstructRpc, RPC, 0x87f9a3b3)
XAF_REGISTER_GAME_CLASS(CollectibleFoodConstructRpc, RPC, 0x29cf6c52)
XAF_REGISTER_GAME_CLASS(CollectibleGiftConstructRpc, RPC, 0x26127894)
XAF_REGISTER_GAME_CLASS(CollectibleAtomConstructRpc, RPC, 0xda4ce27c)
XAF_REGISTER_GAME_CLASS(CollectibleCoinSetMotionRpc, RPC, 0x5ce818aa)
XAF_REGISTER_GAME_CLASS(CollectibleFoodSetMotionRpc, RPC, 0x6d568da9)

// ---- collect ----

const RuntimeClass* CollectibleCollectRpc::getTargetClass() const { return &Collectible::staticClass(); }

// The base part goes first, then the arguments; reading and writing share this one order, so a
// change here alters the wire format for both.
void CollectibleCollectRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(circle);
}

// The property is given the address of the call's own field, so it refers to this call and not to
// a copy.
void CollectibleCollectRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &circle);
}

// Refuses a null circle, a circle without an owner, and an owner that no player record owns. The
// tests run left to right, so the ship is known to exist before its owner is read.
bool CollectibleCollectRpc::isWellFormed() const {
  // Crediting reads the player of the circle's ship, which the program's own ships always have.
  const GameObject* ship = circle ? circle->owner.get() : nullptr;
  return RPC::isWellFormed() && ship && dynamic_cast<PlayerRecord*>(ship->owner.get());
}

// onCollected is virtual, so a coin reached through this base call still runs the coin's version,
// with its sound and its count.
void CollectibleCollectRpc::execute() { static_cast<Collectible*>(target)->onCollected(circle); }

const RuntimeClass* CollectibleCoinCollectRpc::getTargetClass() const { return &CollectibleCoin::staticClass(); }

const RuntimeClass* CollectibleFoodCollectRpc::getTargetClass() const { return &CollectibleFood::staticClass(); }

const RuntimeClass* CollectibleGiftCollectRpc::getTargetClass() const { return &CollectibleGift::staticClass(); }

const RuntimeClass* CollectibleAtomCollectRpc::getTargetClass() const { return &CollectibleAtom::staticClass(); }

// ---- reservation ----

const RuntimeClass* CollectibleSetReservedForRpc::getTargetClass() const { return &Collectible::staticClass(); }

// The player may be null here, unlike the circle of a collect call.
void CollectibleSetReservedForRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(player);
}

void CollectibleSetReservedForRpc::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyPointerTo<PlayerRecord>(u"", 0, &player));
}

// A null player empties the reservation, after which any ship may collect the pickup.
void CollectibleSetReservedForRpc::execute() { static_cast<Collectible*>(target)->local_setReservedFor(player); }

// ---- construction ----

void PickupTypedConstructCall::serialize(Packet& packet) {
  // Shared by coins, food and gifts, whose construct calls differ in the target and the range of
  // type. The position goes out rounded so that the sender starts the item where the receivers do;
  // in IEEE half precision, for example, 200.3 would become 200.25.
  RPC::serialize(packet);
  packet.doInt(type);
  packet.doPlanarRounded(position);
}

// Only x and y are offered, since z does not travel.
void PickupTypedConstructCall::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"", 0, &type));
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

const RuntimeClass* CollectibleCoinConstructRpc::getTargetClass() const { return &CollectibleCoin::staticClass(); }

// The type later indexes the class's table, so it is checked before the body stores it: 0 to 2
// pass for a coin, while 3, the value of a coin not yet constructed, is refused.
bool CollectibleCoinConstructRpc::isWellFormed() const {
  return RPC::isWellFormed() && CollectibleCoin::isCoinType(type);
}

void CollectibleCoinConstructRpc::execute() { static_cast<CollectibleCoin*>(target)->local_construct(type, position); }

const RuntimeClass* CollectibleFoodConstructRpc::getTargetClass() const { return &CollectibleFood::staticClass(); }

// Food has its own range, 0 to 8, so a type that is valid here may be refused for a coin.
bool CollectibleFoodConstructRpc::isWellFormed() const {
  return RPC::isWellFormed() && CollectibleFood::isFoodType(type);
}

void CollectibleFoodConstructRpc::execute() { static_cast<CollectibleFood*>(target)->local_construct(type, position); }

const RuntimeClass* CollectibleGiftConstructRpc::getTargetClass() const { return &CollectibleGift::staticClass(); }

bool CollectibleGiftConstructRpc::isWellFormed() const {
  return RPC::isWellFormed() && CollectibleGift::isGiftType(type);
}

void CollectibleGiftConstructRpc::execute() { static_cast<CollectibleGift*>(target)->local_construct(type, position); }

const RuntimeClass* CollectibleAtomConstructRpc::getTargetClass() const { return &CollectibleAtom::staticClass(); }

// An atom has no type, so its place is the whole argument list; its speed is drawn in the body.
void CollectibleAtomConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
}

void CollectibleAtomConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

void CollectibleAtomConstructRpc::execute() { static_cast<CollectibleAtom*>(target)->local_construct(position); }

// ---- motion ----

void PickupSetMotionCall::serialize(Packet& packet) {
  // Position and velocity travel together, because a new velocity applied at a machine's own
  // slightly different position would leave the item on a different path.
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doPlanarRounded(velocity);
}

void PickupSetMotionCall::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &velocity.x);
  addPropertyFloat(container, u"", &velocity.y);
}

const RuntimeClass* CollectibleCoinSetMotionRpc::getTargetClass() const { return &CollectibleCoin::staticClass(); }

// Replaces whatever motion the machine had computed for itself, so small differences since the
// last bounce do not add up.
void CollectibleCoinSetMotionRpc::execute() {
  static_cast<CollectibleCoin*>(target)->local_setMotion(position, velocity);
}

const RuntimeClass* CollectibleFoodSetMotionRpc::getTargetClass() const { return &CollectibleFood::staticClass(); }

void CollectibleFoodSetMotionRpc::execute() {
  static_cast<CollectibleFood*>(target)->local_setMotion(position, velocity);
}
