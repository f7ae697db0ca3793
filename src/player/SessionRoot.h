#pragma once
// Interface for a later folder: session/MyRootObject implements it.
// The session's root object (UID 1 of every role) as the game objects see it: the player list,
// the game controller, and the player look-ups they use. The session's MyRootObject derives from
// it.

#include <cstdint>

#include "core/UString.h"
#include "net/RootObject.h"

class GameControllerInterface;
class PlayerRecord;
class ProfileManager;

class SessionRoot : public RootObject {
 public:
  SessionRoot() { bSessionRoot = true; }

  // The current role's root as a session root; null with no role, no root yet, or another root.
  // Read every frame: no dynamic_cast.
  static SessionRoot* current();

  // The container whose children are the player records, in joining order.
  virtual XafBase* getPlayerList() const = 0;
  // The game controller; null until it is built.
  virtual GameControllerInterface* getGameController() const = 0;
  // The children linked into the player list, deleted or inactive ones too.
  virtual std::int32_t countPlayers() const = 0;
  // A random player record drawn with the machine's own generator, for decisions taken on one
  // side only; null without players.
  virtual PlayerRecord* findRandomPlayerInfo_local() = 0;

  // The application's profiles, whose current one the session reads and writes; ending the program
  // when there are no application globals.
  static ProfileManager& profiles();

  // Writes a session console line: "%s %s |   %s" with the role tag ("S      " on a server,
  // "     C " on a client, "???    " without a role), the qualified function name, the message.
  static void printLine(const char16_t* function, const UString& message);
};
