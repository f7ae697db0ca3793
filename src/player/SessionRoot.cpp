/*
 * Gives game code static access to the session root, the profiles and the console line. The role
 * is looked up afresh on each call and may be missing, while missing application globals are
 * asserted against.
 */
#include "player/SessionRoot.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "render/Global.h"
#include "runtime/ProfileManager.h"

SessionRoot* SessionRoot::current() {
  NetRole* role = NetRole::current();
  RootObject* root = role ? role->rootObject : nullptr;
  // The flag set by SessionRoot's constructor vouches for the type, which is what allows the cast
  // without a dynamic check.
  return root && root->bSessionRoot ? knownCast<SessionRoot>(root) : nullptr;
}

void SessionRoot::printLine(const char16_t* function, const UString& message) {
  NetRole* role = THEROLE;
  const char16_t* tag = !role ? u"???    " : role->isServerRole() ? u"S      " : u"     C ";
  const UString line = formatString(u"%s %s |   %s", tag, function, message);
  // Without a role there is no network to print through, so the line goes to the log.
  if (role)
    role->getNetwork().printConsole(line);
  else
    XAF_LOG(line);
}

ProfileManager& SessionRoot::profiles() {
  XAF_ASSERT(global != NULL);
  return *global->profileManager;
}
