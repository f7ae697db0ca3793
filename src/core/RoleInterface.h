#pragma once
// What the engine objects need of the network role that is current (the role being ticked or
// rendered). The network role implements it and keeps coreServices().currentRole pointing at the
// current role, null between role ticks.

#include <cstdint>

class XafBase;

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
};
