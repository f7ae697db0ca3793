/*
 * Keeps the one pointer through which game code reaches the player profile; install swaps it
 * without deleting the previous object, and get dereferences it.
 */
#include "player/SessionRecords.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

// The local static starts as null, so install works during start-up whatever the initialisation
// order of the files.
SessionRecords*& filled() {
  static SessionRecords* records = nullptr;
  return records;
}

}  // namespace

SessionRecords* SessionRecords::install(SessionRecords* records) {
  SessionRecords* previous = filled();
  filled() = records;
  return previous;
}

SessionRecords& SessionRecords::get(const char16_t* entry) {
  if (!filled()) ErrorManager::error(u"Nothing provides the player profile to the game session (%s).", entry);
  return *filled();
}
