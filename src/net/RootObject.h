#pragma once
// The base of a role's root object (UID 1), from which the game derives its own. The server role
// reports starts, joins and departures through its hooks; it is the target of the two system calls
// that belong to no particular object (deleting a replicated object everywhere, reseeding the
// shared random generator everywhere); and the game's root carries the role's UID counter, so that
// a joining client hands out the same UIDs as the server.

#include <cstdint>

#include "core/XafBase.h"

class Node;
class Packet;

class RootObject : public XafBase {
  XAF_DECLARE_CLASS(RootObject)

 public:
  // --- virtual operations after XafBase's; empty here ---
  // Runs once on the server after the root has been registered.
  virtual void start() {}
  // Runs on the server when a client has been accepted and sent the full state.
  virtual void server_playerConnected(Node& /*node*/) {}
  // Runs on the server when a client is gone.
  virtual void server_playerDisconnected(Node& /*node*/) {}
  // Whether a peer's delete-children call may empty the target: any target here. The game's root
  // keeps the lists that its own server never empties whole.
  virtual bool mayPeerDeleteChildrenOf(const XafBase& /*target*/) const { return true; }

  // XafBase's properties, then "THEROLE->nextObjectUID" (unsigned) bound to the current role's
  // counter when a role is current.
  void addPropertiesTo(PropertyContainer* container) override;

  // Reseeds every machine's shared random generator (SeedRandomRpc).
  void rpcSeedRandom(std::uint32_t seed);
  // Deletes a registered object on every machine (DestroyObjectRpc).
  void rpcDestroyObject(XafBase* object);

  // The current role's nextObjectUID as an unsigned variable-length integer: the last item of a
  // game root's serializeFields. A counter read from a peer outside [2, NetRole::MAX_OBJECT_UID]
  // makes the packet malformed and leaves the counter as it was.
  static void serializeObjectCounter(Packet& packet);

  // Set by the class the game's own root derives from (the session's root), as it is made: the
  // game then reaches its root with a checked static_cast instead of a dynamic_cast every frame.
  bool bSessionRoot = false;
};
