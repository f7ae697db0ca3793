#pragma once
// The in-game head-up display, the controller's last child, drawn over the starfield and the world:
// the local player's score (counting up), lives, missiles, weapon power level, food and weapon
// heat, the progress bar of the wave, the scoreboard of a network game, the touch buttons, the
// crosshair of touch steering, the rising bonus notices, and the five message lines through which
// the controller talks to the player (numbered 1, 2, 3, 8 and 9 as its commands address them).
//
// It shows this machine's player only, and ticks and draws only in a client role, so a hosting
// process's server world has a silent, invisible HUD. The second local player's role of a
// two-player game on one computer draws no message lines and no progress bar, since the first
// one's show. Coordinates are the HUD camera's: logical pixels, origin at the screen centre, y up.

#include <cstdint>
#include <memory>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "render/Context.h"
#include "render/InterpolatedValue.h"
#include "render/Renderable.h"

class FontQuad;
class HudBar;
class PlayerInfo;

class HudContext : public Context {
  XAF_DECLARE_CLASS(HudContext)

 public:
  // What the HUD shows of a ship.
  struct ShipGauges {
    float heat = 1.0f;  // heat reserve: 1.0 a cool weapon, lowered by firing
    bool bOverheated = false;
    std::int32_t powerLevel = 0;  // the installed weapon's
  };

  // The heat bar's colour while the ship is overheated: its fill greyed.
  static constexpr std::uint32_t OVERHEATED_COLOR = 0xff808080u;
  // Heat reserve above which the overheat warning is armed, and below which an armed one sounds.
  static constexpr float OVERHEAT_ARM = 0.3f;
  static constexpr float OVERHEAT_WARN = 0.15f;
  // Notices placed and ticked at once; the rest wait in the list, unseen.
  static constexpr std::int32_t VISIBLE_NOTICES = 5;
  // A notice's row, pixels; the stack scrolls by one row at this speed, pixels per second.
  static constexpr float NOTICE_STEP = 30.0f;
  static constexpr float NOTICE_SCROLL_SPEED = 30.0f;
  // How long the oldest notice holds still before the stack scrolls, seconds.
  static constexpr double NOTICE_HOLD = 1.0;
  // The scoreboard's value column changes every this many seconds.
  static constexpr double SCOREBOARD_PERIOD = 3.0;
  // The widest player name on the scoreboard, pixels of "fontSmall".
  static constexpr std::int32_t SCOREBOARD_NAME_WIDTH = 128;
  // The shown score counts toward the score plus this, and never shows more than the score.
  static constexpr std::int32_t SCORE_OVERSHOOT = 3;
  static constexpr float SCORE_COUNT_SPEED = 1.25f;  // transitions per second

  // The message lines from the effects; the side of the panels from the role, the reading order
  // and the firing method; the touch buttons opposite them; the heat and progress bars and the
  // crosshair.
  HudContext();
  ~HudContext() override;

  // --- Context hooks (client roles only) ---
  // The state machine and children; with a local player: the crosshair, the scoreboard column, the
  // notices and their scroll, the score count-up, the bars, the overheat warning, the message lines.
  void tickContents(double time, double dt) override;
  // The children; with a local player: the notices, the panels, the progress bar, the scoreboard,
  // the touch buttons, the crosshair, the debug lines and the message lines.
  void renderContents() override;

  // The message line of a number; null for any other number.
  XafBase* getMessenger(std::int32_t number) const;
  // Appends a bonus notice in the colour, made by the effects for this HUD's side and layout.
  void addBonusPopup(UColor colour, const UString& name, const UString& line);
  // The scoreboard's form of a name: the longest beginning that fits in SCOREBOARD_NAME_WIDTH
  // pixels of the bitmap font, followed by "..." when the name was cut.
  static UString fitName(FontQuad& font, const UString& name);

  // --- fields, in their documented order ---
  std::unique_ptr<XafBase> messenger1;  // above the title
  std::unique_ptr<XafBase> messenger2;  // the title
  std::unique_ptr<XafBase> messenger3;  // below the title
  std::unique_ptr<XafBase> messenger8;  // first hint line
  std::unique_ptr<XafBase> messenger9;  // second hint line
  XafBase bonusPopups;                  // children: the BonusNotices, oldest first
  std::int32_t side = -1;               // of the player panels: -1 left, +1 right
  std::int32_t scoreboardColumn = 0;    // 0 score, 1 lives, 2 ping
  InterpolatedValue shownScore{1, SCORE_COUNT_SPEED, true, false};
  float popupScroll = 0.0f;  // pixels the notices have risen since the oldest one went
  std::unique_ptr<HudBar> heatBar;
  std::unique_ptr<HudBar> progressBar;  // damage done to the wave
  bool bOverheatBeepArmed = true;
  Renderable crosshair;  // the touch steering point
  // Two players share the screen: the other one's touch buttons stand at this side's edge, so the
  // notices keep their texts clear of it.
  bool bNarrowPopups = false;

  // Where the touch buttons stand; shared with the player input, which takes touches near them.
  // Every HUD built overwrites them: the last one wins.
  static Vector3f touchMenuButtonPos;  // a touch there acts as the Escape key
  static Vector3f touchMissileButtonPos;
  static Vector3f touchFireButtonPos;

 private:
  // Whether the HUD works in the current role: a client's only.
  static bool isClientRole();
  // Whether the current role is the second local player's of a two-player game on one computer.
  static bool isSecondLocalRole();
  // This machine's player; null when it has none (yet).
  static PlayerInfo* findLocalPlayer();
  // The player's ship's gauges; false while the record has no ship.
  static bool readShip(const PlayerInfo& player, ShipGauges& gauges);

  // The first notices placed and ticked, the oldest removed once it has scrolled away.
  void tickBonusPopups(double time, double dt);
  // The top panel with the heat bar and the score, and the bottom panel with the four counters.
  void renderPanels(const PlayerInfo& player, const ShipGauges& gauges);
  void renderProgress();
  void renderScoreboard();
  void renderTouchButtons(const PlayerInfo& player);
  void renderDebugLines();
};
