#pragma once
// The base of every object of the game world: the ship and its parts, every shot, pickup, enemy,
// group and boss. A Renderable with base points, the damage interface with its three damage-type
// masks, an owner, the collision circles that follow its transform, and one replicated field set.
// A state change of a game object reaches every machine (onStateChange).
//
// Objects are created in a body that runs on every machine, each step in the same order there:
//
//   createObject<PlayerShot>(GC->playerShotLayer, ...);   // net/NewObject.h
//
// which gives it the same UID everywhere, runs the class's construct call (setOwner, circles), and
// post-replicate adds its circles to a circle list.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "core/XafBase.h"
#include "render/Renderable.h"

class CollisionCircle;
class Packet;
class PlayerRecord;
class Sound;

// The bits of a damage type: what a hit is made of, tested against the masks of its target.
enum DamageTypeMask : std::int32_t {
  DAMAGE_BODY = 1,    // a ship's body meeting an enemy
  DAMAGE_PELLET = 2,  // default pellets, gatling rays and laser beams
  DAMAGE_LIGHTNING = 4,
  DAMAGE_NEUTRON = 8,  // neutron shots and plasma
  DAMAGE_FORK = 16,
};

class GameObject : public Renderable {
  XAF_DECLARE_CLASS(GameObject)

 public:
  GameObject();
  // The circles go with the object; their list nodes stay, with empty targets.
  ~GameObject() override;

  // --- operations replaced ---
  // The children before the skin with bRenderChildrenFirst, else after it.
  void render() override;
  void serializeFields(Packet& packet) override;
  // Renderable's update, then every circle follows (keeping where it was before).
  void updateXform() override;
  // Sends the new state and then rpcOnStateChange, so local_onStateChange runs on every machine.
  void onStateChange() override;

  // --- virtual operations every game class inherits, in their documented order ---
  // basePoints × 1, 3 or 9 by the controller's difficulty.
  virtual std::int32_t calcPoints();
  // The damage taken; the base takes none.
  virtual std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t damageBits, Vector3f position,
                                  CollisionCircle* circle);
  virtual void setInvulnerable(bool flag) { bInvulnerable = flag; }
  // Runs on every machine after each state change.
  virtual void local_onStateChange() {}
  // Runs on every machine for a collision found by checkCollisions.
  virtual void onCollide(CollisionCircle* /*own*/, CollisionCircle* /*other*/) {}

  // --- remote calls on every machine ---
  void setOwner(XafBase* newOwner);
  void rpcSetInvulnerable(bool flag);
  void rpcSetPosition(float x, float y);
  void rpcOnStateChange();
  void rpcOnCollide(CollisionCircle* own, CollisionCircle* other);
  // Bodies.
  void local_setOwner(XafBase* newOwner) { owner.set(newOwner); }
  void local_setPosition(float x, float y);

  // --- other operations ---
  // The owner; having none is the program's own fault.
  XafBase* getOwner();
  // The owner as a player record, or null when it is none (or there is no owner). Read every
  // frame by ships, weapons and rings: the answer of one dynamic_cast is kept for as long as the
  // owner is the same registered object.
  PlayerRecord* getOwnerRecord();
  // direction and directionVector (the heading of travel; the drawn rotation is apart).
  void setRotation(float angle);
  // Server side: for each enabled circle of this object, the first enabled enemy circle (in list
  // order, owner not invulnerable) that it hit along its last move is reported through
  // rpcOnCollide on every machine.
  void checkCollisions();
  // The same walk against a given list of circle nodes.
  void checkCollisionsAgainst(const XafBase& circles);
  // One node per circle, appended to a circle list of the controller (each machine its own).
  void addCirclesTo(XafBase& list);
  // A new collision circle at the offset (in this object's space), through the creation protocol,
  // made primary when asked, then attached. Every machine runs it in the same order.
  CollisionCircle* attachCircle(const Vector3f& offset, float radius, bool bPrimary = false);
  // Panned by x across the screen, at 1 + a pitch between the bounds; client side only, and once
  // per process in a two-player game on one computer.
  static void playPositionalSound(Sound* sound, const Vector3f& where, float pitchMin, float pitchMax);
  // A plain play of the sound, client side only (the second local client too).
  void playSound(Sound* sound);
  // The circle at the index among the attachments (null past the end).
  CollisionCircle* getCircle(std::int32_t index);
  // The game configuration's detail setting is 1 or more (false without application globals): the
  // richer looks that game objects make only then.
  static bool isDetailHigh();
  // The engine's time without what it discarded while not running (0 without an engine): what hit
  // sounds are spaced by.
  static double gameTime();
  // The logical screen's size in world units at depth 0 (800 × 480 without graphics).
  static std::int32_t getScreenWidth();
  static std::int32_t getScreenHeight();

  // --- fields, in their documented order ---
  bool bInvulnerable = false;  // collisions, shots and pickups skip this object's circles
  bool bRenderChildrenFirst = false;
  std::int32_t immuneMask = 0;  // DamageTypeMask bits ignored
  std::int32_t resistMask = 0;
  std::int32_t weakMask = 0;
  std::int32_t basePoints = 0;  // before the difficulty factor
  // Holds the CollisionCircles, in attachment order: neither ticked nor drawn with the children. A
  // part of this object (its embeddingObject), whose child list the fields carry.
  XafBase attachments;
  WatchedPointerTo<XafBase> owner;  // empty when the owner dies
  float direction = 0.0f;           // radians
  Vector3f directionVector;         // cos, sin, 0 of direction

 private:
  // getOwnerRecord's answer and the owner (by address and UID) it was given for.
  PlayerRecord* ownerRecord = nullptr;
  const XafBase* ownerRecordOf = nullptr;
  std::int32_t ownerRecordUID = -1;
};
