#pragma once
// One player's record in a session, replicated on every machine: identity, ship, counters and
// controls. The server creates it when the player connects and net-deletes it when the player
// leaves. Every counter changes only through the remote calls below, whose bodies run on the
// server and on every client in the same order, so all copies stay equal; only the owning
// machine shows the bonus notices and plays their sounds.

#include <cstdint>

#include "core/UString.h"
#include "player/PlayerRecord.h"

class Packet;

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

  // Server side: closes a multikill a second after its last kill; then the children.
  void tick(double time, double dt) override;
  // The child list, hostID (raw 32 bits), ship, name, playerID, bOut, then the six counters. A
  // peer's player ID outside 0 to 3 makes the packet malformed.
  void serializeFields(Packet& packet) override;
  // Writes or reads the player's part of a saved game; reading sends the restored counters to
  // every machine.
  virtual void serializeSavegame(std::int32_t part, Packet& packet);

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

  // True when this machine's role is the player's own.
  bool isLocal() const;
};
