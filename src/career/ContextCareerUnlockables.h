#pragma once
// The unlockables page of the career menu: a paragraph on the rewards at the bottom right, and one
// Off/On switch per unlockable option of the current profile, usable only once the profile has
// earned it; a locked switch shows its value greyed and says that the feature is locked. A switch
// writes the profile's option at once; the profile file is written later with the others.
//
//   global->contextManager->push(new ContextCareerUnlockables);

#include <array>
#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "frontend/OptionsPage.h"
#include "runtime/ProfileManager.h"

class MenuItemTextChoice;

class ContextCareerUnlockables : public OptionsPage {
 public:
  // The switches stand at this x, one item spacing apart from (X, 3 spacings) down, this wide.
  static constexpr float ROW_X = 64.0f;
  static constexpr std::int32_t ROW_WIDTH = 128;

  // The title, the paragraph, Back and the seven switches with the options as they are now.
  ContextCareerUnlockables();

  // The menu; then a switched option goes into the profile.
  void tickContents(double time, double dt) override;

  // An Off/On choice over the option, 128 wide, disabled with the "locked" hint while locked, and
  // reachable by navigation; returns it.
  MenuItemTextChoice* addRow(const Vector3f& position, std::int32_t* option, bool bLocked, const UString& caption,
                             const UString& hint);

  // --- fields ---
  // The switches' values; the profile is reached through calls, so the switches edit these copies.
  std::array<std::int32_t, UNLOCKABLE_COUNT> options{};
  std::array<MenuItemTextChoice*, UNLOCKABLE_COUNT> switches{};  // children
};
