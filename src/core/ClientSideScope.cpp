/*
 * Notes the current role's bExecutesOnServer at entry, clears it unless the role is a server's,
 * and restores it at exit.
 */
#include "core/ClientSideScope.h"

#include "core/CoreServices.h"
#include "core/RoleInterface.h"

ClientSideScope::ClientSideScope() : role(coreServices().currentRole) {
  bSaved = role && role->bExecutesOnServer;
  bSkip = role && role->isServerRole();
  if (role && !bSkip) role->bExecutesOnServer = false;
}

ClientSideScope::~ClientSideScope() {
  if (role) role->bExecutesOnServer = bSaved;
}
