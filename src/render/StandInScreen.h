#pragma once
// The screen that stands in for one not built yet (ScreenRegistry): it draws nothing, logs each
// activation with its name, and closes on Escape like any closable screen.

#include "core/UString.h"
#include "render/Context.h"

class StandInScreen : public Context {
 public:
  explicit StandInScreen(const UString& name);

  // Logs "Stand-in screen '<name>' activated."
  void onActivate(bool bFirst) override;

  const UString name;
};
