#pragma once
// A client role that keeps the in-game message log: the system messages the server sends every
// client (joins, departures, invitations) are appended to it. The game's client role implements it;
// the effects seam's addSystemMessage finds it on the role it is given.

#include "core/UString.h"

class SystemMessageLog {
 public:
  virtual ~SystemMessageLog() = default;
  // Appends the text as one message (wrapped into lines by the log).
  virtual void addSystemMessage(const UString& text) = 0;
};
