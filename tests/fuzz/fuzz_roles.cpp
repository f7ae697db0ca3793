// Packets of replication commands from a peer, fed to a connected client role (as if from its
// server) and to the server role (as if from its client), never end the program, never read out of
// bounds, never leak, and never break the roles' object maps or the shape of their trees; the
// client's world is drawn at the end, as the program draws it every frame.
//
// The roles play the game's own session in the fuzz targets' session world (FuzzSessionWorld.h):
// the engine and its resources are made once per run, the application globals and the roles for
// each input.
//
// Before the input runs, the server starts the game's root (UID 1) with three plain children first
// (UIDs 43, 44 and 45: the engine's unsynchronised generator starts from the same seed in every
// run), then its player list and game controller; the new game's story is closed and the
// controller parked, as the session tests start, and a client role connects over the in-memory
// link and gets its player record and ship.
//
// Input: records of [control byte][length, 2 bytes little-endian][bytes]. Control bits:
//   bit 0  deliver to the client (else the server)
//   bit 1  tick both roles for a network tick afterwards
//   bit 2  the bytes are one command written by the harness: [class number][command code][rest],
//          where the class number picks a class from a fixed list of names (so seeds survive new
//          classes shifting the class indices); the rest is appended as raw bytes
//   bit 3  advance the clock by 0.3 s first

#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSessionWorld.h"
#include "core/NetAddress.h"
#include "core/Packet.h"
#include "core/RuntimeClass.h"
#include "core/ServerSideScope.h"
#include "net/Client.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/Server.h"
#include "net/XafNetwork.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The replicated object below the root.
class FuzzThing : public XafBase {
  XAF_DECLARE_CLASS(FuzzThing)
};
XAF_REGISTER_REPLICATED_GAME_CLASS(FuzzThing, XafBase, 0x7e57f001)

// The game's root, with three plain children made before its own.
class FuzzRoot : public MyRootObject {
  XAF_DECLARE_CLASS(FuzzRoot)

 public:
  void start() override {
    for (int i = 0; i < 3; ++i) {
      auto* child = new FuzzThing;
      THEROLE->registerObject(child, 0);
      rpcAddChild(child);
    }
    MyRootObject::start();
  }
};
XAF_REGISTER_REPLICATED_GAME_CLASS(FuzzRoot, MyRootObject, 0x7e57f000)

class FuzzServer : public Server {
 public:
  explicit FuzzServer(XafNetwork& network) : Server(network, GAME_LAN, 2, u"QX7 fuzz", 3.85, u"Host", 0.05) {}
  RootObject* createRootObject() override { return new FuzzRoot; }
};

const char16_t* const CLASS_NAMES[] = {
    u"XafBase",
    u"_7e57f000",
    u"_02468b57",
    u"_98af025c",
    u"_ae3f6255",
    u"_67719ab0",
    u"_9a4605a1",
    u"_21ae2a05",
    u"_7b13321b",
    u"_cfad751b",
    u"_4472ef3a",
    u"RPC",
    u"BasicLink",
    u"XafBasePointer",
    u"Property",
    u"_04790976",
    u"_7e57f001",
    u"Quad",
    u"VertexBuffer",
    u"Skin",
    // A navigator, a Bezier step and the step's addSegment call.
    u"_7aa0cb6b",
    u"_e47bb6ff",
    u"_bc4fe3d5",
    // A player record.
    u"_42d74159",
    // The root's open and close calls, the pause menu, a story stack and its type call.
    u"_c730e76f",
    u"_71539314",
    u"_058a88f5",
    u"_02613118",
    u"_e78c9a80",
    // A game controller.
    u"_ff6c9f1e",
    // The controller's state-change call.
    u"_de571ec5",
};

struct World {
  World() : network(clock) {
    globals = fuzzing::SessionWorld::get("fuzz_roles").makeGlobals();
    network.setConsoleSink([](const UString&) {});
    server = std::make_unique<FuzzServer>(network);
    server->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    server->bOwnsConnection = true;
    server->start();
    {
      NetRole::CurrentScope scope(server.get());
      if (ServerSideScope side; side.runs()) {
        auto* root = static_cast<MyRootObject*>(server->root);
        if (GameController* controller = root->gameController;
            controller && controller->state == GameController::STATE_NEW_GAME) {
          root->closeContextOverlay();
          controller->rpcSetState(0, 0.0);
        }
      }
    }
    client = std::make_unique<Client>(network, NetRole::GAME_LAN, u"QX7 fuzz", 3.85, u"Guest", 0.05);
    client->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    client->bOwnsConnection = true;
    client->start(server->connection->address);
    auto joined = [&] {
      const auto* own = dynamic_cast<const MyRootObject*>(client->root);
      return server->nodes.size() == 1 && own &&
             own->findPlayerInfoByHostID(static_cast<std::int32_t>(client->hostUID));
    };
    for (int i = 0; i < 60 && !joined(); ++i) tick();
    check(joined());
  }
  // The roles go before the globals their objects reach.
  ~World() {
    client.reset();
    server.reset();
    globals.reset();
  }
  void tick() {
    clock.advance(0.05);
    server->tick(clock.getTime(), 0.05);
    client->tick(clock.getTime(), 0.05);
  }
  // The client's world drawn, as the program draws it every frame.
  void render() { fuzzing::SessionWorld::get("fuzz_roles").render(*client); }

  std::unique_ptr<Global> globals;
  ManualNetClock clock{100.0};
  XafNetwork network;
  std::unique_ptr<FuzzServer> server;
  std::unique_ptr<Client> client;
};

// Every registered object is in the map under its own UID and of a replicated class, the root is
// UID 1, and every tree below the role or below a detached object is finite and within the peer
// depth limit.
void checkRole(NetRole& role) {
  for (const auto& [uid, object] : role.objectMap) {
    check(uid > 0 && object->objectUID == uid);
    // Nothing but replicated classes is ever built from a peer's commands.
    check(object->getClass()->bPeerCreatable);
    int depth = 0;
    for (const BasicLink* link = object; link; link = link->parent) check(++depth <= XafBase::MAX_PEER_TREE_DEPTH + 1);
  }
  check(role.root == role.findObjectOrNull(1));
  check(!role.root || role.root->parent == &role);
}

std::unique_ptr<Packet> commandPacket(const std::uint8_t* bytes, std::size_t length, bool bStructured) {
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(length) + 8);
  if (bStructured && length >= 2) {
    std::uint8_t code = bytes[1] & 3;
    packet->doBits(code, 2);
    if (code != 2) {  // every command but COPYOBJ names a class
      const RuntimeClass* record = RuntimeClassManager::getInstance()->findByName(
          CLASS_NAMES[bytes[0] % (sizeof CLASS_NAMES / sizeof CLASS_NAMES[0])]);
      if (record && record->index >= 0) packet->doClassID(record);
    }
    bytes += 2;
    length -= 2;
  }
  if (length > 0) {
    std::vector<std::uint8_t> rest(bytes, bytes + length);
    packet->doBytes(rest.data(), static_cast<std::int32_t>(length));
  }
  packet->rewindToRead();
  return packet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World world;
  std::size_t offset = 0;
  while (offset + 3 <= size) {
    const std::uint8_t control = data[offset];
    std::size_t length = data[offset + 1] | static_cast<std::size_t>(data[offset + 2]) << 8;
    offset += 3;
    if (length > size - offset) length = size - offset;
    if (control & 8) world.clock.advance(0.3);

    const bool toClient = control & 1;
    NetRole& role = toClient ? static_cast<NetRole&>(*world.client) : static_cast<NetRole&>(*world.server);
    auto packet = commandPacket(data + offset, length, control & 4);
    offset += length;
    if (!role.nodes.empty()) packet->node = role.nodes.front().get();
    role.processPacket(*packet);
    if (control & 2) world.tick();
    checkRole(*world.server);
    checkRole(*world.client);
  }
  world.tick();
  world.render();
  checkRole(*world.server);
  checkRole(*world.client);
  return 0;
}
