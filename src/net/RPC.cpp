/*
 * Decides on which machines a call's body runs, and runs it here when this side is flagged. The
 * decision to queue reads the current role's side flags. Running a body replaces those flags with
 * the call's own, which is how a nested call learns what is already covered.
 */
#include "net/RPC.h"

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/TextFormat.h"
#include "core/XafBase.h"
#include "net/NetRole.h"

XAF_REGISTER_CLASS(RPC, RPC)

void RPC::serialize(Packet& packet) { packet.doPointer2(target); }

const RuntimeClass* RPC::getTargetClass() const { return &XafBase::staticClass(); }

// The null test must come first, since the class is read through the target.
bool RPC::isWellFormed() const { return target && target->getClass()->isKindOf(getTargetClass()); }

bool RPC::executeRemotely() const {
  NetRole* role = THEROLE;
  XAF_ASSERT(role != NULL);
  if (role->isClient()) {
    if (bExecuteOnServer && !bClientCallable && !role->bExecutesOnServer) {
      XAF_FATAL(formatString(u"Can't call '%s::%s' client-side.",
                             target ? target->getClass()->getName() : UString(u"NULL"), getClass()->getName()));
    }
    return bClientCallable && bExecuteOnServer && !role->bExecutesOnServer;
  }
  // On the server, an ON_SERVER_AND_CLIENTS call made inside an ON_SERVER body is queued, but
  // inside another ON_SERVER_AND_CLIENTS body it is not.
  return bExecuteOnClient && !role->bExecutesOnClient;
}

void RPC::executeLocally() {
  NetRole* role = THEROLE;
  XAF_ASSERT(role != NULL);
  if (!(role->isServerRole() ? bExecuteOnServer : bExecuteOnClient)) return;
  // The old flags are kept in this RPC, so its body must not run the same instance again.
  bSavedExecutesOnServer = role->bExecutesOnServer;
  bSavedExecutesOnClient = role->bExecutesOnClient;
  // Restores the flags however the body ends.
  struct Restore {
    RPC& rpc;
    NetRole& role;
    ~Restore() {
      role.bExecutesOnServer = rpc.bSavedExecutesOnServer;
      role.bExecutesOnClient = rpc.bSavedExecutesOnClient;
    }
  } restore{*this, *role};
  role->bExecutesOnServer = bExecuteOnServer;
  role->bExecutesOnClient = bExecuteOnClient;
  execute();
}

void RPC::send() {
  if (executeRemotely()) THEROLE->queueRPC(*this);
  executeLocally();
}
