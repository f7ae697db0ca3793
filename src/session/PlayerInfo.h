#pragma once
// One player's record in a session, replicated on every machine: identity, ship, counters and
// controls. The server creates it when the player connects and net-deletes it when the player
// leaves. Every counter changes only through the remote calls below, whose bodies run on the
// server and on every client in the same order, so all copies stay equal; only the owning
// machine shows the bonus notices and plays their sounds.

#include <cstdint>

#include "core/UString.h"
#include "player/PlayerRecord.h"

class GameConfiguration;
class Packet;
class XafInput;

class PlayerInfo : public PlayerRecord {
  XAF_DECLARE_CLASS(PlayerInfo)

 public:
  // Extra lives every this many points, by difficulty (points for kills grow 1, 3, 9 times).
  static constexpr std::int32_t EXTRA_LIFE_STEPS[3] = {1000000, 3000000, 10000000};
  // Food that makes a missile.
  static constexpr std::int32_t FOOD_PER_MISSILE = 50;
  // The longest name on the wire, in characters.
  static constexpr std::int32_t MAX_NAME_LENGTH = 256;

  // Pointer steering is off on the second local player's role of a two-player game on one
  // computer.
  PlayerInfo();
  // Net-deletes the ship, so it goes with the record on every machine.
  ~PlayerInfo() override;

  // The server half: closes a multikill a second after its last kill, relays the pointer and the
  // ping, and ends the one-frame life of the edges and key codes. The owning client's half reads
  // the input, steers the target and sends the controls on every network tick. Then the children.
  void tick(double time, double dt) override;
  // The child list, hostID (raw 32 bits), ship, name, playerID, bOut, then the six counters. A
  // peer's player ID outside 0 to 3 makes the packet malformed.
  void serializeFields(Packet& packet) override;
  // The ship.
  int listOwnedByPointer(XafBase* owned[MAX_OWNED_BY_POINTER]) const override;
  // Writes or reads the player's part of a saved game (the counters in part 0 only), then the
  // ship's; reading sends the restored counters to every machine, unless they were cut short.
  virtual void serializeSavegame(std::int32_t part, Packet& packet);
  // The counters of a saved game's part 0, in their stored order.
  struct SavedCounters {
    std::int32_t score = 0;
    std::int32_t lives = 0;
    std::int32_t food = 0;
    std::int32_t missiles = 0;
    std::int32_t nextExtraLife = 0;
    std::int32_t extraLifeStep = 0;
    void serialize(Packet& packet);
  };
  // The record's counters, as they are now; and the record's counters set to saved ones.
  SavedCounters savedCounters() const;
  void takeCounters(const SavedCounters& counters);

  // --- senders ---
  void construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName);
  void setLives(std::int32_t n) override;
  void setExtraLife(std::int32_t next, std::int32_t step);
  void addScore(std::int32_t points) override;
  void setScore(std::int32_t n);
  void giveBonus(std::int32_t type, std::int32_t count) override;
  void setFood(std::int32_t n) override;
  void setMissiles(std::int32_t n) override;
  void registerKill() override;
  // Owning client: the controls to the server (only the record's own connection may send them).
  void setControls(const Vector3f& pointer, const Vector3f& target, bool bFire, bool bMissile, std::int32_t key,
                   std::int32_t character);
  // Server: the pointer and the ping to every machine.
  void relayControls(const Vector3f& pointer);
  void setPing(float seconds);
  // Owning client: a chat line to everyone, cut to MAX_CHAT_LENGTH characters.
  void sendChatMessage(const UString& text);

  // --- bodies ---
  // The extra-life threshold of the controller's difficulty, the identity; then, on the server,
  // the restore from the root's saved games.
  void local_construct(std::int32_t newHostID, std::int32_t newPlayerID, const UString& newName);
  // Ignored once out; copies the lives into the profile in a solo game's server part; 0 or less
  // puts the player out.
  void local_setLives(std::int32_t n);
  void local_setExtraLife(std::int32_t next, std::int32_t step);
  // Ignored once out; each threshold reached gives an extra life and its bonus.
  void local_addScore(std::int32_t points);
  void local_setScore(std::int32_t n);
  // The bonus's points on every machine; its notice and sound on the player's own machine.
  void local_giveBonus(std::int32_t type, std::int32_t count);
  // At FOOD_PER_MISSILE or more, one missile and its bonus, and the food starts again at 0.
  void local_setFood(std::int32_t n);
  void local_setMissiles(std::int32_t n);
  // The first controls of a server frame take the key codes and the previous buttons; later ones
  // in the same frame keep a key code already taken.
  void local_setControls(const Vector3f& pointer, const Vector3f& target, bool bFire, bool bMissile, std::int32_t key,
                         std::int32_t character);
  void local_relayControls(const Vector3f& pointer);
  void local_setPing(float seconds);
  // Server: logs the line without control characters or "|", shows it on every client as
  // "name: text" with a beep, and in a speech bubble over the player's ship.
  void local_sendChatMessage(const UString& text);

  // --- input ---
  // The target for a pointer position: above it by pointerOffsetY.
  Vector3f getPointerTarget(const Vector3f& pointer) const;
  // Owning client: lagTarget from the target history a round trip back, lagVelocity and the
  // steering values.
  void updateLagTarget(double dt);

  // --- the bonus table ---
  struct Bonus {
    std::uint32_t colour;  // ARGB
    const char16_t* sound;
  };
  static const Bonus BONUSES[12];
  // The points of a bonus on the given planet.
  static std::int32_t bonusPoints(std::int32_t type, std::int32_t count, std::int32_t planet);
  // Kills closer than this to the previous one extend a multikill, seconds.
  static constexpr double MULTIKILL_GAP = 1.0;
  // A multikill of more kills than this earns its bonus.
  static constexpr std::int32_t MULTIKILL_MIN_BONUS = 3;
  // A wave's first kill before this much play time earns the Early bird, seconds.
  static constexpr double EARLY_BIRD_TIME = 5.0;

  // The host ID that gets no ping (a host that no node stands for).
  static constexpr std::uint32_t NO_PING_HOST_ID = 0xfefdfcfb;
  // The longest chat line on the wire, in characters.
  static constexpr std::int32_t MAX_CHAT_LENGTH = 40;
  // The target follows a touch pointer at most this fast, units per second.
  static constexpr float TOUCH_FOLLOW_SPEED = 1024.0f;
  // A touch this close to a HUD button presses it, units.
  static constexpr float TOUCH_BUTTON_RADIUS = 55.0f;
  // What a touch contact does, kept in its user tag from the frame it is first seen. An untagged
  // contact is looked at again every frame, so a waiting finger takes over the steering when the
  // steering finger lifts.
  enum TouchTag : std::int32_t {
    TOUCH_UNTAGGED = 0,
    TOUCH_PAUSE = 1,  // asks for the pause overlay like Escape
    TOUCH_MISSILE = 2,
    TOUCH_STEER = 3,
    TOUCH_FIRE = 4,
  };
  // The input code a touch on the pause button sends: Escape's.
  static constexpr std::int32_t TOUCH_PAUSE_KEY = 1;
  // Drag: the ship moves by the finger's movement times this, by dragging sensitivity 0 to 4.
  static constexpr float DRAG_FACTORS[5] = {0.75f, 1.0f, 2.0f, 3.0f, 4.0f};
  // Direction keys accelerate by ACCELERATION_BASE + ACCELERATION_RANGE × sensitivity / 4.
  static constexpr float ACCELERATION_BASE = 2048.0f;
  static constexpr float ACCELERATION_RANGE = 8192.0f;
  // The pointer relay and the ping go out on every this many network ticks.
  static constexpr std::int32_t RELAY_TICKS = 10;
  static constexpr std::int32_t PING_TICKS = 20;

  // True when this machine's role is the player's own.
  bool isLocal() const;

 private:
  void tickServer();
  void tickOwner(double dt);
  // Keyboard, joystick, pointer, touch and buttons into the target and the latches.
  void readInput(double dt);
  // Tags the new contacts by where they went down, then lets each act by its tag.
  void readTouch(XafInput& input, const GameConfiguration& config);
};
