#pragma once
// The screen that stands in for one not built yet (ScreenRegistry): it draws nothing, logs each
// activation with its name, and closes on Escape like any closable screen.

#include "core/UString.h"
#include "render/Context.h"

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
