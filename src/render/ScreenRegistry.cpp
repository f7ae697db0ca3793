#include "render/ScreenRegistry.h"

#include <unordered_map>
#include <utility>

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

std::unordered_map<UString, ScreenRegistry::Factory>& factories() {
  static std::unordered_map<UString, ScreenRegistry::Factory> byName;
  return byName;
}

}  // namespace

ScreenRegistry::Factory ScreenRegistry::fill(const UString& name, Factory factory) {
  auto& byName = factories();
  auto found = byName.find(name);
  Factory previous = found != byName.end() ? found->second : nullptr;
  if (factory)
    byName[name] = factory;
  else if (found != byName.end())
    byName.erase(found);
  return previous;
}

ScreenRegistry::Factory ScreenRegistry::get(const UString& name) {
  auto found = factories().find(name);
  return found != factories().end() ? found->second : nullptr;
}

Context* ScreenRegistry::create(const UString& name) {
  if (Factory factory = get(name)) return factory();
  XAF_FATAL(formatString(u"No screen is registered under the name '%s'.", name));
}

Context* ScreenRegistry::createNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
  if (auto factory = NetManagerScreenSeam::get()) return factory(gameType, bFriendsGame, bDoNotMatch);
  XAF_FATAL(formatString(u"No screen is registered under the name '%s'.", UString(NET_MANAGER)));
}
