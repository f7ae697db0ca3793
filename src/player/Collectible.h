#pragma once
// The base of the pickups: coins, food, gifts and atoms. On the server it finds the ship that
// touches the pickup; the decision reaches every machine through the collect call, whose body is
// onCollected, where each pickup class credits the collecting player.
//
// A pickup is built on the server, in the code of what carries it:
//
//   enemy->addCarried(createObject<CollectibleCoin>(nullptr, 2, position));   // or GC->pickupLayer as parent
//
// (its type and where it starts; the motion is drawn, and points, colour and scale follow the type)
//
// A pickup may be reserved for one player: no other ship collects it, until that player leaves.

#include <cstddef>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "player/GameObject.h"
#include "player/PlayerRecord.h"

class CollisionCircle;
class Packet;
class PlayerObject;
class Sound;
class Weapon;

class Collectible : public GameObject {
  XAF_DECLARE_CLASS(Collectible)

 public:
  // The reach is this share of the bounds radius of the pickup's current frame.
  static constexpr float REACH = 0.75f;
  // Falling coins and food: gravity, the floor's height and the upward speed below which a floor
  // bounce ends the item.
  static constexpr float GRAVITY = -256.0f;
  static constexpr float FLOOR_Y = -210.0f;
  static constexpr float REST_SPEED = 50.0f;
  // The power level whose reaching by a gift or an atom gives the "Max power!" bonus.
  static constexpr std::int32_t MAX_POWER_LEVEL = 20;

  Collectible();
  ~Collectible() override;

  // --- operations replaced ---
  // Server: the collection test. Neither moves the pickup nor ticks its children; the classes
  // call it first from their own ticks.
  void tick(double time, double dt) override;
  // The game object's fields, then reservedFor. A peer's reservation must name a player.
  void serializeFields(Packet& packet) override;

  // --- virtual operations, after the game object's ---
  // On every machine, for the ship's circle that collected it: score for positive base points to
  // the ship's player; the server marks the pickup deleted.
  virtual void onCollected(CollisionCircle* circle);

  // --- remote calls on every machine ---
  void setReservedFor(PlayerRecord* player);
  void local_setReservedFor(PlayerRecord* player) { reservedFor.set(player); }

  // --- other operations ---
  // The player whose ship the circle belongs to (the ship's owner, which it must have).
  static PlayerRecord* collectorOf(CollisionCircle* circle);

  // --- fields ---
  WatchedPointerTo<PlayerRecord> reservedFor{this};  // empty: any ship may collect it

 protected:
  // Server side, for the falling coins and food: the bounces off the sides of the display and off
  // the floor (half speed; ended when too slow upward). True when the item bounced and stays, so
  // that its class sends its motion to every machine.
  bool server_bounce(Vector3f& velocity);
  // The skin's frame for a one-second cycle through the frames: the integer part of phase × (count
  // − 1); 0 for a texture of one frame.
  static std::size_t frameOf(float phase, std::size_t count);
  // Server side, for the drifting gifts and atoms: below the bottom of the display the item is
  // marked deleted once it is no longer visible.
  void server_removeBelowView();
  // The weapon the player's ship carries; null without a ship or a weapon.
  static Weapon* weaponOf(PlayerRecord* player, PlayerObject** ship);
};
