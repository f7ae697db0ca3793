#pragma once
// The system call that deletes a replicated object on every machine, at the same point of the
// command stream: the current role unregisters the object, then it is deleted (its registered
// children go the same way from inside the body). The wire form is the target (the root object),
// then the object as an object pointer.

#include "net/RPC.h"

class DestroyObjectRpc : public RPC {
  XAF_DECLARE_CLASS(DestroyObjectRpc)

 public:
  explicit DestroyObjectRpc(XafBase* target = nullptr, XafBase* object = nullptr)
      : RPC(true, true, false, target), object(object) {}
  void serialize(Packet& packet) override;
  // The object as an unnamed pointer property typed XafBase.
  void addPropertiesTo(PropertyContainer* container) override;
  void execute() override;
  // Besides the target: a registered object that is not pinned.
  bool isWellFormed() const override;

  XafBase* object;
};
