/*
 * Empties the target's child list on execution, and counts the call as malformed if that list
 * holds a pinned child.
 */
#include "net/DeleteChildrenRpc.h"

#include "core/XafBase.h"

XAF_REGISTER_GAME_CLASS(DeleteChildrenRpc, RPC, 0xae3f6255)

void DeleteChildrenRpc::execute() { target->deleteChildren(); }

bool DeleteChildrenRpc::isWellFormed() const {
  if (!RPC::isWellFormed()) return false;
  for (const BasicLink* child = target->firstChild; child; child = child->next)
    if (static_cast<const XafBase*>(child)->bPinned) return false;
  return true;
}
