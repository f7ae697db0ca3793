/*
 * Moves datagrams between a host and either a UDP socket or the network module's in-memory link,
 * chosen once at construction. sendRaw and receiveRaw do the transfer and count traffic in the
 * bucket getCurrentStats returns; receive sits on top of receiveRaw and applies loss, latency and
 * jitter to incoming datagrams only. Closed buckets feed a running total, and recent ones stay in
 * a history that buildGraph turns into points for drawGraph. The receive buffer is reused, so its
 * contents last only until the next read.
 */
#include "net/NetConnection.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/XafNetwork.h"
#include "platform/SocketErrors.h"

// A failed socket set-up step ends the program in the assertion format, with the socket error's
// name as the error and the engine's statement for the step; a connection made with tryCreate
// keeps the failure instead and stops setting up.
#define SOCKET_REQUIRE(call, statement, step)                                                             \
  do {                                                                                                    \
    int socketError = (call);                                                                             \
    if (socketError != 0) {                                                                               \
      if (!failure)                                                                                       \
        ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d",          \
                            network.getWSAErrorString(socketError), statement, XAF_FUNCTION,              \
                            getFileName(fromUtf8(__FILE__)), __LINE__);                                   \
      *failure = formatString(u"%s failed with error %s.", step, network.getWSAErrorString(socketError)); \
      XAF_LOG(formatString(u"WARNING: %s", *failure));                                                    \
      socket.close();                                                                                     \
      return;                                                                                             \
    }                                                                                                     \
  } while (0)

NetConnection::NetConnection(XafNetwork& network, const NetAddress& local) : NetConnection(network, local, nullptr) {}

std::unique_ptr<NetConnection> NetConnection::tryCreate(XafNetwork& network, const NetAddress& local,
                                                        UString& failure) {
  // Emptiness is the success signal below, so text left over from an earlier attempt must go
  // first.
  failure.clear();
  std::unique_ptr<NetConnection> made(new NetConnection(network, local, &failure));
  if (!failure.empty()) made.reset();
  return made;
}

NetConnection::NetConnection(XafNetwork& network, const NetAddress& local, UString* failure)
    : address(local),
      emulatedLatency(network.emulatedLatency),
      emulatedJitter(network.emulatedJitter),
      emulatedLoss(network.emulatedLoss),
      network(network) {
  if (local.isLoopback() && network.bEmulateLocalhost) {
    bEmulated = true;
    address.setPort(network.nextEmulatedPort++);
    XAF_LOG(formatString(u"Creating emulated localhost connection: %s.", address.toString()));
  } else {
    // Each macro use can return from the constructor, so a failed step skips the ones after it and
    // leaves the socket closed.
    SOCKET_REQUIRE(socket.open(), "SOCKET_ERROR", u"socket()");
    SOCKET_REQUIRE(socket.setNonBlocking(), "ioctlsocket(wsaSocket, FIONBIO, &nonBlocking)", u"ioctlsocket()");
    SOCKET_REQUIRE(socket.setReceiveBufferSize(RECEIVE_BUFFER_SIZE),
                   "setsockopt(wsaSocket, SOL_SOCKET, SO_RCVBUF, (char*)&receiveBufferSize, sizeof(int))",
                   u"setsockopt()");
    // UDP sockets refuse to send to a broadcast address until this option is set.
    SOCKET_REQUIRE(socket.setBroadcast(true),
                   "setsockopt(wsaSocket, SOL_SOCKET, SO_BROADCAST, (char*)&allowBroadcasting, sizeof(int))",
                   u"setsockopt()");
    XAF_LOG(formatString(u"Binding to address: %s.", address.toString()));
    SOCKET_REQUIRE(socket.bind({address.getAddress(), address.getPort()}),
                   "bind(wsaSocket, address.getSockAddr(), sizeofSockAddr)",
                   formatString(u"bind() to %s", address.toString()));
    // Binding to port 0 lets the system pick a free port, so the real one is read back here; if
    // that query fails, the requested address stays.
    platform::Ipv4Endpoint bound;
    if (socket.getLocalEndpoint(bound) == 0) address.set(bound.address, bound.port);
    XAF_LOG(formatString(u"Bound to address: %s.", address.toString()));
    socket.setReceiveBatch(RECEIVE_BATCH);
  }
  XAF_LOG(u"Done.");
}

NetConnection::~NetConnection() {
  if (bEmulated) network.flushEmulatedPackets(address);
}

void NetConnection::sendRaw(Packet& datagram, const NetAddress& to) {
  datagram.time = network.getTime();
  const std::int32_t length = datagram.getLength();
  if (bEmulated) {
    network.queueEmulated(address, to, datagram.getData(), length);
  } else {
    int error = socket.sendTo(datagram.getData(), static_cast<std::size_t>(length), {to.getAddress(), to.getPort()});
    if (error != 0) XAF_LOG(formatString(u"WARNING: sendto() failed with error %s.", network.getWSAErrorString(error)));
  }
  TrafficStats& stats = getCurrentStats();
  stats.packetsOut += 1;
  stats.bytesOut += length + TrafficStats::HEADER_BYTES;
  stats.payloadOut += length;
}

Packet* NetConnection::receiveRaw() {
  std::int32_t length = 0;
  NetAddress from;
  if (bEmulated) {
    if (!network.receiveEmulated(address, receiveBuffer.getData(), receiveBuffer.getCapacity(), length, from))
      return nullptr;
  } else {
    platform::Ipv4Endpoint source;
    long received =
        socket.receiveFrom(receiveBuffer.getData(), static_cast<std::size_t>(receiveBuffer.getCapacity()), source);
    // A negative result carries the error code with its sign flipped. WSAEWOULDBLOCK just means
    // nothing waits, and WSAECONNRESET on a UDP socket reports that an earlier send reached a
    // closed port, so neither is logged.
    if (received < 0) {
      int error = static_cast<int>(-received);
      if (error != platform::WSAEWOULDBLOCK && error != platform::WSAECONNRESET)
        XAF_LOG(formatString(u"WARNING: recvfrom() failed with error %s.", network.getWSAErrorString(error)));
      return nullptr;
    }
    length = static_cast<std::int32_t>(received);
    from.set(source.address, source.port);
  }
  receiveBuffer.setReceived(length);
  // The buffer is reused, so header fields left by the previous datagram are reset before it is
  // handed out.
  receiveBuffer.node = nullptr;
  receiveBuffer.address = from;
  receiveBuffer.time = network.getTime();
  receiveBuffer.sequence = -1;
  receiveBuffer.bMoreFragments = false;
  TrafficStats& stats = getCurrentStats();
  stats.packetsIn += 1;
  stats.bytesIn += length + TrafficStats::HEADER_BYTES;
  stats.payloadIn += length;
  return &receiveBuffer;
}

double NetConnection::drawFraction() { return network.drawLocalRandom() / 65536.0; }

ReceivedDatagram NetConnection::receive() {
  while (Packet* datagram = receiveRaw()) {
    double r = drawFraction();
    // The strict comparison makes 0 drop nothing and 1 drop everything, as r stays below 1; at
    // 0.25, draws under 16384 are lost.
    if (emulatedLoss > r) {
      // Only this datagram is lost: the ones behind it are read on, or the reader falls behind
      // the senders at high loss rates.
      getCurrentStats().packetsLost += 1;
      continue;
    }
    if (emulatedLatency == 0.0 && emulatedJitter == 0.0) return ReceivedDatagram::borrowed(*datagram);
    const std::int32_t length = datagram->getLength();
    // The loop's next receiveRaw overwrites the shared buffer, so a delayed datagram needs its own
    // copy.
    auto copy = std::make_unique<Packet>(datagram->getFlags(), length);
    std::copy_n(datagram->getData(), length, copy->getData());
    copy->setReceived(length);
    datagram->copyHeader(*copy);
    // The copy's time becomes its due time: received at 10.0 with latency 0.1, jitter 0.05 and a
    // fraction of 0.5, it is due at 10.125.
    copy->time = datagram->time + emulatedLatency + emulatedJitter * drawFraction();
    inQsimulated.push_back(std::move(copy));
  }
  const double now = network.getTime();
  // The scan cannot stop at the front, because jitter can make a later arrival due first: with due
  // times 10.14 and 10.11, the second goes out at 10.12.
  for (auto it = inQsimulated.begin(); it != inQsimulated.end(); ++it) {
    if ((*it)->time <= now) {
      std::unique_ptr<Packet> due = std::move(*it);
      inQsimulated.erase(it);
      return ReceivedDatagram::owned(std::move(due));
    }
  }
  return {};
}

TrafficStats& NetConnection::getCurrentStats() {
  const double now = network.getTime();
  if (history.empty()) {
    TrafficStats& first = history.emplace_back();
    first.start = now;
    first.end = now + first.duration;
    return first;
  }
  // After a pause the returned bucket can lie in the past: with one-second buckets, the newest
  // ending at 5.0 and a call at 8.2, this call returns 5 to 6 and the fourth reaches 8 to 9.
  if (now <= history.back().end) return history.back();
  // Buckets stay contiguous: each new one starts where the newest ended, one per call.
  totals.add(history.back());
  const double start = history.back().end;
  TrafficStats& next = history.emplace_back();
  next.start = start;
  next.end = start + next.duration;
  // One bucket was added, so dropping one is enough. With statsHistory 10 and a new end of 15, a
  // front that starts at 4 goes and one that starts at 5 stays.
  if (next.end - statsHistory > history.front().start) history.pop_front();
  return history.back();
}

TrafficGraph NetConnection::buildGraph(TrafficCounter counter, float x0, float y0, float x1, float y1) const {
  TrafficGraph graph;
  const std::size_t count = history.size();
  // Two buckets are the minimum because the spacing divides by count - 1 and the newest closed
  // bucket is at count - 2.
  if (count < 2) return graph;
  double largest = 0.0;
  for (const TrafficStats& bucket : history) largest = std::max(largest, static_cast<double>(bucket.get(counter)));
  // Keeps graph.top above zero when no bucket holds traffic, since the points divide by it.
  largest = std::max(largest, 0.001);
  graph.top = largest * 1.25;
  graph.topLabel = static_cast<int>(largest);
  for (std::size_t i = 0; i < count; ++i) {
    const double value = history[i].get(counter);
    // Zero lies on y1 and graph.top on y0. A largest value of 400 gives a top of 500, so its point
    // sits four fifths of the way from y1 to y0.
    graph.points.push_back(
        {static_cast<float>(x0 + (x1 - x0) * static_cast<double>(i) / static_cast<double>(count - 1)),
         static_cast<float>(y1 + (y0 - y1) * value / graph.top)});
  }
  // The last bucket is still filling, so the one before it supplies the printed number.
  graph.newestClosedValue = history[count - 2].get(counter);
  graph.newestClosedPoint = graph.points[count - 2];
  return graph;
}

void NetConnection::drawGraph(StatisticsCanvas& canvas, TrafficCounter counter, float x0, float y0, float x1, float y1,
                              const UString& label) const {
  // The alignment codes of the three texts: right edge and bottom on the point; top-left corner on
  // it; left edge and bottom on it.
  constexpr std::int32_t NEWEST_ALIGNMENT = 40;
  constexpr std::int32_t TOP_ALIGNMENT = 3;
  constexpr std::int32_t LABEL_ALIGNMENT = 34;
  constexpr UColor YELLOW(0xffffff00u);
  constexpr UColor WHITE(0xffffffffu);
  const TrafficGraph graph = buildGraph(counter, x0, y0, x1, y1);
  if (graph.points.empty()) return;
  canvas.drawRectOutline(x0, y0, x1, y1, YELLOW);
  canvas.drawLineStrip(graph.points, YELLOW);
  canvas.drawText(graph.newestClosedPoint.x, graph.newestClosedPoint.y, 0.0f, WHITE, NEWEST_ALIGNMENT,
                  formatString(u"%d", graph.newestClosedValue));
  canvas.drawText(x0, y0, 0.0f, WHITE, TOP_ALIGNMENT, formatString(u"%d", graph.topLabel));
  canvas.drawText(x0, y1, 0.0f, WHITE, LABEL_ALIGNMENT, label);
}

// Takes effect with the next datagram read; those already held keep the due time they were given.
void NetConnection::setEmulation(double latency, double jitter, double loss) {
  emulatedLatency = latency;
  emulatedJitter = jitter;
  emulatedLoss = loss;
}
