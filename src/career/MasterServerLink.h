#pragma once
// The game's side of the master-server conversation, owned by the net manager screen: its socket,
// the heartbeat schedule, the datagrams it sends (heartbeats, the unregister, probes to matched
// peers) and the rules by which it takes the master server's replies, both while registering or
// waiting for a match and, through a game role, during a game. The net manager decides when each
// is sent and what a reply does on screen; the log lines name the net manager's operations.
//
// Running time is the network clock: the engine's physical time less the time it discarded
// outside MODE_OK.

#include <cstdint>
#include <memory>

#include "career/MasterServerCodec.h"
#include "career/NetManagerState.h"
#include "core/NetAddress.h"
#include "core/UString.h"
#include "core/Vector3f.h"

class GameConfiguration;
class NetClock;
class NetConnection;
class NetHost;
class Packet;

class MasterServerLink {
 public:
  static constexpr double DEFAULT_HEARTBEAT_INTERVAL = 600.0;
  // How long a heartbeat that asks for a reply waits for it.
  static constexpr double REPLY_TIMEOUT = 3.0;
  // After an in-game match notice the next heartbeat waits this long.
  static constexpr double MATCH_HEARTBEAT_DELAY = 5.0;

  // What the link needs of the net manager that owns it.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The game server this computer hosts; null when it hosts none.
    virtual const NetHost* getHostedServer() const = 0;
    // Starts the time limit of a registration attempt.
    virtual void startReplyTimeout(double seconds) = 0;
  };

  // What one datagram taken while registering or waiting for a match comes to.
  struct Received {
    enum Outcome {
      NOTHING,     // none waiting, or dropped or ignored by the rules
      ERROR,       // REGISTERING: the master server refused us; errorText says why
      REGISTERED,  // REGISTERING: the interval is taken and the next heartbeat scheduled
      MATCHED,     // WAITING_FOR_MATCH: a peer to probe and to host or join
    };
    Outcome outcome = NOTHING;
    UString errorText;
    bool bHostHere = false;
    NetAddress peer;
    Vector3f location;
  };

  // The configuration gives the master server's address and the heartbeat's settings; the two
  // flags are the game's, as the game-settings screen chose them.
  MasterServerLink(Owner& owner, const NetClock& clock, const GameConfiguration& configuration, bool bFriendsGame,
                   bool bDoNotMatch);
  ~MasterServerLink();
  MasterServerLink(const MasterServerLink&) = delete;
  MasterServerLink& operator=(const MasterServerLink&) = delete;

  // --- time ---
  double getRunningTime() const;
  // The running time is past nextHeartbeatTime.
  bool isHeartbeatDue() const;
  // The next heartbeat is due this many seconds from now.
  void delayHeartbeat(double seconds);

  // --- sending ---
  // The heartbeat that sendHeartbeat writes.
  MasterServerCodec::Heartbeat makeHeartbeat(bool bReplyRequested, bool bServer) const;
  // Sends a heartbeat when the socket exists; schedules the next one either way, and with
  // bReplyRequested starts the owner's reply limit. Asking for a reply as a server, or sending as a
  // server while hosting none, is fatal.
  void sendHeartbeat(bool bReplyRequested, bool bServer);
  // Sends the unregister datagram when the socket exists.
  void sendUnregister();
  // Sends a probe to the peer when the socket exists, and logs it.
  void sendProbe(const NetAddress& peer);
  // Waiting for a match: a heartbeat without flags whenever one is due.
  void tickWaitingHeartbeat();
  // Hosting during play: a server heartbeat whenever one is due and the hosted server has room.
  void tickHostingHeartbeat();

  // --- receiving ---
  // Takes one datagram from the socket, if one waits, and applies the rules of the state
  // (REGISTERING or WAITING_FOR_MATCH): only the master server's address and port are heard, and
  // only the kinds of the state (0 and 2 while registering, 3 while waiting); a registration reply
  // takes its interval. A malformed datagram is dropped and counted; a match with a peer that no
  // probe may go to is dropped and logged.
  Received receiveMasterServerPacket(NetManagerState state);
  // A master-server datagram that a game role received: a match notice for this host is probed and
  // delays the next heartbeat; anything else is ignored.
  void onInGameMasterServerPacket(Packet& datagram);

  // --- fields ---
  // The socket to the master server, bound to any local address; also the connection of a role
  // created for a match, which does not own it.
  std::unique_ptr<NetConnection> masterConnection;
  double heartbeatInterval = DEFAULT_HEARTBEAT_INTERVAL;
  double nextHeartbeatTime = 0.0;
  bool bFriendsGame;
  bool bDoNotMatch;
  // Datagrams from the master server's address that did not follow their layout.
  std::int32_t malformedDatagrams = 0;

 private:
  // Reads the message of a master-server datagram; counts and drops a malformed one.
  std::optional<MasterServerCodec::Message> readMessage(Packet& datagram);
  // False, with a log line under the function's name, for a peer no probe may go to.
  bool acceptPeer(const NetAddress& peer, const char* function) const;
  void send(Packet& datagram, const NetAddress& to);

  Owner& owner;
  const NetClock& clock;
  const GameConfiguration& configuration;
};
