#pragma once
// What the game's network roles ask of the live net manager screen: the net manager implements it,
// and the game globals keep that screen in their netManager field. Every entry is reached through
// find, which is null whenever there are no globals or no net manager, so each role hook does
// nothing then.

#include "core/UString.h"

class Packet;

class NetManagerHooks {
 public:
  virtual ~NetManagerHooks() = default;

  // The next heartbeat is due this many seconds of running time from now (a player came or went,
  // so the master server learns the new count soon).
  virtual void nudgeHeartbeat(double seconds) = 0;
  // Appends a line to the net manager's own message log.
  virtual void addLogMessage(const UString& text) = 0;
  // A datagram from the master server that reached a game role during a game.
  virtual void onInGameMasterServerPacket(Packet& datagram) = 0;

  // The live net manager; null when there is none.
  static NetManagerHooks* find();
  // The roles' routing of one received datagram: one from the configured master-server address
  // (address and port) goes to the live net manager, or nowhere when there is none, and true is
  // returned; for any other datagram false, and the role hands it to its transport.
  static bool takeMasterServerDatagram(Packet& datagram);
};
