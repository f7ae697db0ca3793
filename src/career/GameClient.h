#pragma once
// The game's client role: the engine's client with one network tick per 0.05 s, the in-game
// message log in the bottom right-hand corner (connection news, refusals and the server's system
// messages), the failure lines it gives the live net manager, and its drawing. The second local
// client of a two-player game on one computer draws its world and nothing else.

#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "net/Client.h"
#include "session/SystemMessageLog.h"

class Context;
class MessageViewer;

class GameClient : public Client, public SystemMessageLog {
 public:
  static constexpr double NETWORK_TICK_INTERVAL = 0.05;
  // The system messages' right edge stands this far inside the screen's.
  static constexpr float MESSAGE_EDGE_INSET = 4.0f;

  // Builds the message log with its settings (see the constructor).
  GameClient(XafNetwork& network, std::int32_t gameType, const UString& gameName, double version,
             const UString& playerName);
  // Deletes the message log's context, the log with it.
  ~GameClient() override;

  // --- XafBase operations ---
  // The client's tick, then the message log's context with the same time and step.
  void tick(double time, double dt) override;
  // Nothing while F2 is held behind the open debug lock; otherwise the world, and unless this is
  // the second local client, the network statistics (once there is a root) and the message log.
  void render() override;

  // --- NetHost hooks ---
  // No more CONNECT attempts; "Connected to <address>" in the log; the session recording starts
  // when recordingPath is set, now that the server has given this client its host UID.
  void onConnect(Node& node) override;
  // Quit reason 2; "Disconnected from <address>" in the log.
  void onDisconnect(Node& node) override;
  // The text in the log, and "CLIENT failure: <text>" in the net manager's log.
  void onFailure(const UString& text) override;
  // A datagram from the master server goes to the net manager, every other one to the transport.
  void servicePacket(Packet& datagram) override;

  // --- SystemMessageLog ---
  // A line of the log. The second client of a game on one computer keeps none: the first one's
  // log, on the same screen, shows every line once.
  void addSystemMessage(const UString& text) override;

  // --- fields ---
  Context* messageContext;             // owned; systemMessageViewer is its child
  MessageViewer* systemMessageViewer;  // owned by messageContext
  Vector3f statisticsPosition{0.0f, 280.0f, 0.0f};
  // Where the connected client records what it receives (empty: nothing is recorded). The header
  // is written on connecting, so that a playback shows this player's view.
  UString recordingPath;
};
