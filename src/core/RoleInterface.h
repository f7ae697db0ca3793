#pragma once
// What the engine objects need of the network role that is current (the role being ticked or
// rendered). The network role implements it and keeps coreServices().currentRole pointing at the
// current role, null between role ticks.

#include <cstdint>

class XafBase;

// One of the engine's own remote calls on the object tree and the state machine, which XafBase
// sends through the current role (see XafBase's rpc... operations).
struct ObjectCall {
  enum Kind : std::int32_t {
    DELETE_CHILDREN,  // target's deleteChildren
    ADD_CHILD,        // target's addChild (child)
    REMOVE_CHILD,     // target's removeChild (child)
    POST_REPLICATE,   // target's netPostReplicate
    POST_CONSTRUCT,   // target's netPostConstruct
    SYNC_STATE,       // target's state becomes state, timeInState 0, without onStateChange
    SET_STATE,        // target's local_setState (state, delay)
  };
  Kind kind;
  XafBase* target;
  XafBase* child = nullptr;
  std::int32_t state = 0;
  double delay = 0.0;
};

class RoleInterface {
 public:
  virtual ~RoleInterface() = default;

  // Deletes a registered object on every machine; it is gone here when the call returns.
  virtual void deleteEverywhere(XafBase* object) = 0;
  // The object registered under this UID; ends the program with "Could not find object ID %d"
  // when there is none.
  virtual XafBase* findObject(std::int32_t objectUID) = 0;
  // The object registered under this UID, or null: packets from a peer that name an unknown
  // object are dropped, not fatal.
  virtual XafBase* findObjectOrNull(std::int32_t objectUID) = 0;
  // True for the server role, false for a client role.
  virtual bool isServerRole() const = 0;
  // Sends the call to the machines that run it and runs it here.
  virtual void sendObjectCall(const ObjectCall& call) = 0;

  // The side flags of the running code. Both are false outside remote-call bodies and side
  // sections; a body runs with the flags of its call, and ClientSideScope and ServerSideScope
  // clear one of them for their section.
  bool bExecutesOnServer = false;  // the running code plays the server part
  bool bExecutesOnClient = false;  // the running code plays the client part
};
