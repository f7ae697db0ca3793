#include "net/NetHost.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "core/Logger.h"
#include "core/Md5.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "platform/SecureRandom.h"

namespace {

void writeRaw32(Packet& packet, std::uint32_t value) { packet.doUInt32(value); }

std::uint32_t readRaw32(Packet& packet) {
  std::uint32_t value = 0;
  packet.doUInt32(value);
  return value;
}

// A requested datagram is sent again only after this many round trips since it was last sent. The
// peer asks for its lowest missing datagrams in every packet, once a network tick: answering only
// after a whole round trip made each lost copy cost a round trip and a tick, and with a quarter of
// the datagrams lost a client went a second and more without a tick. A fraction of a round trip
// answers nearly every request, while a burst of requests (a peer's or a forger's) still gets one copy.
constexpr double ANSWER_GUARD = 0.3;
// The first fragment of each packet asks for this many of the lowest missing sequence numbers, then
// for the next gap in turn (Node::nextResendRequest).
constexpr int LOWEST_MISSING_REQUESTS = 3;

// Up to count of the node's lowest missing sequence numbers, ascending.
std::vector<std::int32_t> lowestMissing(const Node& node, int count) {
  std::vector<std::int32_t> missing;
  std::int32_t expected = node.sequenceIn + 1;
  for (const std::unique_ptr<Packet>& entry : node.inQarrived) {
    for (; expected < entry->sequence; ++expected) {
      if (static_cast<int>(missing.size()) == count) return missing;
      missing.push_back(expected);
    }
    expected = entry->sequence + 1;
  }
  return missing;
}

// The handshake's console lines name the function that dispatches special datagrams, or, for a
// handshake that a data datagram completes, the one that takes data datagrams.
constexpr std::string_view SPECIAL_HANDLER = "NetHost::serviceInPacketSpecial";
constexpr std::string_view NORMAL_HANDLER = "NetHost::serviceInPacketNormal";

template <typename Entries>
auto findEntry(Entries& entries, const NetAddress& address) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const NetHost::HalfOpen& entry) { return entry.address == address; });
}

}  // namespace

NetHost::NetHost(XafNetwork& network, std::int32_t gameType, bool bServer, const UString& buildName, double version,
                 const UString& playerName)
    : gameType(gameType),
      bServer(bServer),
      buildName(buildName),
      version(version),
      playerName(playerName),
      network(network),
      lastServiceTime(network.getTime()) {
  for (std::uint32_t& word : handshakeKey) word = platform::secureRandom32();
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

void NetHost::sendAccept(Node& node) { sendAccept(node.address, node.nodeUID); }

void NetHost::sendAccept(const NetAddress& to, std::uint32_t assignedUID) {
  Packet packet(PACKET_FILTER_1, 4 + 4 + Packet::BUFFERSIZE + 8 + 8);
  writeSpecialHeader(packet, SpecialPacketType::ACCEPT);
  UString build = buildName;
  double sentVersion = version;
  packet.doUString(build, BUILD_NAME_LIMIT);
  packet.doFloat(sentVersion);
  writeRaw32(packet, hostUID);
  writeRaw32(packet, assignedUID);
  connection->sendRaw(packet, to);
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
    // The lowest missing numbers hold back everything the peer sent after them: they are asked for
    // in every packet, and the turn through the other gaps follows.
    std::vector<std::int32_t> requests = lowestMissing(node, LOWEST_MISSING_REQUESTS);
    const std::int32_t turn = node.nextResendRequest();
    if (turn > 0 && std::find(requests.begin(), requests.end(), turn) == requests.end()) requests.push_back(turn);
    for (std::int32_t request : requests) {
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

void NetHost::resendOverdue(Node& node) {
  if (!connection || node.outQunacked.empty()) return;
  Packet& oldest = *node.outQunacked.front();
  if (now() <= oldest.time + node.ping * OVERDUE_GUARD) return;
  connection->sendRaw(oldest, node.address);
  connection->getCurrentStats().resends += 1;
}

void NetHost::sendFragmented(const Packet& packet, Node& node) {
  resendOverdue(node);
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
  // The host's stall is not the peer's silence. A gap since the last service longer than any frame
  // means this program stood still (a game loading, a machine under load): nothing was heard
  // meanwhile, the peer may well have spoken (or been held up with us: our own client on the
  // in-memory link has had no turn yet). The excess counts towards no node's time-out.
  const double serviceTime = now();
  const double stall = serviceTime - lastServiceTime - MAX_SERVICE_GAP;
  lastServiceTime = serviceTime;
  if (stall > 0.0) {
    for (const std::unique_ptr<Node>& node : nodes)
      node->lastReceiveTime = std::min(node->lastReceiveTime + stall, serviceTime);
    for (std::deque<HalfOpen>* entries : {&halfOpen, &echoed})
      for (HalfOpen& entry : *entries) entry.time = std::min(entry.time + stall, serviceTime);
  }
  while (ReceivedDatagram datagram = connection->receive()) servicePacket(*datagram);

  while (!inQready.empty()) {
    std::unique_ptr<Packet> packet = std::move(inQready.front());
    inQready.pop_front();
    processPacket(*packet);
  }

  const double time = now();
  std::vector<const Node*> silent;
  for (const std::unique_ptr<Node>& node : nodes) {
    // The in-memory link reaches no other program, so no stranger can flood it; its client is this
    // program's own, which a long frame (a game loading) holds up together with the server.
    const bool bHalfOpen = bServer && !node->bConfirmed && !connection->bEmulated;
    const double timeout = bHalfOpen ? std::min(nodeTimeout, HALF_OPEN_TIMEOUT) : nodeTimeout;
    if (time > node->lastReceiveTime + timeout) silent.push_back(node.get());
  }
  for (const Node* node : silent) {
    if (!ownsNode(node)) continue;
    onDisconnect(*const_cast<Node*>(node));
    if (!ownsNode(node)) continue;
    dropReadyPacketsOf(*node);
    eraseNode(node);
  }
  expireHalfOpen(time);
}

void NetHost::expireHalfOpen(double time) {
  while (!halfOpen.empty() && time > halfOpen.front().time + HALF_OPEN_TIMEOUT) halfOpen.pop_front();
  while (!echoed.empty() && time > echoed.front().time + ECHOED_TIMEOUT) echoed.pop_front();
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
  if (!node) {
    serviceHandshakeEcho(datagram, senderUID);
    return;
  }
  // A node's address and port are fixed at its handshake: the same identifier from anywhere else is
  // someone else's datagram, and nothing of it may touch the node.
  if (!(datagram.address == node->address)) {
    countMalformed();
    return;
  }
  serviceData(datagram, *node);
}

void NetHost::serviceHandshakeEcho(Packet& datagram, std::uint32_t senderUID) {
  if (!bServer || !connection || connection->bEmulated) return;
  const NetAddress source = datagram.address;
  if (senderUID != handshakeUID(source)) return;
  auto entry = findEntry(halfOpen, source);
  if (entry == halfOpen.end()) {
    // The name went (a flood, or its time): the client's next CONNECT, a second later, completes it.
    // Each address keeps as few echoes as it may keep names: a sender that reads its ACCEPTs on many
    // ports pushes out only its own, never those of other players.
    auto known = findEntry(echoed, source);
    if (known != echoed.end()) echoed.erase(known);
    const auto sameHost = [&](const HalfOpen& entry) { return entry.address.sameHost(source); };
    if (std::count_if(echoed.begin(), echoed.end(), sameHost) >= MAX_HALF_OPEN_PER_ADDRESS)
      echoed.erase(std::find_if(echoed.begin(), echoed.end(), sameHost));
    if (static_cast<int>(echoed.size()) >= MAX_ECHOED) echoed.pop_front();
    echoed.push_back({source, UString(), now()});
    return;
  }
  const UString name = entry->playerName;
  halfOpen.erase(entry);
  Node* node = completeHandshake(datagram, name, NORMAL_HANDLER);
  if (!node) return;
  onConnect(*node);
  if (ownsNode(node)) serviceData(datagram, *node);
}

Node* NetHost::completeHandshake(const Packet& datagram, const UString& name, std::string_view function) {
  const NetAddress source = datagram.address;
  // Places are taken in the order the handshakes complete: one begun while a place was free may
  // find the server full by now.
  if (isFull()) {
    console(function, formatString(u"Sending FULL to %s", source.toString()));
    sendRefusal(source, network.getText(XafNetwork::ERRORSERVERISFULL));
    return nullptr;
  }
  console(function, u"Accepting connection...");
  Node& node = createNode(datagram, name);
  if (!connection->bEmulated) {
    node.nodeUID = handshakeUID(source);
    node.bConfirmed = true;
  }
  console(function, u"Done.");
  return &node;
}

bool NetHost::serviceData(Packet& datagram, Node& nodeRef) {
  Node* node = &nodeRef;

  // The whole datagram is read and checked before any of it changes the node: its header, its
  // resend requests, then exactly one payload that ends the datagram and matches its CRC-32.
  std::int32_t sequence = 0;
  std::uint8_t moreBit = 0;
  std::int32_t acknowledgement = 0;
  datagram.doUInt(sequence);
  datagram.doBit(moreBit, 0);
  datagram.doUInt(acknowledgement);
  if (datagram.isMalformed()) {
    countMalformed();
    return false;
  }
  if (sequence <= node->sequenceIn || node->hasArrived(sequence)) return true;  // a duplicate: changes nothing
  if (sequence - node->sequenceIn > SEQUENCE_WINDOW || acknowledgement > node->sequenceOut) {
    countMalformed();
    return false;
  }

  // This host writes at most one resend request; a peer may write a few.
  std::int32_t requests[MAX_RESEND_REQUESTS_READ];
  int requestCount = 0;
  std::uint8_t tag = 0;
  datagram.doBit(tag, 0);
  while (!datagram.isMalformed() && (tag & 1) == 0) {
    std::int32_t requested = 0;
    datagram.doUInt(requested);
    if (requested <= 0 || requestCount == MAX_RESEND_REQUESTS_READ) datagram.markMalformed();
    if (datagram.isMalformed()) break;
    requests[requestCount++] = requested;
    tag = 0;
    datagram.doBit(tag, 0);
  }
  std::int32_t length = 0;
  datagram.doUInt(length);
  const std::uint32_t crc = readRaw32(datagram);
  if (datagram.isMalformed() || (tag & 1) == 0 || length != datagram.getLength() - datagram.getOffset()) {
    countMalformed();
    return false;
  }
  // The payload takes these from the datagram; the datagram itself is not the node's.
  datagram.node = node;
  datagram.sequence = sequence;
  datagram.bMoreFragments = (moreBit & 1) != 0;
  std::unique_ptr<Packet> payload = datagram.getSubPacket(length);
  if (!payload) {
    countMalformed();
    return false;
  }
  if ((length > 0 ? payload->crc32(0, length) : 0u) != crc) {
    logMessage(NORMAL_HANDLER, formatString(u"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
                                            datagram.address.toString(), sequence));
    countMalformed();
    return false;
  }

  // An acknowledgement older than one already taken (the datagrams crossed) releases nothing more.
  if (acknowledgement > node->ackIn) {
    node->ackIn = acknowledgement;
    node->processAcknowledgement();
  }
  // A datagram the peer sent again to fill a gap carries the requests it had then, which were
  // answered long ago: only the peer's newest datagram may ask again for what was acknowledged.
  const bool bNewest = node->isNewest(sequence);
  for (int i = 0; i < requestCount; ++i) {
    connection->getCurrentStats().resendRequests += 1;
    Packet* sent = bNewest ? node->findResendable(requests[i]) : node->findUnacknowledged(requests[i]);
    if (sent && now() > sent->time + node->ping * ANSWER_GUARD) {
      connection->sendRaw(*sent, node->address);
      connection->getCurrentStats().resends += 1;
    }
  }
  node->bConfirmed = true;
  node->newIncoming(std::move(payload));
  return true;
}

void NetHost::serviceInPacketSpecial(Packet& datagram) {
  if (!datagram.hasRoom(4)) {
    countMalformed();
    return;
  }
  const std::uint32_t type = readRaw32(datagram);
  switch (type) {
    case static_cast<std::uint32_t>(SpecialPacketType::CONNECT):
      handleConnect(datagram);
      break;
    case static_cast<std::uint32_t>(SpecialPacketType::ACCEPT):
      handleAccept(datagram);
      break;
    case static_cast<std::uint32_t>(SpecialPacketType::FULL):
      handleFull(datagram);
      break;
    case static_cast<std::uint32_t>(SpecialPacketType::DISCONNECT):
      handleDisconnect(datagram);
      break;
    default:
      countMalformed();
      break;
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
  // On the in-memory link the node is made at once, and there may be only a few that have sent
  // nothing yet (over sockets a handshake holds no node until it is complete: acceptHalfOpen).
  if (connection->bEmulated && countHalfOpen(source) >= MAX_HALF_OPEN_PER_ADDRESS) {
    console(SPECIAL_HANDLER, formatString(u"Too many unfinished connections from %s", source.toString()));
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
  if (!connection->bEmulated) {
    acceptHalfOpen(datagram, name);
    return;
  }
  Node* node = completeHandshake(datagram, name, SPECIAL_HANDLER);
  if (!node) return;
  sendAccept(*node);
  onConnect(*node);
}

void NetHost::acceptHalfOpen(const Packet& datagram, const UString& name) {
  const NetAddress source = datagram.address;
  auto known = findEntry(echoed, source);
  if (known != echoed.end()) {
    // It has shown that it receives our datagrams: this CONNECT brings the name that was missing.
    echoed.erase(known);
    if (auto entry = findEntry(halfOpen, source); entry != halfOpen.end()) halfOpen.erase(entry);
    Node* node = completeHandshake(datagram, name, SPECIAL_HANDLER);
    if (!node) return;
    sendAccept(*node);
    onConnect(*node);
    return;
  }
  // A repeated CONNECT (its ACCEPT may have been lost) renews the name; a new one pushes out the
  // oldest of its address, then the oldest of all, when they are at their bounds.
  if (auto entry = findEntry(halfOpen, source); entry != halfOpen.end()) halfOpen.erase(entry);
  if (countHalfOpen(source) >= MAX_HALF_OPEN_PER_ADDRESS) {
    auto oldest = std::find_if(halfOpen.begin(), halfOpen.end(),
                               [&](const HalfOpen& entry) { return entry.address.sameHost(source); });
    if (oldest != halfOpen.end()) halfOpen.erase(oldest);
  }
  if (static_cast<int>(halfOpen.size()) >= MAX_HALF_OPEN) halfOpen.pop_front();
  halfOpen.push_back({source, name, now()});
  sendAccept(source, handshakeUID(source));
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
  if (isFull()) {
    // The answer to a CONNECT repeated while the server had sent nothing yet: the same identifier.
    bConnecting = false;
    return;
  }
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
  // A client takes refusals from the server it is connecting to, or from its server while that has
  // sent nothing yet (it may have accepted us and then filled up); a server only from its own nodes.
  const bool bFromUnheardServer =
      !bServer && !nodes.empty() && !nodes.front()->hasDelivered() && nodes.front()->address == datagram.address;
  if (bServer ? !findNodeByAddress(datagram.address) : !takeReplyFrom(datagram.address) && !bFromUnheardServer) return;
  UString text;
  datagram.doUString(text);
  if (datagram.isMalformed()) {
    countMalformed();
    return;
  }
  onFailure(text);
  // A client refused while its handshake is unfinished (accepted, but the server filled up before
  // the client's first datagram came) has no server after all.
  if (bFromUnheardServer) {
    bConnecting = false;
    removeNode(*nodes.front(), false);
  }
}

void NetHost::handleDisconnect(Packet& datagram) {
  const NetAddress source = datagram.address;
  logMessage(SPECIAL_HANDLER,
             formatString(u"%s: New DISCONNECT notify from %s", bServer ? u"SERVER" : u"CLIENT", source.toString()));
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
  return std::any_of(nodes.begin(), nodes.end(),
                     [&](const std::unique_ptr<Node>& entry) { return entry.get() == node; });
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

int NetHost::countHalfOpen(const NetAddress& source) const {
  const auto unconfirmed = std::count_if(nodes.begin(), nodes.end(), [&](const std::unique_ptr<Node>& node) {
    return !node->bConfirmed && node->address.sameHost(source);
  });
  const auto handshakes = std::count_if(halfOpen.begin(), halfOpen.end(),
                                        [&](const HalfOpen& entry) { return entry.address.sameHost(source); });
  return static_cast<int>(unconfirmed + handshakes);
}

std::uint32_t NetHost::handshakeUID(const NetAddress& source) const {
  std::uint8_t bytes[sizeof handshakeKey + 6];
  for (std::size_t i = 0; i < 4; ++i) writeUInt32LE(bytes + 4 * i, handshakeKey[i]);
  writeUInt32LE(bytes + 16, source.getAddress());
  writeUInt16LE(bytes + 20, source.getPort());
  const MD5Digest digest = md5Digest(bytes, sizeof bytes);
  std::uint32_t uid = readUInt32LE(digest.data());
  // Never the special marker, never 0 (a client's identifier before it is accepted).
  if (uid == SPECIAL_MARKER || uid == 0) uid ^= 0x00010001;
  return uid;
}

bool NetHost::isNameTaken(std::u16string_view name) const {
  for (const std::unique_ptr<Node>& node : nodes)
    if (node->playerName == name) return true;
  return false;
}

int NetHost::countNodes() const { return gameType == 4 ? 1 : static_cast<int>(nodes.size()); }

bool NetHost::isFull() const { return countNodes() >= maxNodes; }
