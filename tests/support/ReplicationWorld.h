#pragma once
// A small replicated world for the role tests: a root that carries the UID counter and reseeds
// every machine when a player joins, things with a few replicated fields, and RPCs of every kind
// of flags. A server role and client roles on one network module, joined over the in-memory link
// or over loopback UDP, driven frame by frame on a manual clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "core/Vector3f.h"
#include "net/Client.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/RPC.h"
#include "net/RootObject.h"
#include "net/Server.h"
#include "net/XafNetwork.h"

namespace reptest {

inline constexpr char16_t BUILD[] = u"QX7Pellavin test";
inline constexpr double VERSION = 3.85;
inline constexpr double FRAME = 1.0 / 60.0;
inline constexpr double NET_TICK = 0.05;

using Bytes = std::vector<std::uint8_t>;

// The session's root: its child list, a score, then the role's UID counter.
class TestRoot : public RootObject {
  XAF_DECLARE_CLASS(TestRoot)

 public:
  void serializeFields(Packet& packet) override;
  // Creates the container every thing of the tests hangs below.
  void start() override;
  // Reseeds every machine from two draws of the engine's unsynchronised generator.
  void server_playerConnected(Node& node) override;
  void server_playerDisconnected(Node& node) override;

  std::int32_t score = 0;
  std::vector<UString> joined;
  std::vector<UString> left;
};

// A replicated object with a few fields, and where its bodies ran ("S" server, "C" client).
class Thing : public XafBase {
  XAF_DECLARE_CLASS(Thing)

 public:
  void serializeFields(Packet& packet) override;
  void netPostReplicate() override { postReplicates += 1; }
  void netPostConstruct() override { postConstructs += 1; }

  // Bodies of the test RPCs.
  void local_setValue(std::int32_t newValue);
  void local_clientNote(std::int32_t note);
  // Creates a child thing on every machine, with a shared random value; returns it.
  Thing* local_spawnChild();

  std::int32_t value = 0;
  Vector3f position;
  UString name;
  XafBase* partner = nullptr;
  // Not replicated.
  std::vector<std::string> bodies;
  std::int32_t lastNote = 0;
  int postReplicates = 0;
  int postConstructs = 0;
};

// Server and clients; not client-callable.
class SetValueRpc : public RPC {
  XAF_DECLARE_CLASS(SetValueRpc)

 public:
  explicit SetValueRpc(Thing* target = nullptr, std::int32_t value = 0)
      : RPC(true, true, false, target), value(value) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override { return &Thing::staticClass(); }
  void execute() override { static_cast<Thing*>(target)->local_setValue(value); }
  std::int32_t value;
};

// Clients only.
class ClientNoteRpc : public RPC {
  XAF_DECLARE_CLASS(ClientNoteRpc)

 public:
  explicit ClientNoteRpc(Thing* target = nullptr, std::int32_t note = 0)
      : RPC(false, true, false, target), note(note) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override { return &Thing::staticClass(); }
  void execute() override { static_cast<Thing*>(target)->local_clientNote(note); }
  std::int32_t note;
};

// Server only, client-callable: a client asks the server to set a value everywhere. The server
// refuses callers whose player name is "Intruder" (the place where game RPCs check ownership).
class RequestValueRpc : public RPC {
  XAF_DECLARE_CLASS(RequestValueRpc)

 public:
  explicit RequestValueRpc(Thing* target = nullptr, std::int32_t value = 0)
      : RPC(true, false, true, target), value(value) {}
  void serialize(Packet& packet) override;
  const RuntimeClass* getTargetClass() const override { return &Thing::staticClass(); }
  bool isCallableBy(const Node& caller) const override;
  void execute() override;
  std::int32_t value;
};

// Server only, not client-callable.
class ServerOnlyRpc : public RPC {
  XAF_DECLARE_CLASS(ServerOnlyRpc)

 public:
  explicit ServerOnlyRpc(Thing* target = nullptr) : RPC(true, false, false, target) {}
  const RuntimeClass* getTargetClass() const override { return &Thing::staticClass(); }
  void execute() override;
};

// Server and clients: a shared body that creates a child thing everywhere.
class SpawnChildRpc : public RPC {
  XAF_DECLARE_CLASS(SpawnChildRpc)

 public:
  explicit SpawnChildRpc(Thing* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override { return &Thing::staticClass(); }
  void execute() override { static_cast<Thing*>(target)->local_spawnChild(); }
};

// How a Session is made: the link, the room for clients, the game type of every role and the
// server's root object (a TestRoot when none is given).
struct SessionOptions {
  bool bEmulateLocalhost = true;
  std::int32_t maxNodes = 4;
  std::int32_t gameType = NetRole::GAME_LAN;
  std::function<RootObject*()> createRoot;
  // Where the roles' console lines go; nowhere when empty.
  XafNetwork::ConsoleSink consoleSink;
};

class TestServer : public Server {
 public:
  TestServer(XafNetwork& network, std::int32_t maxNodes = 4, std::int32_t gameType = GAME_LAN,
             std::function<RootObject*()> createRoot = {})
      : Server(network, gameType, maxNodes, BUILD, VERSION, u"Host", NET_TICK), createRoot(std::move(createRoot)) {}
  RootObject* createRootObject() override { return createRoot ? createRoot() : new TestRoot; }
  // Runs around a joining client's connection (its full state and its player's arrival), so that a
  // test can send that client a world the server itself does not hold.
  void onConnect(Node& node) override {
    if (beforeConnect) beforeConnect();
    Server::onConnect(node);
    if (afterConnect) afterConnect();
  }

  std::function<void()> beforeConnect;
  std::function<void()> afterConnect;

 private:
  std::function<RootObject*()> createRoot;
};

// Runs the function with the role current, as code inside its tick would.
void asRole(NetRole& role, const std::function<void()>& body);

// The role's whole world as the full state writes it.
Bytes worldBytes(NetRole& role);

// The container below the root, and the registered thing with a UID.
Thing* container(NetRole& role);
Thing* thing(NetRole& role, std::int32_t uid);

// Server-only code: a new thing registered (announced with SPAWNOBJ) and attached to the parent.
Thing* spawnOnServer(Server& server, Thing* parent, std::int32_t value);

// A packet as a role receives it from a peer, ready to read: the one remote call, written as its
// sender writes it (whatever the call's own checks would say of it).
std::unique_ptr<Packet> receivedCall(RPC& call);

// A server and its clients on one network module and one manual clock.
class Session {
 public:
  explicit Session(bool bEmulateLocalhost = true, std::int32_t maxNodes = 4);
  explicit Session(const SessionOptions& options);
  ~Session();

  // A client role with its connection, started towards the server.
  Client& addClient(const UString& playerName);
  void removeClient(Client& client);
  // One frame: the clock moves on, then the server and every client tick.
  void frame();
  // Frames until the condition holds (true) or the limit is reached (false).
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600);
  // Frames until every client has its node and the server has one per client, then until every
  // queued command has arrived (a few network ticks).
  bool connectAll(int maxFrames = 600);
  void settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) frame();
  }
  NetConnection* newConnection();

  SessionOptions options;
  ManualNetClock clock{100.0};
  XafNetwork network;
  std::unique_ptr<TestServer> server;
  std::vector<std::unique_ptr<Client>> clients;
};

}  // namespace reptest
