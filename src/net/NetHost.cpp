#include "net/NetHost.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"

namespace {

void writeRaw32(Packet& packet, std::uint32_t value) { packet.doUInt32(value); }

std::uint32_t readRaw32(Packet& packet) {
  std::uint32_t value = 0;
  packet.doUInt32(value);
  return value;
}

// The handshake's console lines name the function that dispatches special datagrams.
constexpr std::string_view SPECIAL_HANDLER = "NetHost::serviceInPacketSpecial";

}  // namespace

NetHost::NetHost(XafNetwork& network, std::int32_t gameType, bool bServer, const UString& buildName, double version,
                 const UString& playerName)
    : gameType(gameType),
      bServer(bServer),
      buildName(buildName),
      version(version),
      playerName(playerName),
      network(network) {
  XAF_LOG(formatString(u"Creating %s host...", bServer ? u"SERVER" : u"CLIENT"));
}

NetHost::~NetHost() {
  disconnectAll();
  if (bOwnsConnection) delete connection;
}

// ---- hooks ----

void NetHost::onConnect(Node&) {}
void NetHost::onDisconnect(Node&) {}
void NetHost::processPacket(Packet&) {}
void NetHost::onFailure(const UString&) {}
void NetHost::flushOutgoing() {}

// ---- state ----

double NetHost::now() const { return network.getTime(); }

void NetHost::countMalformed() {
  if (connection) connection->getCurrentStats().malformed += 1;
}

void NetHost::console(std::string_view function, const UString& message) const {
  network.printConsole(formatString(u"%s %s |   %s", bServer ? u"S      " : u"     C ", fromUtf8(function), message));
}

bool NetHost::isOldVersion(double theirVersion) {
  return parseDouble(OLDEST_VERSION) > theirVersion + VERSION_TOLERANCE;
}

// ---- sending ----

void NetHost::writeSpecialHeader(Packet& packet, SpecialPacketType type) const {
  writeRaw32(packet, SPECIAL_MARKER);
  writeRaw32(packet, static_cast<std::uint32_t>(type));
}

void NetHost::sendConnect(const NetAddress& to) {
  if (!(to == connectRequested) || !bConnecting) {
    connectRequested = to;
    connectServer = to;
  }
  bConnecting = true;
  Packet packet(PACKET_FILTER_1, 4 + 4 + 2 * Packet::BUFFERSIZE + 8);
  writeSpecialHeader(packet, SpecialPacketType::CONNECT);
  UString build = buildName;
  double sentVersion = version;
  UString name = playerName;
  packet.doUString(build, BUILD_NAME_LIMIT);
  packet.doFloat(sentVersion);
  packet.doUString(name, PLAYER_NAME_LIMIT);
  connection->sendRaw(packet, to);
}

void NetHost::sendAccept(Node& node) {
  Packet packet(PACKET_FILTER_1, 4 + 4 + Packet::BUFFERSIZE + 8 + 8);
  writeSpecialHeader(packet, SpecialPacketType::ACCEPT);
  UString build = buildName;
  double sentVersion = version;
  packet.doUString(build, BUILD_NAME_LIMIT);
  packet.doFloat(sentVersion);
  writeRaw32(packet, hostUID);
  writeRaw32(packet, node.nodeUID);
  connection->sendRaw(packet, node.address);
}

void NetHost::sendRefusal(const NetAddress& to, const UString& text) {
  Packet packet(PACKET_FILTER_1, 4 + 4 + Packet::BUFFERSIZE + 8);
  writeSpecialHeader(packet, SpecialPacketType::FULL);
  UString sent = text;
  packet.doUString(sent);
  connection->sendRaw(packet, to);
}

void NetHost::sendDisconnect(Node& node) {
  Packet packet(PACKET_FILTER_1, 12);
  writeSpecialHeader(packet, SpecialPacketType::DISCONNECT);
  writeRaw32(packet, hostUID);
  connection->sendRaw(packet, node.address);
}

void NetHost::sendFragment(const Packet& source, Node& node, std::int32_t offset, std::int32_t length) {
  const std::int32_t n = source.getLength();
  bool bMoreFragments = true;
  if (offset + length >= n) {
    bMoreFragments = false;
    length = n - offset;
  }
  fragmentPacket.clear();
  writeRaw32(fragmentPacket, hostUID);
  node.sequenceOut += 1;
  std::int32_t sequence = node.sequenceOut;
  fragmentPacket.doUInt(sequence);
  std::uint8_t moreBit = bMoreFragments ? 1 : 0;
  fragmentPacket.doBit(moreBit, 0);
  std::int32_t acknowledgement = node.sequenceIn;
  fragmentPacket.doUInt(acknowledgement);
  if (offset == 0) {
    std::int32_t request = node.nextResendRequest();
    if (request > 0) {
      std::uint8_t tag = 0;
      fragmentPacket.doBit(tag, 0);
      fragmentPacket.doUInt(request);
    }
  }
  std::uint8_t tag = 1;
  fragmentPacket.doBit(tag, 0);
  std::int32_t payloadLength = length;
  fragmentPacket.doUInt(payloadLength);
  writeRaw32(fragmentPacket, length > 0 ? source.crc32(offset, length) : 0u);
  fragmentPacket.node = nullptr;
  fragmentPacket.sequence = sequence;
  fragmentPacket.bMoreFragments = bMoreFragments;
  std::unique_ptr<Packet> datagram = fragmentPacket.concatenate(source, offset, length);
  connection->sendRaw(*datagram, node.address);
  node.outQunacked.push_back(std::move(datagram));
}

void NetHost::sendFragmented(const Packet& packet, Node& node) {
  const std::int32_t n = packet.getLength();
  const std::int32_t f = fragmentSize(n);
  std::int32_t offset = 0;
  do {
    sendFragment(packet, node, offset, f);
    offset += f;
  } while (offset < n);
}

void NetHost::sendToAllNodes(const Packet& packet) {
  for (std::size_t i = 0; i < nodes.size(); ++i) sendFragmented(packet, *nodes[i]);
}

// ---- receiving ----

void NetHost::serviceIncoming() {
  if (!connection) return;
  while (ReceivedDatagram datagram = connection->receive()) servicePacket(*datagram);

  while (!inQready.empty()) {
    std::unique_ptr<Packet> packet = std::move(inQready.front());
    inQready.pop_front();
    processPacket(*packet);
  }

  const double time = now();
  std::vector<const Node*> silent;
  for (const std::unique_ptr<Node>& node : nodes)
    if (time > node->lastReceiveTime + nodeTimeout) silent.push_back(node.get());
  for (const Node* node : silent) {
    if (!ownsNode(node)) continue;
    onDisconnect(*const_cast<Node*>(node));
    if (!ownsNode(node)) continue;
    dropReadyPacketsOf(*node);
    eraseNode(node);
  }
}

void NetHost::servicePacket(Packet& datagram) {
  if (datagram.getLength() < 4) {
    countMalformed();
    return;
  }
  const std::uint32_t first = readRaw32(datagram);
  if (first == SPECIAL_MARKER)
    serviceInPacketSpecial(datagram);
  else
    serviceInPacketNormal(datagram, first);
}

void NetHost::serviceInPacketNormal(Packet& datagram, std::uint32_t senderUID) {
  Node* node = findNodeFrom(senderUID, &datagram.address);
  if (!node) return;

  std::int32_t sequence = 0;
  std::uint8_t moreBit = 0;
  std::int32_t acknowledgement = 0;
  datagram.doUInt(sequence);
  datagram.doBit(moreBit, 0);
  datagram.doUInt(acknowledgement);
  if (datagram.isMalformed()) {
    countMalformed();
    return;
  }
  datagram.node = node;
  datagram.sequence = sequence;
  datagram.bMoreFragments = (moreBit & 1) != 0;
  if (sequence <= node->sequenceIn) return;  // an old duplicate
  if (sequence - node->sequenceIn > SEQUENCE_WINDOW || acknowledgement > node->sequenceOut) {
    countMalformed();
    return;
  }

  node->ackIn = acknowledgement;
  node->processAcknowledgement();

  bool bVerified = false;
  bool bDropped = false;
  while (!datagram.isAtEnd() && !bDropped) {
    std::uint8_t tag = 0;
    datagram.doBit(tag, 0);
    if ((tag & 1) == 0) {
      std::int32_t requested = 0;
      datagram.doUInt(requested);
      if (datagram.isMalformed()) break;
      connection->getCurrentStats().resendRequests += 1;
      Packet* sent = node->findUnacknowledged(requested);
      if (sent && now() > sent->time + node->ping * RESEND_GUARD) {
        connection->sendRaw(*sent, node->address);
        connection->getCurrentStats().resends += 1;
      }
      continue;
    }
    std::int32_t length = 0;
    datagram.doUInt(length);
    const std::uint32_t crc = readRaw32(datagram);
    // The payload is the datagram's last item and must end exactly where the datagram ends.
    if (datagram.isMalformed() || length != datagram.getLength() - datagram.getOffset()) {
      bDropped = true;
      break;
    }
    std::unique_ptr<Packet> payload = datagram.getSubPacket(length);
    if (!payload) break;
    if ((length > 0 ? payload->crc32(0, length) : 0u) == crc) {
      bVerified = true;
      node->newIncoming(std::move(payload));
    } else {
      XAF_LOG(formatString(u"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
                           datagram.address.toString(), sequence));
      bDropped = true;
    }
    break;
  }
  if (bDropped || datagram.isMalformed()) countMalformed();
  // The peer's port moves (a NAT may rebind it) only on a datagram that proved itself.
  if (bVerified) node->address.setPort(datagram.address.getPort());
}

void NetHost::serviceInPacketSpecial(Packet& datagram) {
  if (!datagram.hasRoom(4)) {
    countMalformed();
    return;
  }
  const std::uint32_t type = readRaw32(datagram);
  switch (type) {
    case static_cast<std::uint32_t>(SpecialPacketType::CONNECT): handleConnect(datagram); break;
    case static_cast<std::uint32_t>(SpecialPacketType::ACCEPT): handleAccept(datagram); break;
    case static_cast<std::uint32_t>(SpecialPacketType::FULL): handleFull(datagram); break;
    case static_cast<std::uint32_t>(SpecialPacketType::DISCONNECT): handleDisconnect(datagram); break;
    default: countMalformed(); break;
  }
}

void NetHost::handleConnect(Packet& datagram) {
  if (!bServer) return;
  const NetAddress source = datagram.address;
  console(SPECIAL_HANDLER, formatString(u"New Connect attempt from %s", source.toString()));

  UString theirBuild;
  double theirVersion = 0.0;
  UString name;
  datagram.doUString(theirBuild, BUILD_NAME_LIMIT);
  datagram.doFloat(theirVersion);
  datagram.doUString(name, PLAYER_NAME_LIMIT);
  if (datagram.isMalformed()) {
    countMalformed();
    return;
  }

  if (findNodeByAddress(source)) {
    console(SPECIAL_HANDLER, formatString(u"%s already exists", source.toString()));
    return;
  }
  if (isFull()) {
    console(SPECIAL_HANDLER, formatString(u"Sending FULL to %s", source.toString()));
    sendRefusal(source, network.getText(XafNetwork::ERRORSERVERISFULL));
    return;
  }
  if (theirBuild.find(PRODUCT_CODE) == UString::npos) {
    sendRefusal(source, network.getText(XafNetwork::ERRORINCOMPATIBLEGAME));
    return;
  }
  if (isOldVersion(theirVersion)) {
    sendRefusal(source, formatString(network.getText(XafNetwork::ERRORMINVERSIONCLIENT), OLDEST_VERSION, theirVersion));
    return;
  }
  console(SPECIAL_HANDLER, u"Accepting connection...");
  Node& node = createNode(datagram, name);
  sendAccept(node);
  console(SPECIAL_HANDLER, u"Done.");
  onConnect(node);
}

bool NetHost::takeReplyFrom(const NetAddress& source) {
  if (bServer || !bConnecting) return false;
  if (source == connectServer) return true;
  const bool bBroadcast = connectServer.isBroadcast() || connectServer.getAddress() == broadcastTarget;
  if (bBroadcast && source.getPort() == connectServer.getPort()) {
    connectServer = source;
    return true;
  }
  return false;
}

void NetHost::handleAccept(Packet& datagram) {
  const NetAddress source = datagram.address;
  if (!takeReplyFrom(source)) return;
  console(SPECIAL_HANDLER, formatString(u"Connection acccepted by %s", source.toString()));
  if (isFull()) return;
  if (findNodeByAddress(source)) {
    logMessage(SPECIAL_HANDLER, formatString(u"%s already exists", source.toString()));
    return;
  }

  UString theirBuild;
  double theirVersion = 0.0;
  datagram.doUString(theirBuild, BUILD_NAME_LIMIT);
  datagram.doFloat(theirVersion);
  const std::uint32_t serverUID = readRaw32(datagram);
  const std::uint32_t assignedUID = readRaw32(datagram);
  if (datagram.isMalformed() || assignedUID == SPECIAL_MARKER) {
    countMalformed();
    return;
  }

  if (theirBuild.find(PRODUCT_CODE) == UString::npos) {
    sendRefusal(source, network.getText(XafNetwork::ERRORINCOMPATIBLEGAME));
    return;
  }
  if (isOldVersion(theirVersion)) {
    onFailure(formatString(network.getText(XafNetwork::ERRORMINVERSIONSERVER), OLDEST_VERSION, theirVersion));
    return;
  }
  bConnecting = false;
  Node& node = createNode(datagram, UString(SERVER_NODE_NAME));
  node.nodeUID = serverUID;
  hostUID = assignedUID;
  onConnect(node);
}

void NetHost::handleFull(Packet& datagram) {
  // A client takes refusals from the server it is connecting to; a server only from its own nodes.
  if (bServer ? !findNodeByAddress(datagram.address) : !takeReplyFrom(datagram.address)) return;
  UString text;
  datagram.doUString(text);
  if (datagram.isMalformed()) {
    countMalformed();
    return;
  }
  onFailure(text);
}

void NetHost::handleDisconnect(Packet& datagram) {
  const NetAddress source = datagram.address;
  logMessage(SPECIAL_HANDLER, formatString(u"%s: New DISCONNECT notify from %s", bServer ? u"SERVER" : u"CLIENT", source.toString()));
  if (!datagram.hasRoom(4)) {
    countMalformed();
    return;
  }
  const std::uint32_t uid = readRaw32(datagram);
  Node* node = findNodeFrom(uid, &source);
  if (node && node->address == source) removeNode(*node, false);
}

// ---- nodes ----

Node& NetHost::createNode(const Packet& from, const UString& name) {
  flushOutgoing();
  nodes.push_back(std::make_unique<Node>(*this));
  Node& node = *nodes.back();
  node.address = from.address;
  const UString base = name.empty() ? UString(EMPTY_NAME) : name;
  UString candidate = base;
  for (int suffix = 1; isNameTaken(candidate) && suffix <= MAX_NAME_SUFFIX; ++suffix)
    candidate = formatString(u"%s-%d", base, suffix);
  node.playerName = candidate;
  return node;
}

void NetHost::removeNode(Node& node, bool bSendDisconnect) {
  if (!ownsNode(&node)) return;
  if (bSendDisconnect && connection) sendDisconnect(node);
  onDisconnect(node);
  if (!ownsNode(&node)) return;
  dropReadyPacketsOf(node);
  eraseNode(&node);
}

void NetHost::disconnectAll() {
  while (!nodes.empty()) {
    Node* node = nodes.front().get();
    removeNode(*node, true);
    if (!nodes.empty() && nodes.front().get() == node) eraseNode(node);
  }
}

void NetHost::dropReadyPacketsOf(const Node& node) {
  std::erase_if(inQready, [&](const std::unique_ptr<Packet>& packet) { return packet->node == &node; });
}

bool NetHost::ownsNode(const Node* node) const {
  return std::any_of(nodes.begin(), nodes.end(), [&](const std::unique_ptr<Node>& entry) { return entry.get() == node; });
}

void NetHost::eraseNode(const Node* node) {
  std::erase_if(nodes, [&](const std::unique_ptr<Node>& entry) { return entry.get() == node; });
}

Node* NetHost::findNode(std::uint32_t nodeUID) const {
  for (const std::unique_ptr<Node>& node : nodes)
    if (node->nodeUID == nodeUID) return node.get();
  return nullptr;
}

Node* NetHost::findNodeFrom(std::uint32_t nodeUID, const NetAddress* source) const {
  for (const std::unique_ptr<Node>& node : nodes)
    if (node->nodeUID == nodeUID && (!source || node->address.sameHost(*source))) return node.get();
  return nullptr;
}

Node* NetHost::findNodeByAddress(const NetAddress& address) const {
  for (const std::unique_ptr<Node>& node : nodes)
    if (node->address == address) return node.get();
  return nullptr;
}

bool NetHost::isNameTaken(std::u16string_view name) const {
  for (const std::unique_ptr<Node>& node : nodes)
    if (node->playerName == name) return true;
  return false;
}

int NetHost::countNodes() const { return gameType == 4 ? 1 : static_cast<int>(nodes.size()); }

bool NetHost::isFull() const { return countNodes() >= maxNodes; }
