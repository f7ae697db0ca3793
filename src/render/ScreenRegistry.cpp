/*
 * Makes screens through factories held in seams, one keyed by screen name and one for the net
 * manager, which takes game arguments; without a factory both calls end in a fatal error.
 */
#include "render/ScreenRegistry.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

Context* ScreenRegistry::create(const UString& name) {
  if (Factory factory = get(name)) return factory();
  XAF_FATAL(formatString(u"No screen is registered under the name '%s'.", name));
}

Context* ScreenRegistry::createNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
  if (auto factory = NetManagerScreenSeam::get()) return factory(gameType, bFriendsGame, bDoNotMatch);
  XAF_FATAL(formatString(u"No screen is registered under the name '%s'.", UString(NET_MANAGER)));
}
