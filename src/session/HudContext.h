#pragma once
// The in-game head-up display, the controller's last child, drawn over the starfield and the world.
// It holds the five message lines through which the controller talks to the player (numbered 1,
// 2, 3, 8 and 9 as the controller's commands address them). It ticks and draws only in a client
// role, so a hosting process's server world has a silent, invisible HUD; the second local player's
// role of a two-player game on one computer draws no message lines, since the first one's show.

#include <cstdint>
#include <memory>

#include "render/Context.h"

class HudContext : public Context {
  XAF_DECLARE_CLASS(HudContext)

 public:
  // The message lines from the effects: the header, title and subtitle lines animated, one glyph per
  // character, the two hint lines plain; each keeps its text when emptied.
  HudContext();
  ~HudContext() override;

  // --- Context hooks (client roles only) ---
  // The state machine and children, then the message lines.
  void tickContents(double time, double dt) override;
  // The children, then the message lines unless this is the second local player's role.
  void renderContents() override;

  // The message line of a number; null for any other number.
  XafBase* getMessenger(std::int32_t number) const;

  // --- fields, in their documented order (made by the effects, owned here) ---
  std::unique_ptr<XafBase> messenger1;  // above the title
  std::unique_ptr<XafBase> messenger2;  // the title
  std::unique_ptr<XafBase> messenger3;  // below the title
  std::unique_ptr<XafBase> messenger8;  // first hint line
  std::unique_ptr<XafBase> messenger9;  // second hint line

 private:
  // Whether the HUD works in the current role: a client's only.
  static bool isClientRole();
};
