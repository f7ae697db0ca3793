/*
 * Swaps factories in the screen registry for ones that make empty screens, and puts the former
 * ones back at the end. The constructor writes each name into a shared slot array and registers
 * the factory compiled for that slot; when called, the factory reads its slot and picks the type
 * to make. The slots are static, so a second StandInScreens alive at the same time would overwrite
 * the first one's names.
 */
#include "support/StandInScreen.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "render/ContextBlender.h"
#include "render/GameGlobal.h"

StandInScreen::StandInScreen(const UString& name) : name(name) { bAutoDelete = true; }

StandInScreen::~StandInScreen() {
  if (auto* game = dynamic_cast<GameGlobal*>(global); game && game->netManager == this) game->netManager = nullptr;
}

void StandInScreen::onActivate(bool bFirst) {
  Context::onActivate(bFirst);
  XAF_LOG(formatString(u"Stand-in screen '%s' activated.", name));
}

namespace {

// The registry takes plain function pointers: one factory per slot, each making a stand-in of the
// name its slot holds.
std::array<const char16_t*, StandInScreens::MOST>& slotNames() {
  static std::array<const char16_t*, StandInScreens::MOST> names{};
  return names;
}
template <int Slot>
Context* makeStandIn() {
  // Read at call time, so the slot must be filled before the factory runs. The view makes the
  // comparisons below go by text, not by pointer.
  const std::u16string_view name = slotNames()[Slot];
  if (name == ScreenRegistry::BACKGROUND) return new ContextBlender;
  if (name == ScreenRegistry::SNOWFALL) return new Context;
  return new StandInScreen(UString(name));
}
template <int... Slots>
constexpr std::array<ScreenRegistry::Factory, sizeof...(Slots)> slotFactories(std::integer_sequence<int, Slots...>) {
  return {&makeStandIn<Slots>...};
}
constexpr auto factories = slotFactories(std::make_integer_sequence<int, StandInScreens::MOST>());

Context* makeNetManagerStandIn(std::int32_t, bool, bool) { return new StandInScreen(ScreenRegistry::NET_MANAGER); }

}  // namespace

StandInScreens::StandInScreens(std::initializer_list<const char16_t*> names, bool bNetManager)
    : bNetManager(bNetManager) {
  // Checked before the first fill, so an overlong list throws with the registry untouched.
  if (names.size() > MOST) throw std::logic_error("too many stand-in screens");
  int slot = 0;
  for (const char16_t* name : names) {
    slotNames()[slot] = name;
    saved.emplace_back(name, ScreenRegistry::fill(name, factories[slot]));
    ++slot;
  }
  if (bNetManager) savedNetManager = NetManagerScreenSeam::fill(&makeNetManagerStandIn);
}

StandInScreens::~StandInScreens() {
  for (const auto& [name, factory] : saved) ScreenRegistry::fill(name, factory);
  if (bNetManager) NetManagerScreenSeam::fill(savedNetManager);
}
