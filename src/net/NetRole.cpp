#include "net/NetRole.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/RuntimeClass.h"
#include "core/TextFormat.h"
#include "net/AddChildRpc.h"
#include "net/DeleteChildrenRpc.h"
#include "net/DestroyObjectRpc.h"
#include "net/NetConnection.h"
#include "net/NetPlayback.h"
#include "net/NetRecorder.h"
#include "net/PostConstructRpc.h"
#include "net/PostReplicateRpc.h"
#include "net/RPC.h"
#include "net/RemoveChildRpc.h"
#include "net/SetStateRpc.h"
#include "net/SyncStateRpc.h"
#include "net/XafNetwork.h"

XAF_REGISTER_CLASS_NO_FACTORY(NetRole, XafBase)

namespace {

// Sorted UIDs of the map: the order of the full state and of postConstructAll.
std::vector<std::int32_t> sortedUIDs(const std::unordered_map<std::int32_t, XafBase*>& map) {
  std::vector<std::int32_t> uids;
  uids.reserve(map.size());
  for (const auto& entry : map) uids.push_back(entry.first);
  std::sort(uids.begin(), uids.end());
  return uids;
}

void writeCommand(Packet& packet, NetRole::NetCommand command) {
  std::uint8_t bits = static_cast<std::uint8_t>(command);
  packet.doBits(bits, 2);
}

}  // namespace

// ---- the current role ----

NetRole* NetRole::current() { return dynamic_cast<NetRole*>(coreServices().currentRole); }

void NetRole::setCurrent(NetRole* role) {
  if (NetRole* old = current()) old->getNetwork().THEROLE = nullptr;
  coreServices().currentRole = role;
  if (role) role->getNetwork().THEROLE = role;
}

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
  XAF_ASSERT(netTickInterval > 0.0);
  setCurrent(this);
}

NetRole::~NetRole() {
  netRecorder.reset();
  netPlayback.reset();
  // The world goes with the role. Its objects stop being registered first, so that destroying
  // them sends nothing; objects spawned but never attached to the tree go too.
  std::vector<XafBase*> detached;
  for (const auto& [uid, object] : objectMap) {
    if (!object->parent) detached.push_back(object);
  }
  for (const auto& [uid, object] : objectMap) object->objectUID = -1;
  objectMap.clear();
  root = nullptr;
  if (current() == this) setCurrent(nullptr);
  for (XafBase* object : detached) delete object;
  destroyChildren();
}

// ---- ticking ----

double NetRole::takeFrameStep() {
  const double clockTime = now();
  const double step = getNetwork().hasFrameStepSource() ? getNetwork().getFrameStep() : clockTime - lastClockTime;
  lastClockTime = clockTime;
  return std::isfinite(step) && step > 0.0 ? step : 0.0;
}

bool NetRole::advanceNetTick() {
  if (roleTime < nextNetTickTime) return false;
  if (roleTime > nextNetTickTime + 100.0 * netTickInterval) {
    // A long stall: start the schedule again from now rather than catch up.
    nextNetTickTime = roleTime + netTickInterval;
  } else {
    while (nextNetTickTime <= roleTime) nextNetTickTime += netTickInterval;
  }
  return true;
}

void NetRole::tick(double, double) {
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
      if (netPlayback->bFinished) quitReason = QUIT_PLAYBACK_FINISHED;
    } else {
      serviceIncoming();
    }
  }

  XafBase::tick(roleTime, roleDt);

  if (bNetTick) {
    sendToAllNodes(outgoingPacket);
    outgoingPacket.clear();
    rpcCountsLastTick = rpcCountsThisTick;
    rpcCountsThisTick.fill(0);
  }
  setCurrent(nullptr);
}

void NetRole::render() {
  setCurrent(this);
  XafBase::render();
  setCurrent(nullptr);
}

// ---- receiving ----

void NetRole::processPacket(Packet& packet) {
  CurrentScope scope(this);
  if (netRecorder) netRecorder->writePacket(packet);
  while (!packet.isAtEnd()) {
    std::uint8_t command = 0;
    packet.doBits(command, 2);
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
                         packet.node ? packet.node->address.toString() : UString(u"a recording"), packet.getLength()));
  }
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
      if (!packet.isMalformed() && !spawnFromPeer(record, 0)) packet.markMalformed();
      break;
    }
    case NetCommand::SPAWNNAMED: {
      const RuntimeClass* record = nullptr;
      std::int32_t uid = 0;
      packet.doClassID(record);
      packet.doUInt(uid);
      if (!packet.isMalformed() && (uid <= 0 || !spawnFromPeer(record, uid))) packet.markMalformed();
      break;
    }
    case NetCommand::COPYOBJ: {
      std::int32_t uid = 0;
      packet.doUInt(uid);
      XafBase* object = packet.isMalformed() ? nullptr : findObjectOrNull(uid);
      if (!object) {
        packet.markMalformed();
        break;
      }
      object->serializeFields(packet);
      if (!packet.isMalformed()) object->netPostReplicate();
      break;
    }
    case NetCommand::RPC: executeReceivedRPC(packet); break;
  }
}

bool NetRole::spawnFromPeer(const RuntimeClass* record, std::int32_t uid) {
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
    if (!rpc->bClientCallable || !rpc->bExecuteOnServer || !packet.node || !rpc->isCallableBy(*packet.node)) {
      refusedRPCs += 1;
      return;
    }
  }
  rpc->executeLocally();
}

// ---- the world ----

void NetRole::registerObject(XafBase* o, std::int32_t uid) {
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
  if (bServer && !bExecutesOnClient) writeSpawn(o);
  if (uid == 1) {
    XAF_ASSERT(root == NULL);
    root = o;
    addChild(o);
  }
}

void NetRole::unregisterObject(XafBase* o) {
  if (!o) return;
  XAF_ASSERT(o->isValidUID());
  objectMap.erase(o->objectUID);
  if (o == root) root = nullptr;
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
  DestroyObjectRpc rpc(root ? root : object, object);
  rpc.send();
}

void NetRole::sendObjectCall(const ObjectCall& call) {
  switch (call.kind) {
    case ObjectCall::DELETE_CHILDREN: DeleteChildrenRpc(call.target).send(); break;
    case ObjectCall::ADD_CHILD: AddChildRpc(call.target, call.child).send(); break;
    case ObjectCall::REMOVE_CHILD: RemoveChildRpc(call.target, call.child).send(); break;
    case ObjectCall::POST_REPLICATE: PostReplicateRpc(call.target).send(); break;
    case ObjectCall::POST_CONSTRUCT: PostConstructRpc(call.target).send(); break;
    case ObjectCall::SYNC_STATE: SyncStateRpc(call.target, call.state).send(); break;
    case ObjectCall::SET_STATE: SetStateRpc(call.target, call.state, call.delay).send(); break;
  }
}

void NetRole::postConstructAll() {
  for (std::int32_t uid : sortedUIDs(objectMap)) {
    if (XafBase* object = findObjectOrNull(uid)) object->netPostConstruct();
  }
}

// ---- sending ----

void NetRole::countCommand(NetCommand command) {
  if (connection) connection->getCurrentStats().commandCounts[static_cast<int>(command)] += 1;
}

void NetRole::flushOutgoing() {
  sendToAllNodes(outgoingPacket);
  outgoingPacket.clear();
}

void NetRole::queueRPC(RPC& rpc) {
  const RuntimeClass* record = rpc.getClass();
  writeCommand(outgoingPacket, NetCommand::RPC);
  outgoingPacket.doClassID(record);
  rpc.serialize(outgoingPacket);
  countCommand(NetCommand::RPC);
  if (record->index >= 0 && record->index < RPCCOUNT) rpcCountsThisTick[record->index] += 1;
}

void NetRole::writeSpawn(XafBase* o) {
  const RuntimeClass* record = o->getClass();
  writeCommand(outgoingPacket, NetCommand::SPAWNOBJ);
  outgoingPacket.doClassID(record);
  countCommand(NetCommand::SPAWNOBJ);
}

void NetRole::writeCopy(Packet& packet, XafBase* o) {
  CurrentScope scope(this);
  std::int32_t uid = o->objectUID;
  writeCommand(packet, NetCommand::COPYOBJ);
  packet.doUInt(uid);
  o->serializeFields(packet);
  countCommand(NetCommand::COPYOBJ);
}

void NetRole::writeFullState(Packet* packet) {
  CurrentScope scope(this);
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
  for (std::int32_t uid : uids) writeCopy(out, objectMap[uid]);
}

// ---- recordings ----

void NetRole::startPlayback(const UString& path) {
  XAF_ASSERT(netPlayback == NULL);
  netPlayback = std::make_unique<NetPlayback>(path, getNetwork());
  netPlayback->playbackHeader(hostUID, netTickInterval, netRandom);
}

void NetRole::startRecording(const UString& path) {
  netRecorder = std::make_unique<NetRecorder>(path);
  netRecorder->writeHeader(hostUID, netTickInterval, netRandom);
}

UString NetRole::getQuitReasonText() const {
  switch (quitReason) {
    case QUIT_USER: return getNetwork().getText(QUITUSERQUIT);
    case QUIT_DISCONNECTED: return getNetwork().getText(QUITDISCONNECTED);
    case QUIT_GAME_OVER: return getNetwork().getText(QUITGAMEOVER);
    case QUIT_PLAYBACK_FINISHED: return getNetwork().getText(QUITPLAYBACKFINISHED);
    case QUIT_EMERGENCY: return getNetwork().getText(QUITEMERGENCY);
    default: return getNetwork().getText(QUITUNKNOWN);
  }
}
