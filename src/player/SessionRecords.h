#pragma once
// What the game session reads and writes of the current player profile, reached from game code,
// which comes before the profiles in the build order. The profiles fill it at program start-up;
// tests install recording doubles. Using it while nothing fills it ends the program with a message
// that names the entry.

#include <cstdint>
#include <memory>

#include "core/Packet.h"

class SessionRecords {
 public:
  virtual ~SessionRecords() = default;

  // The current profile's difficulty, 0 to 2.
  virtual std::int32_t getDifficulty() = 0;
  // The current profile's saved game of a kind (0 wave progress, 1 planet checkpoint), ready to be
  // read; null when there is none or it was damaged.
  virtual std::unique_ptr<Packet> loadSavegamePacket(std::int32_t kind) = 0;
  // The lives of the running solo game, kept in the current profile; a restore never gives more.
  virtual std::int32_t getProfileLives() = 0;
  virtual void setProfileLives(std::int32_t lives) = 0;
  // The unlocks of the points shown for each score and of the wave progress indicator.
  virtual bool hasPointsIndicator() = 0;
  virtual bool hasProgressIndicator() = 0;

  class Filler {
   public:
    explicit Filler(SessionRecords* records) { install(records); }
  };
  // Replaces what fills the seam and returns what filled it (a test puts that back).
  static SessionRecords* install(SessionRecords* records);
  // What fills the seam; ends the program naming the entry when nothing does.
  static SessionRecords& get(const char16_t* entry);
};
