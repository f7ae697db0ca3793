/*
 * Keeps up the game's conversation with the master server over one socket, masterConnection, paced
 * by comparing nextHeartbeatTime with the network clock. Outgoing datagrams are laid out in a
 * Packet by MasterServerCodec and leave through send, which needs the socket, so its callers test
 * for it first. Incoming ones are either polled by receiveMasterServerPacket while registering or
 * waiting, or handed to onInGameMasterServerPacket during play; both paths share readMessage and
 * acceptPeer. A registration reply replaces heartbeatInterval, from which sendHeartbeat schedules
 * the next heartbeat.
 */
#include "career/MasterServerLink.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Packet.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"

namespace {

// Room for the longest heartbeat: three texts of 32-byte configuration fields and a few numbers.
constexpr std::int32_t DATAGRAM_CAPACITY = 1024;

}  // namespace

// The owner, clock and configuration are held by reference and must outlive the link. Later
// configuration changes therefore reach the next heartbeat, while the two flags are copied here.
MasterServerLink::MasterServerLink(Owner& owner, const NetClock& clock, const GameConfiguration& configuration,
                                   bool bFriendsGame, bool bDoNotMatch)
    : bFriendsGame(bFriendsGame), bDoNotMatch(bDoNotMatch), owner(owner), clock(clock), configuration(configuration) {}

// Defined here, where NetConnection is a complete type: the unique_ptr cannot destroy it with only
// the header's forward declaration.
MasterServerLink::~MasterServerLink() = default;

// ---- time ----

double MasterServerLink::getRunningTime() const { return clock.getTime(); }

bool MasterServerLink::isHeartbeatDue() const { return getRunningTime() > nextHeartbeatTime; }

void MasterServerLink::delayHeartbeat(double seconds) { nextHeartbeatTime = getRunningTime() + seconds; }

// ---- sending ----

MasterServerCodec::Heartbeat MasterServerLink::makeHeartbeat(bool bReplyRequested, bool bServer) const {
  MasterServerCodec::Heartbeat heartbeat;
  heartbeat.bServer = bServer;
  heartbeat.bReplyRequested = bReplyRequested;
  heartbeat.bDoNotMatch = bDoNotMatch;
  // Without the engine object the language is -2, which languageByte turns into 0 like any value
  // not above 0.
  heartbeat.language = MasterServerCodec::languageByte(xaf ? xaf->defaultLanguage : -2);
  heartbeat.gameName = configuration.gameName.retrieve();
  heartbeat.version = parseDouble(configuration.gameVersion.retrieve());
  heartbeat.reservedText = configuration.reservedText.retrieve();
  toUpperCase(heartbeat.reservedText);
  heartbeat.bFriendsGame = bFriendsGame;
  heartbeat.location = configuration.location;
  heartbeat.searchRange = configuration.searchRange;
  const NetHost* server = owner.getHostedServer();
  // The count needs both the flag and a hosted server, so a heartbeat sent while waiting for a
  // match reports 0 players.
  heartbeat.players = bServer && server ? server->countNodes() : 0;
  heartbeat.maxPlayers = configuration.maxPlayers;
  heartbeat.keyword = configuration.gameKeyword.retrieve();
  return heartbeat;
}

void MasterServerLink::sendHeartbeat(bool bReplyRequested, bool bServer) {
  if (bServer) {
    XAF_ASSERT(!bReplyRequested);
    const NetHost* server = owner.getHostedServer();
    XAF_ASSERT(server != NULL);
  }
  if (masterConnection) {
    Packet datagram(PACKET_FILTER_1, DATAGRAM_CAPACITY);
    MasterServerCodec::writeHeartbeat(datagram, makeHeartbeat(bReplyRequested, bServer));
    send(datagram, configuration.masterServer);
  }
  // Scheduled even when there is no socket, so the tick methods do not try again on every tick.
  // With the default interval, a heartbeat at running time 100 makes the next one due after 700.
  delayHeartbeat(heartbeatInterval);
  // The limit also starts when nothing could be sent, so a registration attempt without a socket
  // still runs into its timeout.
  if (bReplyRequested) owner.startReplyTimeout(REPLY_TIMEOUT);
}

void MasterServerLink::sendUnregister() {
  if (!masterConnection) return;
  Packet datagram(PACKET_FILTER_1, 8);
  MasterServerCodec::writeUnregister(datagram);
  send(datagram, configuration.masterServer);
}

void MasterServerLink::sendProbe(const NetAddress& peer) {
  if (masterConnection) {
    // Four bytes hold exactly the marker, which is the whole probe.
    Packet datagram(PACKET_FILTER_1, 4);
    MasterServerCodec::writeProbe(datagram);
    send(datagram, peer);
  }
  logMessage("ContextNetManager::sendProbe", formatString(u"Sent probe to %s.", peer.toString()));
}

void MasterServerLink::tickWaitingHeartbeat() {
  if (isHeartbeatDue()) sendHeartbeat(false, false);
}

void MasterServerLink::tickHostingHeartbeat() {
  const NetHost* server = owner.getHostedServer();
  // A full server skips its heartbeat without rescheduling, so the overdue one goes out on the
  // first tick after a place is free. The null test also keeps sendHeartbeat's assertion from
  // firing.
  if (server && isHeartbeatDue() && !server->isFull()) sendHeartbeat(false, true);
}

// Requires masterConnection to be set; there is no test here.
void MasterServerLink::send(Packet& datagram, const NetAddress& to) { masterConnection->sendRaw(datagram, to); }

// ---- receiving ----

std::optional<MasterServerCodec::Message> MasterServerLink::readMessage(Packet& datagram) {
  std::optional<MasterServerCodec::Message> message = MasterServerCodec::readMessage(datagram);
  if (!message) {
    malformedDatagrams += 1;
    // The link's own count above works without a socket; the connection's statistics are updated
    // only when there is one.
    if (masterConnection) masterConnection->getCurrentStats().malformed += 1;
  }
  return message;
}

bool MasterServerLink::acceptPeer(const NetAddress& peer, const char* function) const {
  if (MasterServerCodec::isReachablePeer(peer)) return true;
  logMessage(function, formatString(u"Ignored a match with the unreachable address %s.", peer.toString()));
  return false;
}

MasterServerLink::Received MasterServerLink::receiveMasterServerPacket(NetManagerState state) {
  Received received;
  if (!masterConnection) return received;
  // The handle gives the datagram back to the socket, or frees it, whatever happens below.
  const ReceivedDatagram datagram = masterConnection->receive();
  // The sender is compared before the contents are read, so strangers' datagrams never add to the
  // malformed count.
  if (!datagram || !(datagram->address == configuration.masterServer)) return received;
  const std::optional<MasterServerCodec::Message> message = readMessage(*datagram);
  if (!message) return received;

  // The kind must fit the state. A match notice that arrives while REGISTERING, for example, has
  // been taken from the socket but leaves the outcome at NOTHING.
  if (state == NetManagerState::REGISTERING && message->kind == MasterServerCodec::ERROR_REPLY) {
    received.outcome = Received::ERROR;
    received.errorText = message->errorText;
  } else if (state == NetManagerState::REGISTERING && message->kind == MasterServerCodec::REGISTRATION_REPLY) {
    heartbeatInterval = message->interval;
    delayHeartbeat(heartbeatInterval);
    received.outcome = Received::REGISTERED;
  } else if (state == NetManagerState::WAITING_FOR_MATCH && message->kind == MasterServerCodec::MATCH_NOTICE) {
    // Tested before any field is set, so the caller sees a refused peer as NOTHING.
    if (!acceptPeer(message->peer, "ContextNetManager::receiveMasterServerPacket")) return received;
    received.outcome = Received::MATCHED;
    received.bHostHere = message->bHostHere;
    received.peer = message->peer;
    received.location = message->location;
  }
  return received;
}

// The sender is not compared here: NetManagerHooks::takeMasterServerDatagram passes on only
// datagrams from the configured master-server address.
void MasterServerLink::onInGameMasterServerPacket(Packet& datagram) {
  constexpr const char* function = "ContextNetManager::onInGameMasterServerPacket";
  logMessage(function, formatString(u"Got in-game packet (t=%.3lf).", getRunningTime()));
  const std::optional<MasterServerCodec::Message> message = readMessage(datagram);
  if (!message || message->kind != MasterServerCodec::MATCH_NOTICE) return;
  // In play only a notice that makes this computer the host is acted on; one naming the peer as
  // host sends no probe and leaves the schedule alone.
  if (!message->bHostHere) {
    logMessage(function, u"Duplicate packet?");
    return;
  }
  if (!acceptPeer(message->peer, function)) return;
  sendProbe(message->peer);
  // Replaces the schedule whatever time was left: after a notice at 100 the next heartbeat is due
  // past 105, even if it had been set for 600.
  delayHeartbeat(MATCH_HEARTBEAT_DELAY);
}
