/*
 * Runs one side of a session, be it server, client or playback. tick advances the role's clock
 * and, when a network tick is due, executes incoming packets, ticks the objects and sends what has
 * gathered in outgoingPacket. A packet is a run of two-bit commands, each followed by its data:
 * queueRPC, writeSpawn, writeCopy and writeFullState write them, processPacket takes them apart
 * again. objectMap links the UIDs in those commands to objects, so sender and receiver must agree
 * on the numbering.
 */
#include "net/NetRole.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/RuntimeClass.h"
#include "core/TextFormat.h"
#include "core/WatchedPointer.h"
#include "net/EngineCalls.h"
#include "net/NetConnection.h"
#include "net/NetPlayback.h"
#include "net/NetRecorder.h"
#include "net/RPC.h"
#include "net/RootObject.h"
#include "net/StatisticsCanvas.h"
#include "net/XafNetwork.h"

namespace {

// Sorted UIDs of the map: the order of the full state and of postConstructAll.
std::vector<std::int32_t> sortedUIDs(const std::unordered_map<std::int32_t, XafBase*>& map) {
  // The hash map's own order may differ between machines, so the UIDs are copied out and sorted.
  std::vector<std::int32_t> uids;
  uids.reserve(map.size());
  for (const auto& entry : map) uids.push_back(entry.first);
  std::sort(uids.begin(), uids.end());
  return uids;
}

void writeCommand(Packet& packet, NetRole::NetCommand command) {
  // Two bits hold the four commands; processPacket reads the same width.
  std::uint8_t bits = static_cast<std::uint8_t>(command);
  packet.doBits(bits, 2);
}

// The network's counters are read before and after a tick or render, and the difference is that
// call's share.
XafNetwork::FrameCounters growthSince(const XafNetwork::FrameCounters& before, const XafNetwork::FrameCounters& after) {
  XafNetwork::FrameCounters growth{};
  for (std::size_t i = 0; i < growth.size(); ++i) growth[i] = after[i] - before[i];
  return growth;
}

}  // namespace

// ---- the current role ----

void NetRole::setCurrent(NetRole* role) {
  // The old role's link is cleared before the new one is set, since both roles may share one
  // network and the last assignment has to win.
  if (NetRole* old = current()) old->getNetwork().THEROLE = nullptr;
  coreServices().currentRole = role;
  typedCurrent = role;
  if (role) role->getNetwork().THEROLE = role;
}

// Remembers the role that was current, null included, so scopes nest: processPacket called from
// tick leaves the role current, while a call from outside leaves none behind.
NetRole::CurrentScope::CurrentScope(NetRole* role) : previous(current()) { setCurrent(role); }

NetRole::CurrentScope::~CurrentScope() { setCurrent(previous); }

// ---- life ----

NetRole::NetRole(XafNetwork& network, std::int32_t gameType, bool bServer, const UString& buildName, double version,
                 const UString& playerName, double netTickInterval)
    : NetHost(network, gameType, bServer, buildName, version, playerName),
      nextObjectUID(2 + static_cast<std::int32_t>(network.drawLocalRandom() % 256)),
      netTickInterval(netTickInterval),
      lastClockTime(network.getTime()) {
  RuntimeClassManager* classes = RuntimeClassManager::getInstance();
  classes->buildClassArray();
  XAF_ASSERT(RuntimeClassManager::getInstance()->classArray.size() < RPCCOUNT);
  // advanceNetTick adds the interval until the schedule passes roleTime; with zero or less that
  // loop would not end.
  XAF_ASSERT(netTickInterval > 0.0);
  setCurrent(this);
}

NetRole::~NetRole() {
  netRecorder.reset();
  netPlayback.reset();
  // The world goes with the role. Its objects stop being registered first, so that destroying
  // them sends nothing; objects spawned but never attached to the tree go too, after the tree:
  // objects of the tree own detached ones (an enemy its navigator, a navigator its holder of
  // finished steps) and delete them with themselves, so each detached one is watched and deleted
  // only while it still exists.
  std::vector<std::unique_ptr<WatchedPointer>> detached;
  for (const auto& [uid, object] : objectMap) {
    if (object->parent) continue;
    detached.push_back(std::make_unique<WatchedPointer>(nullptr));
    detached.back()->set(object);
  }
  for (const auto& [uid, object] : objectMap) object->objectUID = -1;
  // Emptied before anything is deleted, so a lookup made during destruction finds nothing instead
  // of a dying object.
  objectMap.clear();
  root = rootObject = nullptr;
  if (current() == this) setCurrent(nullptr);
  if (typedCurrent == this) typedCurrent = nullptr;
  destroyChildren();
  // The watch gives null for an object the tree has already deleted, and deleting null does
  // nothing.
  for (const auto& watch : detached) delete watch->get();
}

// ---- ticking ----

double NetRole::takeFrameStep() {
  const double clockTime = now();
  const double step = getNetwork().hasFrameStepSource() ? getNetwork().getFrameStep() : clockTime - lastClockTime;
  // Kept up to date even while a frame step source is in use, so a later return to the clock does
  // not produce one huge step.
  lastClockTime = clockTime;
  // A clock that jumps back and a NaN or infinite step count as 0, which keeps roleTime from
  // running backwards.
  return std::isfinite(step) && step > 0.0 ? step : 0.0;
}

// Yields at most one network tick per call, however many are overdue. With an interval of 0.05, a
// tick due at 1.00 and roleTime at 1.12, the schedule moves on to 1.15 and the missed ticks are
// folded into this one.
bool NetRole::advanceNetTick() {
  if (roleTime < nextNetTickTime) return false;
  // At an interval of 0.05 the schedule restarts once it is more than 5 seconds behind.
  if (roleTime > nextNetTickTime + 100.0 * netTickInterval) {
    // A long stall: start the schedule again from now rather than catch up.
    nextNetTickTime = roleTime + netTickInterval;
  } else {
    while (nextNetTickTime <= roleTime) nextNetTickTime += netTickInterval;
  }
  return true;
}

// The arguments are ignored: the role keeps its own time from takeFrameStep and hands that to the
// base class.
void NetRole::tick(double, double) {
  const XafNetwork::FrameCounters before = getNetwork().getFrameCounters();
  setCurrent(this);
  const double step = takeFrameStep();
  roleDt = step;
  bNetTick = false;
  roleTime += step;

  if (advanceNetTick()) {
    netTickCount += 1;
    bNetTick = true;
    if (netPlayback) {
      if (std::unique_ptr<Packet> packet = netPlayback->readPacket()) processPacket(*packet);
      // A playback ends as a playback, whatever the recorded game came to: its last packet may
      // carry the game over, which this role has just executed.
      if (netPlayback->bFinished) quitReason = QUIT_PLAYBACK_FINISHED;
    } else {
      serviceIncoming();
    }
  }

  // Runs in every frame, not just on network ticks, and after the incoming commands, so objects
  // tick on the state just received.
  XafBase::tick(roleTime, roleDt);

  if (bNetTick) {
    // Sending comes last, so calls queued while packets were executed or objects ticked leave in
    // this same network tick. In the frames between, they wait in outgoingPacket.
    sendToAllNodes(outgoingPacket);
    outgoingPacket.clear();
    rpcCountsLastTick = rpcCountsThisTick;
    rpcCountsThisTick.fill(0);
  }
  setCurrent(nullptr);
  tickCounters = growthSince(before, getNetwork().getFrameCounters());
}

void NetRole::render() {
  const XafNetwork::FrameCounters before = getNetwork().getFrameCounters();
  setCurrent(this);
  XafBase::render();
  setCurrent(nullptr);
  renderCounters = growthSince(before, getNetwork().getFrameCounters());
}

// ---- receiving ----

void NetRole::processPacket(Packet& packet) {
  CurrentScope scope(this);
  // Recorded before its commands run, so the playback starts each packet from the same state as
  // this role.
  if (netRecorder) netRecorder->writePacket(packet);
  while (!packet.isAtEnd()) {
    std::uint8_t command = 0;
    packet.doBits(command, 2);
    // Checked after the command bits, because a failed read gives no usable command, and again
    // after the command's data. Commands that ran before the bad one keep their effect; only the
    // rest of the packet is dropped.
    if (packet.isMalformed()) break;
    processCommand(packet, static_cast<NetCommand>(command & 3));
    if (packet.isMalformed()) break;
  }
  if (packet.isMalformed()) dropMalformed(packet);
}

void NetRole::dropMalformed(const Packet& packet) {
  malformedPackets += 1;
  countMalformed();
  if (malformedPackets == 1) {
    XAF_LOG(formatString(u"WARNING: dropped a malformed packet from %s (%d bytes); further ones are only counted.",
                         packet.node ? packet.node->getSenderAddress().toString() : UString(u"a recording"),
                         packet.getLength()));
  }
}

void NetRole::countMalformedState(const UString& what) {
  // The count is shared with dropMalformed, so a role logs one such warning in total, whichever
  // kind of bad data comes first.
  malformedPackets += 1;
  countMalformed();
  if (malformedPackets == 1)
    XAF_LOG(formatString(u"WARNING: %s from a peer cannot be used; further malformed data is only counted.", what));
}

void NetRole::processCommand(Packet& packet, NetCommand command) {
  // A server takes nothing but remote calls from its clients.
  if (bServer && command != NetCommand::RPC) {
    packet.markMalformed();
    return;
  }
  switch (command) {
    case NetCommand::SPAWNOBJ: {
      const RuntimeClass* record = nullptr;
      packet.doClassID(record);
      // A UID of 0 takes the next number of this role's own counter, which therefore has to be in
      // step with the sender's. The malformed test must come first, as spawnFromPeer uses the
      // record without checking it.
      if (!packet.isMalformed() && !spawnFromPeer(record, 0)) packet.markMalformed();
      break;
    }
    case NetCommand::SPAWNNAMED: {
      const RuntimeClass* record = nullptr;
      std::int32_t uid = 0;
      packet.doClassID(record);
      packet.doUInt(uid);
      // Zero is refused here because spawnFromPeer would take it as a request for the counter's
      // next number.
      if (!packet.isMalformed() && (uid <= 0 || !spawnFromPeer(record, uid))) packet.markMalformed();
      break;
    }
    case NetCommand::COPYOBJ: {
      std::int32_t uid = 0;
      packet.doUInt(uid);
      // An unknown UID from a peer must only spoil the packet, so the lookup is the one that
      // returns null and not the fatal findObject.
      XafBase* object = packet.isMalformed() ? nullptr : findObjectOrNull(uid);
      if (!object) {
        packet.markMalformed();
        break;
      }
      object->serializeFields(packet);
      if (!packet.isMalformed()) object->netPostReplicate();
      break;
    }
    case NetCommand::RPC:
      executeReceivedRPC(packet);
      break;
  }
}

bool NetRole::spawnFromPeer(const RuntimeClass* record, std::int32_t uid) {
  // The UID is worked out and checked before anything is created, because registerObject would
  // fail an assertion on a counter that has reached MAX_OBJECT_UID. A second root is turned away
  // as well: UID 1 is in the map while a root exists.
  const std::int32_t taken = uid > 0 ? uid : nextObjectUID;
  if (taken <= 0 || taken >= MAX_OBJECT_UID || objectMap.contains(taken)) return false;
  // Only what the server replicates: any other class (a quad, a vertex buffer) would be built
  // outside every rule its own code keeps.
  if (!record->bPeerCreatable) return false;
  XafBase* object = record->create<XafBase>();
  if (!object) return false;
  registerObject(object, uid);
  return true;
}

void NetRole::executeReceivedRPC(Packet& packet) {
  const RuntimeClass* record = nullptr;
  packet.doClassID(record);
  if (packet.isMalformed()) return;
  std::unique_ptr<RPC> rpc(record->create<RPC>());
  if (!rpc) {
    packet.markMalformed();
    return;
  }
  // A client's call may name an object the server deleted after the client sent it. The
  // arguments still read in their fixed order, so that call alone is skipped and the client's
  // later commands of the tick still run.
  packet.bSkipMissingObjects = bServer;
  packet.missingObjects = 0;
  rpc->serialize(packet);
  packet.bSkipMissingObjects = false;
  // A malformed packet takes precedence over missing objects. With objects missing alone, the
  // arguments were read to their end, so returning without a mark lets processPacket go on with
  // the next command.
  if (!packet.isMalformed() && packet.missingObjects > 0) {
    staleRPCs += 1;
    return;
  }
  if (packet.isMalformed() || !rpc->isWellFormed()) {
    packet.markMalformed();
    return;
  }
  if (bServer) {
    // Only client-callable server RPCs come from clients; the RPC itself decides whether this
    // client may make the call on this target.
    if (!rpc->bClientCallable || !rpc->bExecuteOnServer || !packet.node || !rpc->isCallableBy(*Node::from(packet))) {
      // Only counted, not marked malformed, since the call was read in full and the commands after
      // it can still be decoded. A packet without a node, such as one from a recording, is refused
      // on a server too, there being no client to judge.
      refusedRPCs += 1;
      return;
    }
  }
  rpc->executeLocally();
}

// ---- the world ----

void NetRole::registerObject(XafBase* o, std::int32_t uid) {
  // An object may be registered once only; unregisterObject resets its UID and so allows it again.
  XAF_ASSERT(!o->isValidUID());
  if (uid > 0) {
    o->objectUID = uid;
  } else {
    // A counter set from a peer may have been passed by UIDs the peer named itself.
    while (objectMap.contains(nextObjectUID)) nextObjectUID += 1;
    XAF_ASSERT(nextObjectUID < MAX_OBJECT_UID);
    o->objectUID = nextObjectUID;
    nextObjectUID += 1;
  }
  objectMap[o->objectUID] = o;
  // While bExecutesOnClient is set, the clients run the same body and register their own copy, so
  // a spawn command would give them a second one.
  if (bServer && !bExecutesOnClient) writeSpawn(o);
  // UID 1 belongs to the root. The constructor starts the counter no lower than 2, so 1 comes from
  // a caller that names it.
  if (uid == 1) {
    XAF_ASSERT(root == NULL);
    root = o;
    // Stays null when the object is of another class, although root is set.
    rootObject = dynamic_cast<RootObject*>(o);
    addChild(o);
  }
}

void NetRole::unregisterObject(XafBase* o) {
  if (!o) return;
  XAF_ASSERT(o->isValidUID());
  objectMap.erase(o->objectUID);
  if (o == root) root = rootObject = nullptr;
  o->objectUID = -1;
}

XafBase* NetRole::findObject(std::int32_t uid) {
  XafBase* object = findObjectOrNull(uid);
  if (!object) XAF_FATAL(formatString(u"Could not find object ID %d", uid));
  return object;
}

XafBase* NetRole::findObjectOrNull(std::int32_t uid) {
  auto found = objectMap.find(uid);
  return found == objectMap.end() ? nullptr : found->second;
}

void NetRole::deleteEverywhere(XafBase* object) {
  // Without a root, the object serves as the target of its own deletion call.
  DestroyObjectRpc rpc(root ? root : object, object);
  rpc.send();
}

// Turns a plain call record into the matching remote call and sends it. There is no default case,
// so a kind that is not listed sends nothing.
void NetRole::sendObjectCall(const ObjectCall& call) {
  switch (call.kind) {
    case ObjectCall::DELETE_CHILDREN:
      DeleteChildrenRpc(call.target).send();
      break;
    case ObjectCall::ADD_CHILD:
      AddChildRpc(call.target, call.child).send();
      break;
    case ObjectCall::REMOVE_CHILD:
      RemoveChildRpc(call.target, call.child).send();
      break;
    case ObjectCall::POST_REPLICATE:
      PostReplicateRpc(call.target).send();
      break;
    case ObjectCall::POST_CONSTRUCT:
      PostConstructRpc(call.target).send();
      break;
    case ObjectCall::SYNC_STATE:
      SyncStateRpc(call.target, call.state).send();
      break;
    case ObjectCall::SET_STATE:
      SetStateRpc(call.target, call.state, call.delay).send();
      break;
  }
}

void NetRole::postConstructAll() {
  for (std::int32_t uid : sortedUIDs(objectMap)) {
    // Looked up afresh, because netPostConstruct of an earlier object may have removed this one
    // from the map.
    if (XafBase* object = findObjectOrNull(uid)) object->netPostConstruct();
  }
}

// ---- sending ----

void NetRole::countCommand(NetCommand command) {
  // A role without a connection, such as a playback, keeps no command counts.
  if (connection) connection->getCurrentStats().commandCounts[static_cast<int>(command)] += 1;
}

void NetRole::flushOutgoing() {
  sendToAllNodes(outgoingPacket);
  // Without this the next network tick would send the same commands a second time.
  outgoingPacket.clear();
}

void NetRole::queueRPC(RPC& rpc) {
  const RuntimeClass* record = rpc.getClass();
  // Command, class, arguments: executeReceivedRPC depends on exactly this order.
  writeCommand(outgoingPacket, NetCommand::RPC);
  outgoingPacket.doClassID(record);
  rpc.serialize(outgoingPacket);
  countCommand(NetCommand::RPC);
  // The class index selects the slot, and the range check keeps a class without a valid index from
  // writing outside the array.
  if (record->index >= 0 && record->index < RPCCOUNT) rpcCountsThisTick[record->index] += 1;
}

void NetRole::writeSpawn(XafBase* o) {
  const RuntimeClass* record = o->getClass();
  // The command carries the class alone, neither UID nor fields; the receiver numbers the object
  // from its own counter.
  writeCommand(outgoingPacket, NetCommand::SPAWNOBJ);
  outgoingPacket.doClassID(record);
  countCommand(NetCommand::SPAWNOBJ);
}

void NetRole::writeCopy(Packet& packet, XafBase* o) {
  CurrentScope scope(this);
  std::int32_t uid = o->objectUID;
  writeCommand(packet, NetCommand::COPYOBJ);
  packet.doUInt(uid);
  // The same serializeFields reads the copy in processCommand, so both directions share one field
  // order.
  o->serializeFields(packet);
  countCommand(NetCommand::COPYOBJ);
}

void NetRole::writeFullState(Packet* packet) {
  CurrentScope scope(this);
  // Null stands for the role's own outgoing packet.
  Packet& out = packet ? *packet : outgoingPacket;
  const std::vector<std::int32_t> uids = sortedUIDs(objectMap);
  for (std::int32_t uid : uids) {
    const RuntimeClass* record = objectMap[uid]->getClass();
    std::int32_t written = uid;
    writeCommand(out, NetCommand::SPAWNNAMED);
    out.doClassID(record);
    out.doUInt(written);
    countCommand(NetCommand::SPAWNNAMED);
  }
  // Copies follow only when all spawns are written, so a field may refer to any object whatever
  // its number: the copy of UID 5 can name UID 9, which the receiver has already created.
  for (std::int32_t uid : uids) writeCopy(out, objectMap[uid]);
}

// ---- recordings ----

void NetRole::startPlayback(const UString& path) {
  XAF_ASSERT(netPlayback == NULL);
  netPlayback = std::make_unique<NetPlayback>(path, getNetwork());
  // If the header is refused, the fields keep their values and bFinished stays true, so the next
  // network tick sets QUIT_PLAYBACK_FINISHED. Otherwise the recorded interval drives
  // advanceNetTick from here on.
  netPlayback->playbackHeader(hostUID, netTickInterval, netRandom);
}

void NetRole::startRecording(const UString& path) {
  netRecorder = std::make_unique<NetRecorder>(path);
  // The generator is saved as it stands now, so a recording has to start before the first packet
  // that should be replayed.
  netRecorder->writeHeader(hostUID, netTickInterval, netRandom);
}

UString NetRole::getQuitReasonText() const {
  switch (quitReason) {
    case QUIT_USER:
      return getNetwork().getText(QUITUSERQUIT);
    case QUIT_DISCONNECTED:
      return getNetwork().getText(QUITDISCONNECTED);
    case QUIT_GAME_OVER:
      return getNetwork().getText(QUITGAMEOVER);
    case QUIT_PLAYBACK_FINISHED:
      return getNetwork().getText(QUITPLAYBACKFINISHED);
    case QUIT_EMERGENCY:
      return getNetwork().getText(QUITEMERGENCY);
    default:
      return getNetwork().getText(QUITUNKNOWN);
  }
}

// ---- the statistics overlay ----

namespace {

// The overlay's text lines, from the header down.
class StatisticsLines {
 public:
  StatisticsLines(StatisticsCanvas& canvas, float left, float top, float z)
      : canvas(canvas), left(left), y(top), z(z) {}
  void write(const UString& text) {
    canvas.drawText(left, y, z, UColor(0xffffffffu), 0, text);
    // Smaller y is further down, so each line subtracts from it.
    y -= LINE_SPACING;
  }
  // Where the next line would go.
  float nextY() const { return y; }

  static constexpr float LINE_SPACING = 10.0f;

 private:
  StatisticsCanvas& canvas;
  float left;
  float y;
  float z;
};

}  // namespace

void NetRole::dumpStatistics(float x, float y, float z, StatisticsCanvas& canvas) {
  if ((getNetwork().getDebugLevel() & 0x200) == 0) return;
  constexpr float INDENT = 150.0f;
  constexpr float HEADER_DROP = 20.0f;
  constexpr float GRAPH_SPACING = 100.0f;
  constexpr float GRAPH_WIDTH = 90.0f;
  constexpr float GRAPH_HEIGHT = 60.0f;
  StatisticsLines lines(canvas, x + INDENT, y - HEADER_DROP, z);

  lines.write(u"XAF (tick/render)");
  static constexpr const char16_t* COUNTER_LINES[7] = {u"renderablesVisible: %4d %4d", u"renderablesTotal: %4d %4d",
                                                       u"verticesTotal: %4d %4d",      u"vbufferWrites: %4d %4d",
                                                       u"updateVisuals: %4d %4d",      u"matrixInversions: %4d %4d",
                                                       u"collisionChecks: %4d %4d"};
  // The loop runs over tickCounters, so COUNTER_LINES needs one text per counter, in the counters'
  // order.
  for (std::size_t i = 0; i < tickCounters.size(); ++i)
    lines.write(formatString(COUNTER_LINES[i], tickCounters[i], renderCounters[i]));
  lines.write(formatString(u"hostUID: %08x", hostUID));

  // A role without a connection (a playback) shows empty traffic.
  const TrafficStats noTraffic;
  const TrafficStats& totals = connection ? connection->totals : noTraffic;
  lines.write(u"STATS (in/out)");
  lines.write(formatString(u"packets: %8d %8d", totals.packetsIn, totals.packetsOut));
  lines.write(formatString(u"bytes:   %8d %8d", totals.bytesIn, totals.bytesOut));
  lines.write(formatString(u"packetsLost: %d", totals.packetsLost));
  lines.write(formatString(u"resendRequests: %d", totals.resendRequests));
  lines.write(formatString(u"resends: %d", totals.resends));
  lines.write(formatString(u"outOfOrder: %d", totals.outOfOrder));
  lines.write(formatString(u"STATE: %d", state));
  lines.write(
      formatString(bServer ? u"--- SERVER objectMap (%d) ---" : u"--- CLIENT objectMap (%d) ---", countObjects()));

  const TrafficStats& current = connection ? connection->getCurrentStats() : noTraffic;
  lines.write(u"--- PACKET CONTENTS ---");
  lines.write(formatString(u"SPAWNOBJ: %d ", current.commandCounts[static_cast<int>(NetCommand::SPAWNOBJ)]));
  lines.write(formatString(u"SPAWNNAMED: %d ", current.commandCounts[static_cast<int>(NetCommand::SPAWNNAMED)]));
  lines.write(formatString(u"COPYOBJ: %d ", current.commandCounts[static_cast<int>(NetCommand::COPYOBJ)]));
  lines.write(formatString(u"RPC: %d ", current.commandCounts[static_cast<int>(NetCommand::RPC)]));
  lines.write(
      formatString(u"  -- inQsimulated %d", connection ? static_cast<int>(connection->inQsimulated.size()) : 0));

  lines.write(formatString(u"--- %d NODES ---", static_cast<int>(nodes.size())));
  for (const std::unique_ptr<Node>& node : nodes) {
    lines.write(formatString(u"nodeUID: %08x (%s) ping: %.3lf", node->nodeUID, node->playerName, node->ping));
    lines.write(formatString(u"  -- sequenceIn %d", node->sequenceIn));
    lines.write(formatString(u"  -- outQunacked %d", static_cast<int>(node->outQunacked.size())));
    lines.write(formatString(u"  -- inQarrived %d", static_cast<int>(node->inQarrived.size())));
    lines.write(formatString(u"  -- inQcontiguous %d", static_cast<int>(node->inQcontiguous.size())));
  }
  lines.write(formatString(u"  -- inQready %d", static_cast<int>(inQready.size())));

  lines.write(u"OUTGOING RPCs");
  RuntimeClassManager* classes = RuntimeClassManager::getInstance();
  for (std::size_t index = 0; index < rpcCountsLastTick.size(); ++index) {
    // These are the counts of the last finished network tick; rpcCountsThisTick is still filling
    // up.
    if (rpcCountsLastTick[index] <= 0) continue;
    const RuntimeClass* record = classes->findByIndex(static_cast<int>(index));
    lines.write(formatString(u"%d x %s", rpcCountsLastTick[index], record ? record->getName() : UString(u"?")));
  }

  if (!connection) return;
  struct GraphRow {
    TrafficCounter counter;
    const char16_t* label;
  };
  static constexpr GraphRow GRAPHS[3] = {{TrafficCounter::bytesIn, u"bytes in"},
                                         {TrafficCounter::bytesOut, u"bytes out"},
                                         {TrafficCounter::resends, u"resends"}};
  const float top = lines.nextY();
  for (int i = 0; i < 3; ++i) {
    // The graphs start at x + 150, x + 250 and x + 350; being 90 wide, they leave gaps of 10.
    const float left = x + INDENT + GRAPH_SPACING * static_cast<float>(i);
    connection->drawGraph(canvas, GRAPHS[i].counter, left, top, left + GRAPH_WIDTH, top - GRAPH_HEIGHT,
                          GRAPHS[i].label);
  }
}
