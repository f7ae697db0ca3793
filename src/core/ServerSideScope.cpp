/*
 * Clears the flag for a server section and, at the end, restores it on the role captured at entry.
 */
#include "core/ServerSideScope.h"

#include "core/CoreServices.h"
#include "core/RoleInterface.h"

ServerSideScope::ServerSideScope() : role(coreServices().currentRole) {
  bSaved = role && role->bExecutesOnClient;
  bSkip = role && !role->isServerRole();
  if (role && !bSkip) role->bExecutesOnClient = false;
}

ServerSideScope::~ServerSideScope() {
  if (role) role->bExecutesOnClient = bSaved;
}
