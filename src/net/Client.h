#pragma once
// A client role: it asks the server to connect once a second until it is accepted, executes what
// the server sends, and records why it stopped. A playback client (game type 4) never connects;
// its packets come from a recording.

#include <cstdint>

#include "core/NetAddress.h"
#include "core/UString.h"
#include "net/NetRole.h"

class Client : public NetRole {
 public:
  Client(XafNetwork& network, std::int32_t gameType, const UString& buildName, double version,
         const UString& playerName, double netTickInterval);
  // Logs "CLIENT stop".
  ~Client() override;

  // Needs the connection the session code attached. Stores the address and writes "Connecting to
  // %s" to the console.
  void start(const NetAddress& address);

  // The role's tick; then, while it has no server and is no playback, a CONNECT once a second of
  // the caller's time; Control+Alt+X pressed in this frame sets quitReason 7.
  void tick(double time, double dt) override;
  // The CONNECT attempts end once the server's first datagram has come.
  void onConnect(Node& node) override;
  // The packets that came from the server before it went are executed first (they may end the
  // game with a reason of their own); then quitReason 2 unless a reason stands already. A client
  // never reconnects by itself.
  void onDisconnect(Node& node) override;
  // Executes the packet; after the first one (the full state), netPostConstruct on every object.
  // A malformed first packet leaves the game (refuseInitialState); later packets are then ignored.
  void processPacket(Packet& packet) override;
  // A refusal; a game client role may show it.
  void onFailure(const UString& /*text*/) override {}

  NetAddress serverAddress;
  // Caller time after which the next CONNECT may be sent.
  double nextConnectTime = 0.0;
  bool bFirstPacket = true;
  bool bRefusedInitialState = false;

 private:
  // Takes the half-built world out of the tree, disconnects and sets quitReason 2.
  void refuseInitialState();
};
