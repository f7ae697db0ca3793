#pragma once
// One side of a game session, the server role or a client role. A role owns the replicated world
// (its child, the root object with UID 1, and everything below it), hands out object UIDs in
// creation order, holds the shared random generator, collects replication commands in one
// outgoing packet that it sends on a fixed network tick, and executes the commands it receives.
// The datagram transport, the nodes and the handshake are its NetHost part.
//
// Commands, each after two command bits:
//   SPAWNOBJ   class                    an object registered in server-only code; the receiver
//                                       creates it under its own next UID, which is the same
//   SPAWNNAMED class, UID               an object of the full state, created under its UID
//   COPYOBJ    UID, serializeFields     an object's fields (full state only)
//   RPC        class, RPC::serialize    a remote call
//
// Peer data is never fatal: a command naming an unknown UID, class or resource, a class of the
// wrong kind, a class that is not replicated (registered without the replicated flag) for a new
// object, a UID already in use, or anything a server must not take from a client (every command
// but a client-callable server RPC) ends the packet there. The one exception: a client's RPC that
// names an object the server no longer has (deleted while the call was on its way) is skipped
// alone and counted in `staleRPCs`. The packet is dropped, counted
// in the connection's `malformed` counter and in `malformedPackets`, and the first one is logged.
// Commands before the bad one have run; a COPYOBJ that goes wrong midway leaves the object's
// later fields at what the packet yields once malformed (zeros and nulls, as in a new object).

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/CoreServices.h"
#include "core/Packet.h"
#include "core/RoleInterface.h"
#include "core/UString.h"
#include "core/XafBase.h"
#include "net/NetHost.h"
#include "net/NetRandom.h"
#include "net/XafNetwork.h"

class NetPlayback;
class NetRecorder;
class RPC;
class RootObject;
class StatisticsCanvas;

class NetRole : public XafBase, public NetHost, public RoleInterface {
 public:
  // gameType values.
  static constexpr std::int32_t GAME_LOCAL = 0;   // solo game on this computer
  static constexpr std::int32_t GAME_DOUBLE = 1;  // two players on one computer
  static constexpr std::int32_t GAME_LAN = 2;
  static constexpr std::int32_t GAME_INTERNET = 3;
  static constexpr std::int32_t GAME_PLAYBACK = 4;  // playback of a recording

  // quitReason values; the session code sets the ones the roles do not.
  enum QuitReason : std::int32_t {
    QUIT_NONE = 0,
    QUIT_USER = 1,
    QUIT_DISCONNECTED = 2,
    QUIT_GAME_OVER = 3,
    QUIT_PLAYBACK_FINISHED = 4,
    QUIT_EMERGENCY = 7,
  };
  // Text keys of the quit reasons.
  static constexpr int QUITDISCONNECTED = 644;
  static constexpr int QUITUSERQUIT = 645;
  static constexpr int QUITGAMEOVER = 646;
  static constexpr int QUITPLAYBACKFINISHED = 647;
  static constexpr int QUITEMERGENCY = 648;
  static constexpr int QUITUNKNOWN = 649;

  // The command codes, two bits each.
  enum class NetCommand : std::uint8_t { SPAWNOBJ = 0, SPAWNNAMED = 1, COPYOBJ = 2, RPC = 3 };

  static constexpr std::int32_t OUTGOING_CAPACITY = 262144;
  // A UID counter read from a peer must lie in [2, MAX_OBJECT_UID].
  static constexpr std::int32_t MAX_OBJECT_UID = 1 << 30;

  // Builds the NetHost part from the first five arguments; nextObjectUID starts at 2 plus a draw
  // of the engine's unsynchronised generator modulo 256. The new role becomes THEROLE.
  NetRole(XafNetwork& network, std::int32_t gameType, bool bServer, const UString& buildName, double version,
          const UString& playerName, double netTickInterval);
  // Deletes the recorder, the playback and the world (no longer registered), then the NetHost part.
  ~NetRole() override;

  // The role being ticked or rendered (also from its construction until its first tick or render
  // ends); null between role ticks. THEROLE reads it. The role is kept typed beside the service
  // table's entry: whoever sets the entry to something else (the focus events clear it, tests put
  // their own tables there) makes this null.
  static NetRole* current() {
    NetRole* role = typedCurrent;
    return role && coreServices().currentRole == role ? role : nullptr;
  }

  // --- XafBase operations ---
  // One frame: on a network tick receive and execute (or take the recording's next packet), tick
  // the world, then on a network tick send the outgoing packet. The arguments are not used: the
  // role keeps its own clock.
  void tick(double time, double dt) override;
  void render() override;

  // --- NetHost hooks ---
  // Appends the packet to the recording when one is made, then executes its commands.
  void processPacket(Packet& packet) override;
  // Sends the outgoing packet to every node now and clears it.
  void flushOutgoing() override;

  // --- own operations ---
  // The network statistics overlay, drawn only while the engine's debug level has bit 0x200: text
  // lines from 150 units right of (x, y), the header 20 units below y and each further line 10
  // below the one before, then the connection's bytes-in, bytes-out and resends graphs side by side.
  virtual void dumpStatistics(float x, float y, float z, StatisticsCanvas& canvas);
  // Executes one command read from the packet; marks the packet malformed when it cannot.
  virtual void processCommand(Packet& packet, NetCommand command);
  // State that a peer's commands left and that cannot be used when it comes to run (a movement
  // path without points): counted like a dropped malformed packet, and logged when it is the first.
  void countMalformedState(const UString& what);

  // --- the world ---
  // Gives the object its UID (uid above 0, else the next one), enters it in the map, announces
  // it with SPAWNOBJ on the server outside client-part code, and makes UID 1 the root and child.
  void registerObject(XafBase* o, std::int32_t uid);
  // Takes the object's UID out of the map; null does nothing.
  void unregisterObject(XafBase* o);
  XafBase* findObject(std::int32_t uid) override;
  XafBase* findObjectOrNull(std::int32_t uid) override;
  // Deletes a registered object on every machine through the root's DestroyObjectRpc.
  void deleteEverywhere(XafBase* object) override;
  bool isServerRole() const override { return bServer; }
  bool isClient() const { return !bServer; }
  // Sends the engine RPC that carries the call.
  void sendObjectCall(const ObjectCall& call) override;
  // netPostConstruct of every registered object, in UID order.
  void postConstructAll();
  int countObjects() const { return static_cast<int>(objectMap.size()); }

  // --- commands ---
  // Writes RPC, the class and the RPC into the outgoing packet and counts it.
  void queueRPC(RPC& rpc);
  // Writes SPAWNOBJ and the object's class into the outgoing packet and counts it.
  void writeSpawn(XafBase* o);
  // Writes COPYOBJ, the object's UID and its fields.
  void writeCopy(Packet& packet, XafBase* o);
  // The whole world for a joining client: SPAWNNAMED for every UID in ascending order, then
  // COPYOBJ for each in the same order (into the outgoing packet when none is given).
  void writeFullState(Packet* packet = nullptr);

  // --- recordings ---
  // Plays the recording back: its header sets hostUID, the tick interval and the shared random
  // generator; then one recorded packet is processed per network tick as it falls due.
  void startPlayback(const UString& path);
  // Records every packet this role processes from now on, after a header with the role's hostUID,
  // tick interval and random state. The game itself never records; tests and tools do.
  void startRecording(const UString& path);

  // The text of quitReason in the current language.
  UString getQuitReasonText() const;

  // --- fields ---
  // The object registered with UID 1; null until then.
  XafBase* root = nullptr;
  // The same object typed, when it is a RootObject (the game's always is); null otherwise.
  RootObject* rootObject = nullptr;
  // The shared random generator; draws only inside bodies that run on both sides.
  NetRandom netRandom;
  std::int32_t nextObjectUID;
  // Set by the session code on the second client role of a two-player game on one computer.
  bool bSecondClient = false;
  std::int32_t quitReason = QUIT_NONE;
  // The game's replicated constructors assert it.
  bool bAllowNewObjectRegistations = true;
  std::unordered_map<std::int32_t, XafBase*> objectMap;
  std::unique_ptr<NetRecorder> netRecorder;
  std::unique_ptr<NetPlayback> netPlayback;
  // Commands collected until the next network tick.
  Packet outgoingPacket{PACKET_FILTER_1, OUTGOING_CAPACITY};
  // True during a role tick that is also a network tick.
  bool bNetTick = false;
  std::int32_t netTickCount = 0;
  // The role's own clock and the step of the current tick, in seconds.
  double roleTime = 0.0;
  double roleDt = 0.0;
  double nextNetTickTime = 0.0;
  double netTickInterval;
  // How much each of the engine's seven frame counters grew during the last role tick, and during
  // the last role render.
  XafNetwork::FrameCounters tickCounters{};
  XafNetwork::FrameCounters renderCounters{};
  // RPCs queued since the last network tick, and sent in the last one, by class index.
  std::array<std::int32_t, RPCCOUNT> rpcCountsThisTick{};
  std::array<std::int32_t, RPCCOUNT> rpcCountsLastTick{};
  // Packets dropped because their commands could not be executed.
  std::int32_t malformedPackets = 0;
  // Client RPCs the server read and left unexecuted (not client-callable, or refused by the RPC).
  std::int32_t refusedRPCs = 0;
  // Client RPCs the server skipped because they named an object it no longer has.
  std::int32_t staleRPCs = 0;

  // Makes a role current for a scope and restores the previous one: for code that acts on a role
  // outside its tick (session set-up, tools, tests).
  class CurrentScope {
   public:
    explicit CurrentScope(NetRole* role);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    NetRole* previous;
  };

 protected:
  static void setCurrent(NetRole* role);

 private:
  // The role that setCurrent made current last; reset when that role goes.
  static inline NetRole* typedCurrent = nullptr;

  // The duration of the last engine frame, or the network time since the previous tick.
  double takeFrameStep();
  // Advances the network tick schedule; true when this tick is a network tick.
  bool advanceNetTick();
  void dropMalformed(const Packet& packet);
  void countCommand(NetCommand command);
  // Creates an object of the class read from a peer under the UID; false when it cannot.
  bool spawnFromPeer(const RuntimeClass* record, std::int32_t uid);
  void executeReceivedRPC(Packet& packet);

  double lastClockTime;
};

// THEROLE: the current role, as the gameplay code reads it (THEROLE->netRandom, if (THEROLE) ...).
struct CurrentRoleAccess {
  NetRole* operator->() const { return NetRole::current(); }
  operator NetRole*() const { return NetRole::current(); }
};
inline constexpr CurrentRoleAccess THEROLE{};
