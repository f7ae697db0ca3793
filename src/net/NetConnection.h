#pragma once
// The transport under a host: a non-blocking, broadcast-capable UDP socket, or, for 127.0.0.1 while
// the network module emulates localhost, a connection on the module's in-memory link. The
// receiving side can hold datagrams back or drop them to emulate latency, jitter and loss. Every
// connection keeps one-second traffic statistics.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/NetAddress.h"
#include "core/Packet.h"
#include "net/StatisticsCanvas.h"
#include "net/TrafficStats.h"
#include "platform/UdpSocket.h"

class XafNetwork;

// One datagram handed out by NetConnection::receive: either the connection's own receive buffer,
// valid until the next receive, or a datagram that latency emulation held back, owned by the handle.
class ReceivedDatagram {
 public:
  ReceivedDatagram() = default;
  static ReceivedDatagram borrowed(Packet& buffer) { return ReceivedDatagram(&buffer, nullptr); }
  static ReceivedDatagram owned(std::unique_ptr<Packet> packet) {
    Packet* raw = packet.get();
    return ReceivedDatagram(raw, std::move(packet));
  }

  explicit operator bool() const { return packet != nullptr; }
  Packet* get() const { return packet; }
  Packet& operator*() const { return *packet; }
  Packet* operator->() const { return packet; }
  // True when this is the connection's receive buffer, which must not outlive the next receive.
  bool isReceiveBuffer() const { return packet && !ownedPacket; }

 private:
  ReceivedDatagram(Packet* packet, std::unique_ptr<Packet> owned) : packet(packet), ownedPacket(std::move(owned)) {}
  Packet* packet = nullptr;
  std::unique_ptr<Packet> ownedPacket;
};

// The points of one statistics graph, for the role's debug overlay to draw.
struct TrafficGraph {
  using Point = StatisticsCanvas::Point;
  // One per bucket, oldest first; empty while the history holds fewer than two buckets.
  std::vector<Point> points;
  // The largest value (at least 0.001) times 1.25: the value drawn at the top edge.
  double top = 0.0;
  // The whole-number part of the largest value, printed at (x0, y0).
  int topLabel = 0;
  // The value of the newest closed bucket, printed at its point.
  int newestClosedValue = 0;
  Point newestClosedPoint{0.0f, 0.0f};
};

class NetConnection {
 public:
  // The receive buffer's capacity, and the socket receive buffer asked of the kernel.
  static constexpr std::int32_t RECEIVE_BUFFER_SIZE = 262144;
  // Datagrams a socket takes from the kernel per call (one system call serves a tick's burst).
  static constexpr int RECEIVE_BATCH = 16;

  // Creates the transport for the local address (see the .cpp); socket failures are fatal.
  NetConnection(XafNetwork& network, const NetAddress& local);
  // The same, for a caller that can go on without it: a failed socket step is logged and gives
  // null, with the failure (the step and the socket error's name) in `failure`.
  static std::unique_ptr<NetConnection> tryCreate(XafNetwork& network, const NetAddress& local, UString& failure);
  virtual ~NetConnection();
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  // --- traffic
  // Sends the datagram's bytes; stamps it with the send time. Failures are logged, never fatal.
  void sendRaw(Packet& datagram, const NetAddress& to);
  // The next datagram from the socket or the link, in the receive buffer; null when none waits.
  Packet* receiveRaw();
  // The next datagram after loss and latency emulation; empty when none is due.
  ReceivedDatagram receive();

  // --- statistics
  // The bucket of the current second (opening new ones as time moves on).
  TrafficStats& getCurrentStats();
  // The history of one counter laid out in the rectangle (x0, y0)-(x1, y1).
  TrafficGraph buildGraph(TrafficCounter counter, float x0, float y0, float x1, float y1) const;
  // Draws that history: nothing under two buckets; else the rectangle's outline and the line strip
  // in yellow, the newest closed value at its point, the top value at (x0, y0) and the label at
  // (x0, y1), in white.
  void drawGraph(StatisticsCanvas& canvas, TrafficCounter counter, float x0, float y0, float x1, float y1,
                 const UString& label) const;

  // --- emulation (all 0 turns it off); a new connection takes the network module's settings
  void setEmulation(double latency, double jitter, double loss);

  // --- fields
  // The local address: the one actually bound, or 127.0.0.1 with the link's port.
  NetAddress address;
  // One bucket per second, oldest first, at most `statsHistory` seconds of them.
  std::deque<TrafficStats> history;
  // The sum of every bucket closed so far.
  TrafficStats totals;
  double statsHistory = 10.0;
  bool bEmulated = false;
  // Every datagram lands here; reused for the next one.
  Packet receiveBuffer{PACKET_FILTER_1, RECEIVE_BUFFER_SIZE};
  // Datagrams held back by latency emulation, in arrival order.
  std::deque<std::unique_ptr<Packet>> inQsimulated;
  double emulatedLatency = 0.0;  // seconds
  double emulatedJitter = 0.0;   // seconds
  double emulatedLoss = 0.0;     // probability 0 to 1
  platform::UdpSocket socket;

  XafNetwork& getNetwork() const { return network; }

 private:
  // With `failure` null every failed socket step is fatal; otherwise the first one is written there
  // and the socket is closed.
  NetConnection(XafNetwork& network, const NetAddress& local, UString* failure);
  // A draw of the engine's unsynchronised generator as a fraction in [0, 1).
  double drawFraction();

  XafNetwork& network;
};
