#pragma once
// Hosts that record what the protocol hands them, a server and a client joined over the in-memory
// link or loopback UDP, and a decoder for the datagrams they exchange.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LittleEndian.h"
#include "core/NetAddress.h"
#include "core/Packet.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/StatisticsCanvas.h"
#include "net/XafNetwork.h"

namespace nettest {

inline constexpr char16_t BUILD[] = u"QX7Pellavin";

using Bytes = std::vector<std::uint8_t>;

// A host that keeps everything its hooks are told.
class RecordingHost : public NetHost {
 public:
  RecordingHost(XafNetwork& network, bool bServer, const UString& playerName = u"Player", double version = 3.85,
                const UString& buildName = BUILD)
      : NetHost(network, 2, bServer, buildName, version, playerName) {
    maxNodes = bServer ? 4 : 1;
  }
  ~RecordingHost() override { disconnectAll(); }

  void onConnect(Node& node) override { connected.push_back(node.playerName); }
  void onDisconnect(Node& node) override { disconnected.push_back(node.playerName); }
  void processPacket(Packet& packet) override {
    received.emplace_back(packet.getData(), packet.getData() + packet.getLength());
    receivedFrom.push_back(Node::from(packet));
  }
  void onFailure(const UString& text) override { failures.push_back(text); }
  void flushOutgoing() override { ++flushes; }

  std::vector<UString> connected;
  std::vector<UString> disconnected;
  std::vector<Bytes> received;
  std::vector<Node*> receivedFrom;
  std::vector<UString> failures;
  int flushes = 0;
};

// A writing packet holding the bytes.
inline std::unique_ptr<Packet> packetOf(const Bytes& bytes) {
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()) + 1);
  Bytes copy = bytes;
  if (!copy.empty()) packet->doBytes(copy.data(), static_cast<std::int32_t>(copy.size()));
  return packet;
}

// A received datagram: the bytes, ready to read, from the given address.
inline std::unique_ptr<Packet> datagramOf(const Bytes& bytes, const NetAddress& from, double time = 0.0) {
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()) + 1);
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), packet->getData());
  packet->setReceived(static_cast<std::int32_t>(bytes.size()));
  packet->address = from;
  packet->time = time;
  return packet;
}

// Bytes 0, 1, 2, ... of the given length, offset by a seed so packets differ.
inline Bytes patternBytes(std::size_t length, std::uint8_t seed = 0) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return bytes;
}

inline void appendRaw32(Bytes& bytes, std::uint32_t value) {
  bytes.resize(bytes.size() + 4);
  writeUInt32LE(bytes.data() + bytes.size() - 4, value);
}

// The bytes of a special datagram: marker, type, then whatever the body writes.
inline Bytes special(std::uint32_t type, const std::function<void(Packet&)>& body = {}) {
  Packet packet(PACKET_FILTER_1, 4096);
  Bytes header;
  appendRaw32(header, NetHost::SPECIAL_MARKER);
  appendRaw32(header, type);
  packet.doBytes(header.data(), 8);
  if (body) body(packet);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

// A CONNECT as a client writes it.
inline Bytes connectDatagram(UString build, double version, UString name) {
  return special(0, [&](Packet& p) {
    p.doUString(build);
    p.doFloat(version);
    p.doUString(name);
  });
}

// The fields of one data datagram as the protocol lays them out.
struct DataDatagram {
  std::uint32_t senderUID = 0;
  std::int32_t sequence = 0;
  bool bMoreFragments = false;
  std::int32_t acknowledgement = 0;
  std::vector<std::int32_t> resendRequests;  // in the order written
  std::int32_t payloadLength = -1;
  std::uint32_t crc = 0;
  Bytes payload;
  std::int32_t headerBytes = 0;  // everything before the payload bytes
};

inline DataDatagram decodeData(const std::uint8_t* data, std::int32_t length) {
  auto packet = datagramOf(Bytes(data, data + length), NetAddress());
  DataDatagram result;
  std::uint8_t raw[4];
  packet->doBytes(raw, 4);
  result.senderUID = readUInt32LE(raw);
  packet->doUInt(result.sequence);
  std::uint8_t bit = 0;
  packet->doBit(bit, 0);
  result.bMoreFragments = bit != 0;
  packet->doUInt(result.acknowledgement);
  while (!packet->isAtEnd() && !packet->isMalformed()) {
    std::uint8_t tag = 0;
    packet->doBit(tag, 0);
    if (tag == 0) {
      std::int32_t request = 0;
      packet->doUInt(request);
      result.resendRequests.push_back(request);
      continue;
    }
    packet->doUInt(result.payloadLength);
    packet->doBytes(raw, 4);
    result.crc = readUInt32LE(raw);
    result.headerBytes = packet->getOffset();
    if (result.payloadLength > 0 && packet->hasRoom(result.payloadLength)) {
      result.payload.assign(packet->getData() + packet->getOffset(),
                            packet->getData() + packet->getOffset() + result.payloadLength);
    }
    break;
  }
  return result;
}

inline DataDatagram decodeData(const Packet& datagram) { return decodeData(datagram.getData(), datagram.getLength()); }

// A server and a client host on one network module, joined over the in-memory link (or, with
// bEmulateLocalhost off, over loopback UDP sockets on ephemeral ports).
struct HostPair {
  explicit HostPair(bool bEmulateLocalhost = true)
      : network(clock, XafNetworkSettings{bEmulateLocalhost}),
        server(network, true, u"Host"),
        client(network, false, u"Guest") {
    network.setConsoleSink([this](const UString& line) { console.push_back(line); });
    attach(server);
    attach(client);
    server.hostUID = NetHost::drawHostUID();
  }

  void attach(NetHost& host) {
    host.connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    host.bOwnsConnection = true;
  }
  const NetAddress& serverAddress() const { return server.connection->address; }
  const NetAddress& clientAddress() const { return client.connection->address; }

  // CONNECT, ACCEPT (and over sockets the client's first datagram, which completes the
  // handshake): both sides end with one node.
  void handshake() {
    client.sendConnect(serverAddress());
    server.serviceIncoming();
    client.serviceIncoming();
    if (server.connection->bEmulated || client.nodes.empty()) return;
    client.sendToAllNodes(*packetOf({}));
    server.serviceIncoming();
  }
  // Everything waiting for the client, as raw datagrams (without delivering it).
  std::vector<Bytes> takeForClient() { return takeFor(clientAddress()); }
  std::vector<Bytes> takeForServer() { return takeFor(serverAddress()); }
  std::vector<Bytes> takeFor(const NetAddress& to) {
    std::vector<Bytes> result;
    Bytes buffer(NetConnection::RECEIVE_BUFFER_SIZE);
    std::int32_t length = 0;
    NetAddress from;
    while (network.receiveEmulated(to, buffer.data(), static_cast<std::int32_t>(buffer.size()), length, from))
      result.emplace_back(buffer.begin(), buffer.begin() + length);
    return result;
  }
  std::int32_t malformed(const NetHost& host) const { return host.connection->getCurrentStats().malformed; }

  ManualNetClock clock{100.0};
  XafNetwork network;
  std::vector<UString> console;
  RecordingHost server;
  RecordingHost client;
};

// A statistics canvas that keeps what is drawn on it, in order.
class RecordingCanvas : public StatisticsCanvas {
 public:
  struct Text {
    float x, y, z;
    std::uint32_t color;
    std::int32_t flags;
    UString text;
  };
  struct Lines {
    std::vector<Point> points;  // an outline as its five corners, closed
    std::uint32_t color;
  };

  void drawText(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) override {
    texts.push_back({x, y, z, color.argb, flags, text});
  }
  void drawRectOutline(float x0, float y0, float x1, float y1, UColor color) override {
    lines.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, color.argb});
  }
  void drawLineStrip(const std::vector<Point>& points, UColor color) override { lines.push_back({points, color.argb}); }

  // The first text drawn that starts with the prefix; null when none does.
  const Text* find(std::u16string_view prefix) const {
    for (const Text& t : texts)
      if (std::u16string_view(t.text).substr(0, prefix.size()) == prefix) return &t;
    return nullptr;
  }

  // The first text drawn with the alignment of a graph's label (left edge, bottom on the point).
  const Text* findLabel(std::u16string_view label) const {
    for (const Text& t : texts)
      if (t.text == label && t.flags == 34) return &t;
    return nullptr;
  }

  std::vector<Text> texts;
  std::vector<Lines> lines;
};

}  // namespace nettest
