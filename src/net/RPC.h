#pragma once
// A remote procedure call: a small record naming a target object and carrying arguments, whose
// body runs on the machines its flags select. Gameplay is written once for both sides; an action
// that must happen on several machines is sent as an RPC. A game's call is one declaration in its
// target class's ...Calls.h (RemoteCall, net/RemoteCall.h), and nothing in a .cpp:
//
//   // skin. A peer's skin outside the table is malformed.
//   using ChickenSetSkinRpc = RemoteCall<0xd65c7aae, ON_SERVER_AND_CLIENTS, Chicken, &Chicken::local_setSkin,
//                                        wire::IntWhere<Chicken::isValidSkin>>;
//
//   ChickenSetSkinRpc(this, skin).send();   // queued with THEROLE when it must travel, then run here
//
// To add a call, declare it so, in this order:
//   - its class ID (the class is registered as "_" and the ID's eight hexadecimal digits);
//   - its flags: ON_SERVER_AND_CLIENTS, ON_CLIENTS, ON_SERVER or ON_SERVER_FROM_CLIENT;
//   - the class its target must be, or TargetWhere<Class, check> when a peer may name the target
//     only while the check holds (UnconstructedEnemy<Chicken> for a construct call);
//   - the body: the target's local_... method, a data member the one argument is stored in, or a
//     function that takes the target first;
//   - the arguments in wire order, each as its wire form: wire::Int, wire::IntWhere<check>,
//     wire::Word32, wire::Bool, wire::Float16, wire::Float16Kept, wire::Float16OfDouble,
//     wire::Float16OfDoubleRounded, wire::Float32, wire::Planar, wire::PlanarKept, wire::Text<max>,
//     wire::Object<T>, wire::ObjectNotNull<T> or wire::AnyObjectThatIs<T>. A form with a check, a
//     length or a class says what a peer's value must be; any other value drops the packet as
//     malformed.
// Calls of one shape share an alias template (an enemy class's construct, hit, death and attack:
// EnemyConstructCall<ID, Chicken>, EnemyOnHitCall<ID, Chicken>, ...). A check over several
// arguments, or a caller check, makes the call a class derived from RemoteCallClass that overrides
// isWellFormed (asking its base first) or isCallableBy. Each new call gets a row in the wire table,
// tests/session/CallWireTableTest.cpp.
//
// While a body runs, the role's side flags are those of its RPC, so a call made inside a body that
// already runs on every machine is not sent again: each machine makes it itself.
//
// The engine's own calls (the child-list and state changes of XafBase, the root's reseed and
// delete) are declared the same way in net/EngineCalls.h.
//
// Every RPC class is registered with RPC as its parent (the game's and the engine's own under "_"
// and the eight hexadecimal digits of their class ID) and has a default constructor that sets its
// flags, so a receiving role can create it from its class index.

#include <cstdint>

#include "core/RuntimeClass.h"

class Node;
class Packet;
class PropertyContainer;
class XafBase;

class RPC {
  XAF_DECLARE_ROOT_CLASS(RPC)

 public:
  // RPCs are created by class as RPCs.
  using RegistryRoot = RPC;

  // All three flags false.
  RPC() = default;
  RPC(bool bExecuteOnServer, bool bExecuteOnClient, bool bClientCallable, XafBase* target = nullptr)
      : bExecuteOnServer(bExecuteOnServer),
        bExecuteOnClient(bExecuteOnClient),
        bClientCallable(bClientCallable),
        target(target) {}
  virtual ~RPC() = default;
  RPC(const RPC&) = delete;
  RPC& operator=(const RPC&) = delete;

  // --- virtual operations, in their documented order (after getClass) ---
  // Writes or reads the target, then a subclass's arguments in a fixed order.
  virtual void serialize(Packet& packet);
  // Lists the arguments as unnamed properties; the base lists nothing.
  virtual void addPropertiesTo(PropertyContainer* /*container*/) {}
  // The body; a game RPC calls the target's local_... method with its arguments.
  virtual void execute() {}

  // --- checks of a received RPC ---
  // The kind of object the target must be.
  virtual const RuntimeClass* getTargetClass() const;
  // Whether what serialize read from a peer can be executed: the base wants a target of the
  // target class; a subclass with object arguments checks them too. False drops the packet.
  virtual bool isWellFormed() const;
  // Whether the server runs this RPC when the given client sent it. The game's client-callable
  // RPCs check here that the caller may act on the target (for example, owns the ship).
  virtual bool isCallableBy(const Node& /*caller*/) const { return true; }

  // --- sending ---
  // True when the RPC must be queued with THEROLE: on the server when it runs on clients and the
  // running code does not already play the client part; on a client when it is a client-callable
  // server RPC and the running code does not already play the server part. On a client, calling
  // a server RPC that is not client-callable outside server-part code ends the program.
  bool executeRemotely() const;
  // Runs the body when this machine's side is flagged, with the role's side flags set to this
  // RPC's flags; restores them afterwards.
  void executeLocally();
  // executeRemotely, the role's queueRPC when it says so, then executeLocally.
  void send();

  // --- fields ---
  bool bExecuteOnServer = false;
  bool bExecuteOnClient = false;
  // A client may send this RPC to the server.
  bool bClientCallable = false;
  XafBase* target = nullptr;
  // The role's side flags from before the body ran.
  bool bSavedExecutesOnServer = false;
  bool bSavedExecutesOnClient = false;
};
