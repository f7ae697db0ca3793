#pragma once
// The remote calls of the pickups. Each runs its body on the server and on every client; none may
// be sent by a client. On the wire: the class, the target pickup, then the arguments in the order
// of their constructor. Positions and velocities travel as x and y 16-bit floats (z is 0), and the
// sender runs with the values the wire carries.
//
// A type outside its class's table arriving from a peer is a malformed call; the same type from
// this program's own code ends it with "Unknown type." when the pickup is replicated.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "net/RPC.h"

class CollisionCircle;
class PlayerRecord;

// circle (a ship's collision circle, whose ship must have a player). The body is the target's
// onCollected.
class CollectibleCollectRpc : public RPC {
  XAF_DECLARE_CLASS(CollectibleCollectRpc)

 public:
  explicit CollectibleCollectRpc(XafBase* target = nullptr, CollisionCircle* circle = nullptr)
      : RPC(true, true, false, target), circle(circle) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  bool isWellFormed() const override;
  void execute() override;

  CollisionCircle* circle;
};

// The collect calls each pickup class registers in its place in the class registry. None is sent.
class CollectibleCoinCollectRpc : public CollectibleCollectRpc {
  XAF_DECLARE_CLASS(CollectibleCoinCollectRpc)

 public:
  using CollectibleCollectRpc::CollectibleCollectRpc;
  const RuntimeClass* getTargetClass() const override;
};

class CollectibleFoodCollectRpc : public CollectibleCollectRpc {
  XAF_DECLARE_CLASS(CollectibleFoodCollectRpc)

 public:
  using CollectibleCollectRpc::CollectibleCollectRpc;
  const RuntimeClass* getTargetClass() const override;
};

class CollectibleGiftCollectRpc : public CollectibleCollectRpc {
  XAF_DECLARE_CLASS(CollectibleGiftCollectRpc)

 public:
  using CollectibleCollectRpc::CollectibleCollectRpc;
  const RuntimeClass* getTargetClass() const override;
};

class CollectibleAtomCollectRpc : public CollectibleCollectRpc {
  XAF_DECLARE_CLASS(CollectibleAtomCollectRpc)

 public:
  using CollectibleCollectRpc::CollectibleCollectRpc;
  const RuntimeClass* getTargetClass() const override;
};

// player (a player record, or null).
class CollectibleSetReservedForRpc : public RPC {
  XAF_DECLARE_CLASS(CollectibleSetReservedForRpc)

 public:
  explicit CollectibleSetReservedForRpc(XafBase* target = nullptr, PlayerRecord* player = nullptr)
      : RPC(true, true, false, target), player(player) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  PlayerRecord* player;
};

// type (signed varint), x, y: the construct calls of coins, food and gifts.
class PickupTypedConstructCall : public RPC {
 public:
  PickupTypedConstructCall(XafBase* target, std::int32_t type, const Vector3f& position)
      : RPC(true, true, false, target), type(type), position(position) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  std::int32_t type;
  Vector3f position;
};

class CollectibleCoinConstructRpc : public PickupTypedConstructCall {
  XAF_DECLARE_CLASS(CollectibleCoinConstructRpc)

 public:
  explicit CollectibleCoinConstructRpc(XafBase* target = nullptr, std::int32_t type = 0, const Vector3f& position = {})
      : PickupTypedConstructCall(target, type, position) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};

class CollectibleFoodConstructRpc : public PickupTypedConstructCall {
  XAF_DECLARE_CLASS(CollectibleFoodConstructRpc)

 public:
  explicit CollectibleFoodConstructRpc(XafBase* target = nullptr, std::int32_t type = 0, const Vector3f& position = {})
      : PickupTypedConstructCall(target, type, position) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};

class CollectibleGiftConstructRpc : public PickupTypedConstructCall {
  XAF_DECLARE_CLASS(CollectibleGiftConstructRpc)

 public:
  explicit CollectibleGiftConstructRpc(XafBase* target = nullptr, std::int32_t type = 0, const Vector3f& position = {})
      : PickupTypedConstructCall(target, type, position) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};

// x, y.
class CollectibleAtomConstructRpc : public RPC {
  XAF_DECLARE_CLASS(CollectibleAtomConstructRpc)

 public:
  explicit CollectibleAtomConstructRpc(XafBase* target = nullptr, const Vector3f& position = {})
      : RPC(true, true, false, target), position(position) {}
  const RuntimeClass* getTargetClass() const override;
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;

  Vector3f position;
};

// x, y, velocity x, y: where a falling coin or food item continues from after a bounce.
class PickupSetMotionCall : public RPC {
 public:
  PickupSetMotionCall(XafBase* target, const Vector3f& position, const Vector3f& velocity)
      : RPC(true, true, false, target), position(position), velocity(velocity) {}
  void serialize(Packet& packet) override;
  void addPropertiesTo(PropertyContainer* container) override;

  Vector3f position;
  Vector3f velocity;
};

class CollectibleCoinSetMotionRpc : public PickupSetMotionCall {
  XAF_DECLARE_CLASS(CollectibleCoinSetMotionRpc)

 public:
  explicit CollectibleCoinSetMotionRpc(XafBase* target = nullptr, const Vector3f& position = {},
                                       const Vector3f& velocity = {})
      : PickupSetMotionCall(target, position, velocity) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};

class CollectibleFoodSetMotionRpc : public PickupSetMotionCall {
  XAF_DECLARE_CLASS(CollectibleFoodSetMotionRpc)

 public:
  explicit CollectibleFoodSetMotionRpc(XafBase* target = nullptr, const Vector3f& position = {},
                                       const Vector3f& velocity = {})
      : PickupSetMotionCall(target, position, velocity) {}
  const RuntimeClass* getTargetClass() const override;
  void execute() override;
};
