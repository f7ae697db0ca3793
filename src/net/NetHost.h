#pragma once
// One end of the game's UDP protocol, a server host or a client host. It owns the remote peers
// (Node), performs the connection handshake with connectionless special datagrams, cuts every
// outgoing packet into sequenced fragments, acknowledges what arrives, asks for what is missing,
// resends on request, checks every payload's CRC-32, drops peers that fall silent and hands
// complete, in-order packets to its owner through processPacket.
//
// Datagram layouts (raw 32-bit fields little-endian; varints, bits and strings as Packet encodes them):
//   special: marker 0xfefdfcfb, type (int32), then by type
//     CONNECT    build name (<= 32 characters), version (float), player name (<= 16 characters)
//     ACCEPT     build name (<= 32), version (float), server hostUID (uint32), assigned nodeUID (uint32)
//     FULL       refusal text
//     DISCONNECT sender's hostUID (uint32)
//   data: sender's hostUID (uint32), sequence (varint), more-fragments bit, acknowledgement (varint),
//     then items, each after a one-bit tag: 0 a resend request (varint), 1 a payload (length varint,
//     CRC-32 uint32, bytes). The bit byte sits after the sequence number and also takes the tags.
//
// Everything a datagram from outside can do wrong is dropped and counted in the connection's
// `malformed` counter; nothing a peer sends can end the program. A data datagram is checked whole
// (its node's address and port as fixed at the handshake, its sequence inside the receive window,
// its acknowledgement inside what was sent, its one payload and CRC) before any of it changes the
// node; duplicates change nothing.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "core/NetAddress.h"
#include "core/Packet.h"
#include "core/UString.h"
#include "net/Node.h"

class NetConnection;
class XafNetwork;

enum class SpecialPacketType : std::int32_t { CONNECT = 0, ACCEPT = 1, FULL = 2, DISCONNECT = 3 };

class NetHost {
 public:
  // The first four bytes of every special datagram; never a hostUID.
  static constexpr std::uint32_t SPECIAL_MARKER = 0xfefdfcfb;
  static constexpr std::int32_t BUILD_NAME_LIMIT = 32;
  static constexpr std::int32_t PLAYER_NAME_LIMIT = 16;
  // The build name of a compatible game contains this product code.
  static constexpr std::u16string_view PRODUCT_CODE = u"QX7";
  // The oldest version a peer may run, and the tolerance of the comparison.
  static constexpr std::u16string_view OLDEST_VERSION = u"3.83";
  static constexpr double VERSION_TOLERANCE = 0.001;
  static constexpr std::u16string_view SERVER_NODE_NAME = u"ServerPlayer";
  static constexpr std::u16string_view EMPTY_NAME = u"Anonymous";
  static constexpr int MAX_NAME_SUFFIX = 15;
  // A payload never has more bytes than this on a datagram.
  static constexpr std::int32_t MAX_FRAGMENT = 512;
  // How far ahead of the last in-order datagram a sequence number may be.
  // The largest packet (0x40000 bytes) is some 520 datagrams; the window leaves room for eight.
  static constexpr std::int32_t SEQUENCE_WINDOW = 4096;
  // The oldest datagram the peer has not acknowledged is sent again, unasked, once this many round
  // trips have passed since it was last sent: it holds back everything after it, and the peer's
  // requests for it may be lost as well.
  static constexpr double OVERDUE_GUARD = 1.5;
  // Over sockets a server gives a client a place only once the client has shown that it receives
  // the server's datagrams: its data datagrams carry the identifier the ACCEPT sent. That
  // identifier is a keyed digest of the client's address and port, so the server needs no state to
  // check it, and a sender of forged or replayed CONNECTs, who never sees the ACCEPT, cannot make
  // it. Until then the handshake is half-open: the server keeps only the player name the CONNECT
  // carried, at most this many per source address and in all (the oldest gives way), for this many
  // seconds. On the in-memory link, which reaches no other program, the node is made at once and
  // only the usual time-out applies.
  static constexpr int MAX_HALF_OPEN_PER_ADDRESS = 2;
  static constexpr int MAX_HALF_OPEN = 256;
  static constexpr double HALF_OPEN_TIMEOUT = 2.0;
  // A client whose echo came while the server held no name for it (a flood pushed the name out) is
  // taken at its next CONNECT, which comes a second later: this many such clients are remembered,
  // each for this many seconds. Only a sender that receives the server's datagrams gets here.
  static constexpr int MAX_ECHOED = 64;
  static constexpr double ECHOED_TIMEOUT = 3.0;
  // A data datagram with more resend requests than this is malformed.
  static constexpr int MAX_RESEND_REQUESTS_READ = 8;
  // The longest gap between two services that is still a frame of this program (the engine caps a
  // frame's step at 0.5 s); anything beyond is this host's own stall and counts as no node's silence.
  static constexpr double MAX_SERVICE_GAP = 0.5;

  NetHost(XafNetwork& network, std::int32_t gameType, bool bServer, const UString& buildName, double version,
          const UString& playerName);
  virtual ~NetHost();
  NetHost(const NetHost&) = delete;
  NetHost& operator=(const NetHost&) = delete;

  // --- hooks for the owner (empty here)
  // A node was accepted (server), or the server accepted us (client).
  virtual void onConnect(Node& node);
  // A node is about to be removed.
  virtual void onDisconnect(Node& node);
  // One assembled, in-order incoming packet.
  virtual void processPacket(Packet& packet);
  // A refusal text from the other side, or a local one.
  virtual void onFailure(const UString& text);
  // Sends what the owner has queued; called before a new node is added.
  virtual void flushOutgoing();
  // Dispatches one received datagram to the special or the data path.
  virtual void servicePacket(Packet& datagram);

  // --- sending
  // CONNECT to a server (or the broadcast address); the client then takes replies from there only.
  void sendConnect(const NetAddress& to);
  void sendAccept(Node& node);
  // FULL with a refusal text.
  void sendRefusal(const NetAddress& to, const UString& text);
  void sendDisconnect(Node& node);
  // One data datagram with bytes [offset, offset + length) of the source packet.
  void sendFragment(const Packet& source, Node& node, std::int32_t offset, std::int32_t length);
  // The whole packet as fragments of at most 512 bytes.
  void sendFragmented(const Packet& packet, Node& node);
  // Sends the node's oldest unacknowledged datagram again when it is overdue (OVERDUE_GUARD).
  void resendOverdue(Node& node);
  void sendToAllNodes(const Packet& packet);

  // --- receiving
  // Receives every waiting datagram, processes the complete packets, drops the nodes silent for
  // longer than their time-out while this host was listening.
  void serviceIncoming();
  void serviceInPacketSpecial(Packet& datagram);
  void serviceInPacketNormal(Packet& datagram, std::uint32_t senderUID);

  // --- nodes
  // A new node for the datagram's source, with a unique player name.
  Node& createNode(const Packet& from, const UString& name);
  void removeNode(Node& node, bool bSendDisconnect);
  void disconnectAll();
  Node* findNode(std::uint32_t nodeUID) const;
  // The node with that UID whose IPv4 address equals the source's (any port); null source: any address.
  Node* findNodeFrom(std::uint32_t nodeUID, const NetAddress* source) const;
  // The node whose address and port both equal it.
  Node* findNodeByAddress(const NetAddress& address) const;
  bool isNameTaken(std::u16string_view name) const;
  // The half-open handshakes and nodes whose IPv4 address is the source's (any port).
  int countHalfOpen(const NetAddress& source) const;
  // The identifier the ACCEPT gives a client at that address and port (over sockets).
  std::uint32_t handshakeUID(const NetAddress& source) const;
  // 1 for a playback host, else the number of nodes.
  int countNodes() const;
  bool isFull() const;

  // --- state
  // Network time.
  double now() const;
  XafNetwork& getNetwork() const { return network; }
  // A client that has sent CONNECT and has no server yet.
  bool isConnecting() const { return bConnecting; }
  // Where the client takes handshake replies from: the address it connects to, or, after a
  // broadcast, the first server that answered.
  const NetAddress& getConnectAddress() const { return connectServer; }
  // Counts one dropped datagram in the current traffic bucket.
  void countMalformed();
  // A fragment's size for a packet of n bytes: n / (n / 512 + 1) + 1.
  static std::int32_t fragmentSize(std::int32_t n) { return n / (n / MAX_FRAGMENT + 1) + 1; }
  // 32 random bits for a host or node identifier, never the special marker.
  static std::uint32_t drawHostUID() { return Node::drawUID(); }

  // --- fields
  NetConnection* connection = nullptr;
  // The destructor deletes the connection when set.
  bool bOwnsConnection = false;
  // This host's identifier, written into every data datagram.
  std::uint32_t hostUID = 0;
  // 4 marks a host that plays a recording back.
  std::int32_t gameType;
  // The remote peers, in order of creation.
  std::vector<std::unique_ptr<Node>> nodes;
  std::int32_t maxNodes = 0;
  double nodeTimeout = 5.0;
  // A client that connects to this address (on any port) broadcasts: the first server that answers
  // from that port is taken. 255.255.255.255 is always one.
  std::uint32_t broadcastTarget = NetAddress::BROADCAST;
  // A handshake over sockets that the client has not yet completed: the name it asked for.
  struct HalfOpen {
    NetAddress address;
    UString playerName;
    double time = 0.0;  // when it was made (or when its source echoed, for `echoed`)
  };
  // Half-open handshakes, oldest first; and sources that echoed their identifier while no name was
  // held for them, oldest first.
  std::deque<HalfOpen> halfOpen;
  std::deque<HalfOpen> echoed;
  // Assembled incoming packets waiting for processPacket, each carrying its node.
  std::deque<std::unique_ptr<Packet>> inQready;
  bool bServer;
  // The buffer each data datagram's header is written into.
  Packet fragmentPacket{PACKET_FILTER_1, Packet::DEFAULT_CAPACITY};
  UString buildName;
  double version;
  UString playerName;

 private:
  // Writes a handshake line to the console: "%s %s |   %s" with the side marker and function name.
  void console(std::string_view function, const UString& message) const;
  // True when a client may take a handshake reply from this source now; after a broadcast the
  // first server that answers on the game port becomes the one address replies are taken from.
  bool takeReplyFrom(const NetAddress& source);
  // True when a version is older than the oldest one we accept.
  static bool isOldVersion(double theirVersion);
  void handleConnect(Packet& datagram);
  // Over sockets: remembers the CONNECT's name and sends the ACCEPT; a source that has echoed
  // already gets its node at once.
  void acceptHalfOpen(const Packet& datagram, const UString& name);
  // A data datagram from a source without a node: when it carries the identifier its ACCEPT sent,
  // the handshake is complete.
  void serviceHandshakeEcho(Packet& datagram, std::uint32_t senderUID);
  // Makes the node of a completed handshake and tells the owner; refuses it when the server has
  // filled up meanwhile (null).
  Node* completeHandshake(const Packet& datagram, const UString& name, std::string_view function);
  // Reads and checks a data datagram for the node and takes it; false when it was dropped.
  bool serviceData(Packet& datagram, Node& node);
  void sendAccept(const NetAddress& to, std::uint32_t assignedUID);
  // Drops the half-open handshakes and echoes that are too old.
  void expireHalfOpen(double time);
  void handleAccept(Packet& datagram);
  void handleFull(Packet& datagram);
  void handleDisconnect(Packet& datagram);
  void dropReadyPacketsOf(const Node& node);
  bool ownsNode(const Node* node) const;
  void eraseNode(const Node* node);
  void writeSpecialHeader(Packet& packet, SpecialPacketType type) const;

  XafNetwork& network;
  bool bConnecting = false;
  // What sendConnect was last asked for, and the server replies are taken from.
  NetAddress connectRequested;
  NetAddress connectServer;
  // When serviceIncoming last ran (or the host was made).
  double lastServiceTime;
  // The key of handshakeUID, from the operating system's random source.
  std::uint32_t handshakeKey[4];
};
