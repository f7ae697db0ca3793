#pragma once
// A screen that stands in for a real one in the tests that stack screens without their art
// (ScreenRegistry): it draws nothing, logs each activation with its name, and closes on Escape like
// any closable screen. StandInScreens fills the registry with stand-ins for a test's life; the
// program itself has a filler for every name and treats a missing one as a fatal error.

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/UString.h"
#include "render/Context.h"
#include "render/ScreenRegistry.h"

class StandInScreen : public Context {
 public:
  explicit StandInScreen(const UString& name);
  // Like the net manager it stands in for, lets go of the game globals' net manager field when it
  // is the screen kept there.
  ~StandInScreen() override;

  // Logs "Stand-in screen '<name>' activated."
  void onActivate(bool bFirst) override;

  const UString name;
};

// Registers stand-ins under the names given (at most StandInScreens::MOST) and, with bNetManager,
// in NetManagerScreenSeam (a stand-in named ScreenRegistry::NET_MANAGER) for the object's life, and
// then puts back what was there. The persistent backgrounds get an empty layer of their kind (a
// ContextBlender for BACKGROUND, a plain Context for SNOWFALL), as they are never pushed.
class StandInScreens {
 public:
  static constexpr int MOST = 8;
  explicit StandInScreens(std::initializer_list<const char16_t*> names, bool bNetManager = false);
  ~StandInScreens();
  StandInScreens(const StandInScreens&) = delete;
  StandInScreens& operator=(const StandInScreens&) = delete;

 private:
  std::vector<std::pair<const char16_t*, ScreenRegistry::Factory>> saved;
  bool bNetManager;
  decltype(NetManagerScreenSeam::get()) savedNetManager = nullptr;
};
