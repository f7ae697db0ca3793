#pragma once
// A player's spaceship. Each player record makes exactly one when the player joins and keeps it until
// the player leaves. The ship carries the player's weapon, super weapon and add-ons (separate
// registered objects that it owns, ticks and draws, outside any child list), one collision circle,
// the heat reserve that limits firing, the hull sprite with its banking frames, the engine exhaust,
// two side thrusters, a marker of the owning client's prediction and a speech bubble.
//
// Its state machine makes it appear, fly in protected, live, lose a life when hit, and wait when the
// player is out:
//   1 appear --1 s--> 2 enter --1 s--> 3 alive --hit--> 4 hit --1 s--> 1 (lives left)
//                                                            \--1 s--> 5 out (network game; a solo
//                                                                      ship stays in 4)
// Immediate switches run on every machine from the same calls; delayed ones run out on the server,
// which sends them on (GameObject::onStateChange), so every machine runs the same state bodies in the
// same order.
//
// The ship's own frame (tick) runs the state machine, then the server's and the clients' parts of the
// frame, then what every machine does: the hull follows the ship, recoil and heat recover, and the
// add-ons, weapon and super weapon tick.

#include <cstdint>
#include <memory>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "player/GameObject.h"
#include "player/Weapon.h"
#include "render/InterpolatedVector.h"
#include "render/Renderable.h"

class CollisionCircle;
class Packet;
class PlayerRecord;
class ShipExhaust;
class Texture;

class PlayerObject : public GameObject {
  XAF_DECLARE_CLASS(PlayerObject)

 public:
  // The ship's state (PlayerObjectState); only an alive ship fires, collides or is hit.
  enum State : std::int32_t {
    STATE_APPEAR = 1,  // about to enter; add-ons removed
    STATE_ENTER = 2,   // flying in from below with the protective ring
    STATE_ALIVE = 3,
    STATE_HIT = 4,  // a life is taken
    STATE_OUT = 5,  // no lives left; waits for fire to play along
  };
  static constexpr float CIRCLE_RADIUS = 18.0f;
  // Seconds in appear and in enter, and from a hit to the next state.
  static constexpr double APPEAR_TIME = 1.0;
  static constexpr double ENTER_TIME = 1.0;
  static constexpr double HIT_TIME = 1.0;
  // The recoil that lifts the hull into place as it enters: 256 units below, in place after 1 s.
  static constexpr float ENTRY_RECOIL = -256.0f;
  static constexpr float ENTRY_RECOIL_DECAY = 1.0f;
  // The protective ring's life from the start of enter, seconds.
  static constexpr double ENTRY_RING_TIME = 3.0;
  // Seconds of the two messages of a player who is out.
  static constexpr double OUT_MESSAGE_TIME = 10.0;
  // The damage a body collision does to the ship and to the enemy alike.
  static constexpr std::int32_t BODY_DAMAGE = 5000;
  // Bank per second while moving sideways, and back toward level while not.
  static constexpr float BANK_RATE = 4.0f;
  // The hit's screen shake: amplitude and seconds.
  static constexpr float HIT_SHAKE_AMPLITUDE = 0.05f;
  static constexpr float HIT_SHAKE_TIME = 1.5f;
  // The longest text of a say on the wire, in characters.
  static constexpr std::int32_t MAX_SAY_LENGTH = 256;

  // Heat 1 (cool), recovery 0.35 per second, the hull's skin and frames, the exhaust pointing along
  // the ship, the hidden thrusters, the predictor marker, the interpolator at one update per network
  // tick, and a speech bubble that stays when its text has run out.
  PlayerObject();
  // The add-ons, the weapon and the super weapon go on every machine, in that order.
  ~PlayerObject() override;

  // --- operations replaced ---
  // The state countdown, then the server's and the clients' parts, then every machine's.
  void tick(double time, double dt) override;
  // GameObject's fields; the state, the pending state and the time in state; the add-on container,
  // the weapon and the super weapon; netPosition; heat, recovery and the overheated flag.
  void serializeFields(Packet& packet) override;
  // The add-on container, the weapon and the super weapon.
  int listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const override;
  // The circle into the controller's player circles, the player's colours, the interpolator at
  // netPosition.
  void netPostReplicate() override;
  // Every machine: the body of the state entered.
  void local_onStateChange() override;
  // In enter and alive only: the add-ons behind, the exhaust, weapons and thrusters, the hull, the
  // add-ons in front and the speech bubble (the owning client of an Internet game also draws its
  // prediction marker).
  void render() override;
  // Every machine: an alive, unshielded ship is hit (state hit, whatever the damage) and, on
  // clients, explodes with a sound and a shake; returns the damage, or 0 when nothing happened.
  std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t damageBits, Vector3f position,
                          CollisionCircle* circle) override;
  // Every machine: the ship's body meets an enemy: each takes 5000 body damage from the other.
  void onCollide(CollisionCircle* own, CollisionCircle* other) override;

  // --- appended virtual operations, in their documented order ---
  // The ship's part of a saved game: the weapon's type and power level. Writing records the level
  // as the profile's last power level; reading kind 0 restores no more than that level.
  virtual void serializeSavegame(std::int32_t part, Packet& packet);
  // Clients: the text of the key (1 to the table's last key) or else the given text, in the speech
  // bubble for the seconds, with a beep.
  virtual void local_say(std::int32_t key, const UString& text, double seconds);
  // Clients: the server's position of the ship. The owning client keeps its prediction but in
  // playback or when forced; other clients move toward the position within one network tick.
  virtual void local_serverPosition(const Vector3f& serverPosition, bool bForce);

  // --- remote calls ---
  // Server and clients: the owner, the default weapon at level 0, the add-on container, the
  // circle (disabled), state appear. Sent by the player record right after registering the ship.
  void construct(XafBase* newOwner);
  // Server and clients: a new weapon of the type at the level, cool.
  void installWeapon(std::int32_t type, std::int32_t level);
  // Server and clients: the hull is pushed amount units up (down when negative) and comes back at the
  // decay rate per second; a weaker recoil does not interrupt a stronger one.
  void recoil(float amount, float decayRate);
  // Clients: local_say.
  void say(std::int32_t key, const UString& text, double seconds);
  // Clients: local_serverPosition, sent by the server's frame on each network tick.
  void sendServerPosition(const Vector3f& serverPosition, bool bForce);
  // Server and clients: the ship is placed at the position at once.
  void teleport(const Vector3f& newPosition);
  // Server and clients: heat = the value, 0 when it is negative.
  void setHeat(float value);
  // Server and clients: local_setOverheated; sent by the server's frame.
  void sendOverheated(bool flag);

  // --- bodies ---
  void local_construct(XafBase* newOwner);
  void local_installWeapon(std::int32_t type, std::int32_t level);
  void local_recoil(float amount, float decayRate);
  void local_teleport(const Vector3f& newPosition);
  void local_setHeat(float value);
  // bOverheated = flag; on clients an overheat shows "OVERHEAT" over the hull with its sound.
  void local_setOverheated(bool flag);
  void local_setHeatRecovery(float value);

  // --- other operations ---
  // The owner as a player record; ends the program when there is none.
  PlayerRecord* getPlayer();
  // The hull's offset from netPosition: (0, recoilAmount × recoilFraction², 0), the fraction
  // clamped to [0, 1].
  Vector3f getRecoilOffset() const;
  // The hull's frames: the sprite resource's skins, 5 in the game's art.
  std::int32_t countShipFrames() const;
  // An add-on that shields the ship (the entry ring) is attached.
  bool isShielded();
  // This machine is the owning player's client.
  bool isOwnedHere();
  // The hull's frame for the bank: frame n × |bank| of the n + 1, mirrored when the bank is 0 or
  // less.
  void updateHullFrame();

  // --- fields, in their documented order ---
  float heat = 1.0f;           // 1 is cool; each shot lowers it; at 0 or below the ship overheats
  float heatRecovery = 0.35f;  // per second
  bool bOverheated = false;    // the weapon may not fire
  WatchedPointerTo<Weapon> weapon{this};
  Renderable shipSprite;  // the visible hull
  WatchedPointer superWeapon{this};
  WatchedPointer addons{this};           // its children are the ship's add-ons
  std::unique_ptr<ShipExhaust> exhaust;  // the engine flame
  Renderable thrusterLeft;               // side-thruster flames shown while banking
  Renderable thrusterRight;
  Renderable predictorMarker;                // the owning client's predicted position
  float bank = 0.0f;                         // -1 full left .. 1 full right
  Texture* shipFrames = nullptr;             // the hull's frames by bank
  Vector3f netPosition;                      // the hull's position without recoil, as the server decides it
  InterpolatedVector netInterpolator;        // other players' ships between server updates
  float recoilDecayRate = 0.0f;              // per second
  float recoilFraction = 0.0f;               // 1 when a recoil starts, falls to 0
  float recoilAmount = 0.0f;                 // vertical displacement at fraction 1 (negative is down)
  std::unique_ptr<Renderable> speechBubble;  // a member, ticked and drawn by the ship
  // The bubble's corner stands this far beside and above the hull's position.
  static constexpr float BUBBLE_OFFSET = 10.0f;
  // Whether a bubble of the width beside a hull at x (the screen from -halfScreen to halfScreen)
  // stands mirrored on the hull's left: it goes to the side where it fits, and where it fits on
  // both sides (or neither) it stays on the side it was.
  static bool isBubbleMirrored(bool bWasMirrored, float x, float width, float halfScreen);
  // The top of the name shown below the hull in a game of two on one computer, below its position.
  static constexpr float NAME_TAG_DROP = 30.0f;

 private:
  // The frame's parts, in the order tick runs them.
  void tickServer();
  void tickClient(double time, double dt);
  // The exhaust, the thrusters and the bubble follow the hull; the exhaust's strength follows the
  // starfield's speed and the owner's steering.
  void tickEngine(double time, double dt);
  // The speech bubble beside the hull, on the side where the screen holds it.
  void placeSpeechBubble();
  // In a game of two players on one computer, the player's name below the hull.
  void renderNameTag();
  // netPosition clamped into the controller's play area (z left alone).
  void clampToPlayArea();
  // position = netPosition + recoil offset.
  void placeHull();
};
