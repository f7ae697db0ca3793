#pragma once
// A host's picture of one remote peer. It turns the peer's unreliable datagram stream into a
// reliable, ordered packet stream: it keeps what it sent until the peer acknowledges it, measures
// the round trip from those acknowledgements, sorts arriving datagrams by sequence number, holds
// back everything behind a gap, chooses which missing number to ask for next, and joins fragments
// into whole packets for the host's owner.

#include <cstdint>
#include <deque>
#include <memory>

#include "core/NetAddress.h"
#include "core/Packet.h"
#include "core/PacketSender.h"
#include "core/UString.h"

class NetHost;

class Node : public PacketSender {
 public:
  // Draws a fresh nodeUID and starts the activity clock; the host sets the address and the name.
  explicit Node(NetHost& host);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The node a packet came from; null for a packet built locally. The transport stamps received
  // packets with their nodes only.
  static Node* from(const Packet& packet) { return static_cast<Node*>(packet.node); }
  const NetAddress& getSenderAddress() const override { return address; }

  // --- receiving
  // Takes one verified payload and runs the receive pipeline: insert by sequence, collect what is
  // now contiguous, hand complete packets to the host's ready queue.
  void newIncoming(std::unique_ptr<Packet> packet);
  // Whether a datagram of that sequence number waits behind a gap already.
  bool hasArrived(std::int32_t sequence) const;
  // Whether anything has come from the peer (in order or behind a gap).
  bool hasDelivered() const { return sequenceIn > 0 || !inQarrived.empty(); }
  // Whether no datagram above that sequence number has arrived yet.
  bool isNewest(std::int32_t sequence) const;
  // Drops what `ackIn` acknowledges and folds the best round-trip sample into `ping`.
  void processAcknowledgement();

  // --- sending
  // The missing sequence number to ask the peer for next, 0 for none.
  std::int32_t nextResendRequest();
  // The sent datagram with that sequence number still awaiting acknowledgement, or null.
  Packet* findUnacknowledged(std::int32_t sequence) const;
  // The sent datagram with that sequence number, awaiting acknowledgement or acknowledged lately
  // (a forged acknowledgement must not lose what the peer still asks for), or null.
  Packet* findResendable(std::int32_t sequence) const;

  // A 32-bit identifier from the operating system's random source, never the special-datagram marker.
  static std::uint32_t drawUID();

  // --- fields
  // The remote host's identifier: data datagrams from the peer carry it as their sender.
  std::uint32_t nodeUID = 0;
  // The peer's address and port, fixed at the handshake.
  NetAddress address;
  // A verified data datagram has come from the peer: the handshake is complete. Until then the
  // node is half-open and times out sooner.
  bool bConfirmed = false;
  // The highest sequence number the peer has acknowledged.
  std::int32_t ackIn = 0;
  // The highest sequence number received from the peer in unbroken order.
  std::int32_t sequenceIn = 0;
  // The smoothed round-trip time in seconds.
  double ping = 0.25;
  // When the latest in-order datagram arrived, moved on over the host's own stalls (the time-out
  // counts only the silence the host was there to hear).
  double lastReceiveTime = 0.0;
  // The peer's player name, unique among the host's nodes.
  UString playerName;
  // Datagrams waiting behind a gap, by ascending sequence number.
  std::deque<std::unique_ptr<Packet>> inQarrived;
  // In-order datagrams of a packet whose last fragment has not arrived.
  std::deque<std::unique_ptr<Packet>> inQcontiguous;
  // Datagrams sent and not yet acknowledged, in ascending sequence order.
  std::deque<std::unique_ptr<Packet>> outQunacked;
  // Datagrams acknowledged within the last KEEP_ACKNOWLEDGED seconds of their sending (at most
  // MAX_ACKNOWLEDGED), in ascending sequence order.
  std::deque<std::unique_ptr<Packet>> outQacknowledged;
  static constexpr double KEEP_ACKNOWLEDGED = 10.0;
  static constexpr std::size_t MAX_ACKNOWLEDGED = 4096;
  // The sequence number of the latest datagram sent to the peer.
  std::int32_t sequenceOut = 0;
  // The sequence number named by the latest resend request sent to the peer.
  std::int32_t lastResendRequest = 0;

 private:
  void insertBySequence(std::unique_ptr<Packet> packet);
  void collectContiguous();
  // Moves one complete packet from inQcontiguous to the host's ready queue; false when none is complete.
  bool assembleReady();

  NetHost& host;
};
