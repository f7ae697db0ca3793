/*
 * Builds a small replicated world and drives it through a server and clients that share one
 * network module and one manual clock. An RPC body runs with its role current and notes in bodies
 * on which side it ran, so a test can read afterwards where a call went. Session owns the roles
 * and moves them on frame by frame, and the helpers read a role's world or act inside it. Code
 * that touches a role from outside its tick goes through asRole first, because the bodies look up
 * THEROLE.
 */
#include "support/ReplicationWorld.h"

#include <algorithm>

#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/Node.h"

namespace reptest {

XAF_REGISTER_REPLICATED_GAME_CLASS(TestRoot, RootObject, 0x7e570001)
XAF_REGISTER_REPLICATED_GAME_CLASS(Thing, XafBase, 0x7e570002)
XAF_REGISTER_GAME_CLASS(SetValueRpc, RPC, 0x7e570003)
XAF_REGISTER_GAME_CLASS(ClientNoteRpc, RPC, 0x7e570004)
XAF_REGISTER_GAME_CLASS(RequestValueRpc, RPC, 0x7e570005)
XAF_REGISTER_GAME_CLASS(ServerOnlyRpc, RPC, 0x7e570006)
XAF_REGISTER_GAME_CLASS(SpawnChildRpc, RPC, 0x7e570007)

namespace {

const char* side() { return THEROLE->isServerRole() ? "S" : "C"; }

}  // namespace

// ---- TestRoot ----

void TestRoot::serializeFields(Packet& packet) {
  RootObject::serializeFields(packet);
  packet.doInt(score);
  serializeObjectCounter(packet);
}

void TestRoot::start() {
  auto* box = new Thing;
  box->name = u"container";
  THEROLE->registerObject(box, 0);
  rpcAddChild(box);
  box->rpcPostReplicate();
}

void TestRoot::server_playerConnected(Node& node) {
  joined.push_back(node.playerName);
  XafNetwork& network = THEROLE->getNetwork();
  const std::uint32_t low = network.drawLocalRandom();
  const std::uint32_t high = network.drawLocalRandom();
  // The second draw is shifted into the upper half and the first is combined in below it: 0x1234
  // and then 0x0005 give 0x00051234. Two separate statements fix which draw comes first; operands
  // of one expression would leave that open.
  rpcSeedRandom(high << 16 | low);
}

void TestRoot::server_playerDisconnected(Node& node) { left.push_back(node.playerName); }

// ---- Thing ----

void Thing::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doInt(value);
  packet.doVector3(position);
  packet.doUString(name, 32);
  packet.doPointer2(partner);
}

void Thing::local_setValue(std::int32_t newValue) {
  value = newValue;
  bodies.push_back(std::string("set:") + side());
}

void Thing::local_clientNote(std::int32_t note) {
  lastNote = note;
  bodies.push_back(std::string("note:") + side());
}

Thing* Thing::local_spawnChild() {
  auto* child = new Thing;
  // The numbers are drawn on each machine and not sent, so the children agree only while the
  // netRandom of every machine is in the same state when the call runs.
  child->value = static_cast<std::int32_t>(THEROLE->netRandom.getI(1000));
  child->position = Vector3f(THEROLE->netRandom.getF(800.0f), THEROLE->netRandom.getF(480.0f), 0.0f);
  child->name = u"spawned";
  child->partner = this;
  THEROLE->registerObject(child, 0);
  rpcAddChild(child);
  child->rpcPostReplicate();
  child->rpcPostConstruct();
  bodies.push_back(std::string("spawn:") + side());
  return child;
}

// ---- RPCs ----

void SetValueRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(value);
}

void ClientNoteRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(note);
}

void RequestValueRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(value);
}

bool RequestValueRpc::isCallableBy(const Node& caller) const { return caller.playerName != u"Intruder"; }

void RequestValueRpc::execute() {
  auto* thing = static_cast<Thing*>(target);
  thing->bodies.push_back(std::string("request:") + side());
  // Inside a server-only body: the value goes to the clients.
  SetValueRpc(thing, value).send();
}

void ServerOnlyRpc::execute() { static_cast<Thing*>(target)->bodies.push_back(std::string("server:") + side()); }

// ---- helpers ----

void asRole(NetRole& role, const std::function<void()>& body) {
  NetRole::CurrentScope scope(&role);
  body();
}

Bytes worldBytes(NetRole& role) {
  Packet packet(PACKET_FILTER_1);
  role.writeFullState(&packet);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

Thing* container(NetRole& role) {
  if (!role.root || !role.root->firstChild) return nullptr;
  return dynamic_cast<Thing*>(static_cast<XafBase*>(role.root->firstChild));
}

// An unknown UID and an object of another class both give null, since a dynamic_cast of null is
// null.
Thing* thing(NetRole& role, std::int32_t uid) { return dynamic_cast<Thing*>(role.findObjectOrNull(uid)); }

std::unique_ptr<Packet> receivedCall(RPC& call) {
  Packet written(PACKET_FILTER_1);
  auto command = static_cast<std::uint8_t>(NetRole::NetCommand::RPC);
  written.doBits(command, 2);
  const RuntimeClass* record = call.getClass();
  written.doClassID(record);
  call.serialize(written);
  // The call is written first to learn its length, then appended to a packet of that size and
  // rewound, so that the caller reads from the command bits on. Null means that the append failed.
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
  if (!written.appendTo(*packet)) return nullptr;
  packet->rewindToRead();
  return packet;
}

Thing* spawnOnServer(Server& server, Thing* parent, std::int32_t value) {
  Thing* result = nullptr;
  asRole(server, [&] {
    // Where the scope does not let server code run, nothing is created and the caller gets null.
    if (ServerSideScope side; side.runs()) {
      result = new Thing;
      server.registerObject(result, 0);
      parent->rpcAddChild(result);
      // Fields set after the spawn reach the clients by RPC.
      SetValueRpc(result, value).send();
    }
  });
  return result;
}

// ---- Session ----

Session::Session(bool bEmulateLocalhost, std::int32_t maxNodes)
    : Session(SessionOptions{bEmulateLocalhost, maxNodes, NetRole::GAME_LAN, {}, {}}) {}

Session::Session(const SessionOptions& options)
    : options(options), network(clock, XafNetworkSettings{options.bEmulateLocalhost}) {
  network.setConsoleSink(options.consoleSink ? options.consoleSink : XafNetwork::ConsoleSink([](const UString&) {}));
  server = std::make_unique<TestServer>(network, options.maxNodes, options.gameType, options.createRoot);
  server->connection = newConnection();
  // newConnection hands out a raw pointer; this flag gives the connection to the role, which
  // addClient repeats for its clients.
  server->bOwnsConnection = true;
  server->start();
}

Session::~Session() {
  clients.clear();
  server.reset();
}

NetConnection* Session::newConnection() { return new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0)); }

Client& Session::addClient(const UString& playerName) {
  // The vector holds pointers, so the reference returned here stays good when later clients make
  // the vector grow. It ends with removeClient.
  clients.push_back(std::make_unique<Client>(network, options.gameType, BUILD, VERSION, playerName, NET_TICK));
  Client& client = *clients.back();
  client.connection = newConnection();
  client.bOwnsConnection = true;
  client.start(server->connection->address);
  return client;
}

void Session::removeClient(Client& client) {
  std::erase_if(clients, [&](const std::unique_ptr<Client>& entry) { return entry.get() == &client; });
}

void Session::frame() {
  clock.advance(FRAME);
  const double time = clock.getTime();
  // The server goes first, so what it sends in this frame can already be there when the clients
  // tick.
  server->tick(time, FRAME);
  for (const std::unique_ptr<Client>& client : clients) client->tick(time, FRAME);
}

bool Session::runUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is asked before each frame and once after the last: a limit of 0 runs no frame
  // and still gives an answer.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

bool Session::connectAll(int maxFrames) {
  const bool connected = runUntil(
      [&] {
        if (server->nodes.size() != clients.size()) return false;
        return std::all_of(clients.begin(), clients.end(),
                           [](const std::unique_ptr<Client>& c) { return !c->nodes.empty() && !c->bFirstPacket; });
      },
      maxFrames);
  // Runs after a failed wait too; the result was taken before it.
  settle();
  return connected;
}

}  // namespace reptest
