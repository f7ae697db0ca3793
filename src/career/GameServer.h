#pragma once
// The game's server role: the engine's server with the game's root object, one network tick per
// 0.05 s, the heartbeat nudges and failure lines it gives the live net manager, and its debug
// drawing. A hosting process also runs a client role, which draws the world the players see; the
// server's own copy is drawn only behind the open debug lock.

#include <cstdint>

#include "core/UString.h"
#include "net/Server.h"

class GameServer : public Server {
 public:
  static constexpr double NETWORK_TICK_INTERVAL = 0.05;
  // A player's arrival or departure makes the next heartbeat due this soon.
  static constexpr double PLAYER_CHANGE_HEARTBEAT_DELAY = 1.0;

  GameServer(XafNetwork& network, std::int32_t gameType, std::int32_t maxPlayers, const UString& gameName,
             double version, const UString& playerName);

  // --- XafBase operations ---
  // Nothing with the debug lock closed; otherwise, unless F3 is held, the world and then (once
  // there is a root) the network statistics at (-390, 280) in the large font.
  void render() override;

  // --- NetHost hooks ---
  // The full state to the new client, then a heartbeat due in a second.
  void onConnect(Node& node) override;
  // The player leaves the world; in an Internet game, a heartbeat due in a second and the
  // invitation to more players on every client.
  void onDisconnect(Node& node) override;
  // "SERVER failure: <text>" in the net manager's log.
  void onFailure(const UString& text) override;
  // A datagram from the master server goes to the net manager, every other one to the transport.
  void servicePacket(Packet& datagram) override;

  // --- Server ---
  // A new MyRootObject.
  RootObject* createRootObject() override;
};
