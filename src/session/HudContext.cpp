/*
 * Lays out, animates and draws one player's in-game display, and does so only under a role that is
 * not a server. The constructor settles once which screen side the panels take, and later
 * placement reads that side. Each tick looks up the local player's record, copies the gauges of
 * its ship if there is one, and moves the bars, the counted score, the bonus notices and the
 * message lines. Drawing looks up the record and ship again and paints the values the tick left,
 * so a notice that has not been ticked is not drawn. Without a player record both stop early.
 */
#include "session/HudContext.h"

#include <algorithm>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "player/BonusNotice.h"
#include "player/GameEffects.h"
#include "player/HudBar.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Sound.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(HudContext, Context, 0xeabb58a6)

Vector3f HudContext::touchMenuButtonPos;
Vector3f HudContext::touchMissileButtonPos;
Vector3f HudContext::touchFireButtonPos;

namespace {

// The firing methods with an on-screen fire button.
constexpr std::int32_t FIRE_BUTTON_LEFT = GameConfiguration::FIRING_BUTTON_LEFT;
constexpr std::int32_t FIRE_BUTTON_RIGHT = GameConfiguration::FIRING_BUTTON_RIGHT;
// The control method in which the ship follows the finger.
constexpr std::int32_t CONTROL_TOUCH = GameConfiguration::CONTROL_TOUCH;

constexpr UColor WHITE(0xffffffffu);
constexpr UColor OVERHEATED(HudContext::OVERHEATED_COLOR);
// White at about three quarters opacity: the top byte is alpha, and 0xc0 of 0xff is roughly 75
// percent.
constexpr UColor COUNTERS(0xc0ffffffu);
constexpr std::int32_t SCOREBOARD_EDGE_INSET = 5;
// Light red at half opacity: the scoreboard's dark panel keeps it readable.
constexpr UColor SCOREBOARD_TEXT(0x7fff8080u);

// Width in the units the HUD is laid out in. The fallback of 800 keeps the layout arithmetic
// usable before the graphics object exists.
std::int32_t screenWidth() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenWidth : 800;
}

std::int32_t screenHeight() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->screenHeight : 480;
}

HudBar* makeBar(const char16_t* textureName, std::int32_t backgroundSkin, std::int32_t fillSkin) {
  return GameEffects::makeHudBar(findTexture(textureName), backgroundSkin, fillSkin);
}

// Wraps the new line in a unique_ptr at once, so the HUD owns it. The y is measured from the
// screen's centre with up positive: at a height of 480, the lines built with 30 - halfHeight and
// 10 - halfHeight sit at -210 and -230, just above the bottom edge.
std::unique_ptr<XafBase> makeLine(const char16_t* fontName, float y, bool bAnimated) {
  return std::unique_ptr<XafBase>(
      GameEffects::get(u"makeMessenger").makeMessenger(findFont(fontName), Vector3f(0.0f, y, 0.0f), bAnimated, false));
}

// Draws a skin once through a temporary renderable.
void drawSkin(const char16_t* skinName, const Vector3f& position, const Vector3f& scale, std::int32_t scaleMode = 0) {
  Renderable shown;
  shown.scaleMode = scaleMode;
  shown.markXformChanged(Renderable::XFORM_LINEAR);
  shown.setPlacement(findSkin(skinName), &position, nullptr, &scale);
  shown.render();
}

// Returns a reference, so the fallback is a static that outlives the call; a local one would
// dangle.
const ReadingOrderLayout& readingOrder() {
  static const ReadingOrderLayout leftToRight;
  return xaf ? xaf->menuState.readingOrderLayout : leftToRight;
}

const GameConfiguration* configuration() { return global ? global->gameConfiguration : nullptr; }

bool isInputMode(std::int32_t mode) { return xaf && xaf->pXafInput && xaf->pXafInput->inputMode == mode; }

}  // namespace

HudContext::HudContext() {
  const std::int32_t halfWidth = screenWidth() / 2;
  const std::int32_t halfHeight = screenHeight() / 2;
  messenger1 = makeLine(u"fontMedium", 105.0f, true);
  messenger2 = makeLine(u"fontLarge", 50.0f, true);
  messenger3 = makeLine(u"fontMedium", 10.0f, true);
  messenger8 = makeLine(u"fontSmall", static_cast<float>(30 - halfHeight), false);
  messenger9 = makeLine(u"fontSmall", static_cast<float>(10 - halfHeight), false);

  // A side of -1 puts the panels on the left and 1 on the right, so two players on one computer
  // start from opposite corners.
  side = isSecondLocalRole() ? 1 : -1;
  heatBar.reset(makeBar(u"hud", -1, 3));
  progressBar.reset(makeBar(u"progressBoss", 0, 1));

  // The layout sign and the fire button below can each flip the side, and two flips cancel out.
  // The side must be final before the positions further down are computed from it.
  side *= readingOrder().layoutSign;
  const NetRole* role = THEROLE;
  const bool bTwoOnOneComputer = role && role->gameType == NetRole::GAME_DOUBLE;
  const GameConfiguration* config = configuration();
  const std::int32_t firingMethod = config ? config->firingMode : 0;
  // The fire button goes under the thumb the player chose; the panels move out of its way.
  if (firingMethod == (bTwoOnOneComputer ? FIRE_BUTTON_RIGHT : FIRE_BUTTON_LEFT)) side = -side;
  bNarrowPopups = bTwoOnOneComputer;

  // Opposite the panels; lower with two players, whose other top panel stands in that corner.
  const float fSide = static_cast<float>(side);
  // Distance of the touch buttons from the top edge and, for the fire button, from the bottom
  // edge.
  const std::int32_t edge = bTwoOnOneComputer ? 60 : 30;
  // The factor is negative for a side of 1 and positive for -1, which lands the buttons opposite
  // the panels. On an 800 by 480 screen with side -1 and one player, the menu button is at (300,
  // 210), the missile button at (370, 210) and the fire button at (370, -210). The positions are
  // static, so constructing another HUD overwrites them.
  touchMenuButtonPos =
      Vector3f(fSide * static_cast<float>(100 - halfWidth), static_cast<float>(halfHeight - edge), 0.0f);
  touchMissileButtonPos =
      Vector3f(fSide * static_cast<float>(30 - halfWidth), static_cast<float>(halfHeight - edge), 0.0f);
  touchFireButtonPos =
      Vector3f(fSide * static_cast<float>(30 - halfWidth), static_cast<float>(edge - halfHeight), 0.0f);

  progressBar->setPosition(0.0f, static_cast<float>(halfHeight - 15), 0.0f);
  const Vector3f heatPosition(fSide * static_cast<float>(halfWidth - 172), static_cast<float>(halfHeight - 14), 0.0f);
  // Mirrors the bar horizontally when the panels are on the right, matching the flip renderPanels
  // gives the top panel.
  const Vector3f heatScale(-fSide, 1.0f, 1.0f);
  heatBar->setPlacement(nullptr, &heatPosition, nullptr, &heatScale);
  crosshair.setSkin(findSkin(u"crosshair:0"));
}

HudContext::~HudContext() = default;

// False also when there is no role at all, so code after this check may use THEROLE without
// testing it for null.
bool HudContext::isClientRole() {
  NetRole* role = THEROLE;
  return role && !role->isServerRole();
}

// True only for the second of two players on one computer. That HUD leaves the progress bar and
// the message lines to the first, so they are not drawn twice on the shared screen.
bool HudContext::isSecondLocalRole() {
  const NetRole* role = THEROLE;
  return role && role->gameType == NetRole::GAME_DOUBLE && role->bSecondClient;
}

// Null when there is no session root of the expected type or it has no local player; callers must
// test the result.
PlayerInfo* HudContext::findLocalPlayer() {
  auto* root = xafCast<MyRootObject>(SessionRoot::current());
  return root ? root->findLocalPlayerInfo() : nullptr;
}

// Copies the ship's state into gauges. On false the gauges are left untouched and must not be
// used; a ship without a weapon reports power level 0.
bool HudContext::readShip(const PlayerInfo& player, ShipGauges& gauges) {
  // The record can stand without its ship: it arrived first, or the ship was destroyed.
  auto* ship = xafCast<PlayerObject>(player.ship.get());
  if (!ship) return false;
  gauges.heat = ship->heat;
  gauges.bOverheated = ship->bOverheated;
  const Weapon* weapon = ship->weapon.get();
  gauges.powerLevel = weapon ? weapon->powerLevel : 0;
  return true;
}

// Maps a line number to its line, which stays owned by the HUD. Numbers other than 1, 2, 3, 8 and
// 9 give null.
XafBase* HudContext::getMessenger(std::int32_t number) const {
  switch (number) {
    case 1:
      return messenger1.get();
    case 2:
      return messenger2.get();
    case 3:
      return messenger3.get();
    case 8:
      return messenger8.get();
    case 9:
      return messenger9.get();
    default:
      return nullptr;
  }
}

// Only queues the notice. Its place on screen comes from tickBonusPopups, and it stays undrawn
// until that method has ticked it.
void HudContext::addBonusPopup(UColor colour, const UString& name, const UString& line) {
  bonusPopups.addChild(GameEffects::get(u"makeBonusPopup").makeBonusPopup(colour, side, bNarrowPopups, name, line));
}

UString HudContext::fitName(FontQuad& font, const UString& name) {
  // Goes in as the available width and comes back as the number of characters that fit. A count
  // below the name's length means a cut, and the clamp to 0 keeps a negative count from becoming a
  // huge size.
  std::int32_t fitting = SCOREBOARD_NAME_WIDTH;
  font.getTextExtent(false, &fitting, 0, name);
  if (fitting >= static_cast<std::int32_t>(name.size())) return name;
  return name.substr(0, static_cast<std::size_t>(std::max(fitting, 0))) + u"...";
}

// ---- the tick ----

void HudContext::tickContents(double time, double dt) {
  if (!isClientRole()) return;
  XafBase::tick(time, dt);
  PlayerInfo* player = findLocalPlayer();
  if (!player) return;
  crosshair.setPosition(player->localPointer);
  // Moves to the next column after each SCOREBOARD_PERIOD and wraps after three: periods 0, 1, 2,
  // 3 show columns 0, 1, 2, 0. The numbering must match the headings and the switch in
  // renderScoreboard.
  scoreboardColumn = static_cast<std::int32_t>(time / SCOREBOARD_PERIOD) % 3;
  tickBonusPopups(time, dt);

  // The target lies beyond the real score, and renderPanels caps what is shown. The sum is made in
  // 64 bits because a score near the 32-bit limit would overflow.
  shownScore.setTargetIfChanged(static_cast<float>(static_cast<std::int64_t>(player->score) + SCORE_OVERSHOOT));
  shownScore.tick(time, dt);

  ShipGauges gauges;
  const bool bShip = readShip(*player, gauges);
  if (bShip) {
    // The bar shows the complement of heat: a heat of 0.25 fills it to 0.75.
    heatBar->setValue(1.0f - gauges.heat);
    heatBar->color = gauges.bOverheated ? OVERHEATED : WHITE;
  }
  if (auto* controller = dynamic_cast<GameControllerInterface*>(getParentObject())) {
    const Stats& stats = controller->waveStats;
    // Avoids a division by zero before anything has spawned; the bar then keeps its previous
    // value.
    if (stats.healthSpawned > 0)
      progressBar->setValue(static_cast<float>(stats.damageDone) / static_cast<float>(stats.healthSpawned));
  }
  if (bShip) {
    // The beep sounds once per swing: heat must first rise above OVERHEAT_ARM and then drop below
    // OVERHEAT_WARN. Disarming afterwards stops it from repeating on each tick while heat stays
    // low, and happens even where the sound itself is not run.
    if (gauges.heat > OVERHEAT_ARM) bOverheatBeepArmed = true;
    if (bOverheatBeepArmed && gauges.heat < OVERHEAT_WARN) {
      if (ClientSideScope clientSide; clientSide.runs()) playSound(u"overheatBeep");
      bOverheatBeepArmed = false;
    }
  }
  for (XafBase* line : {messenger1.get(), messenger2.get(), messenger3.get(), messenger8.get(), messenger9.get()})
    line->tick(time, dt);
}

// Stacks the notices downwards from the top corner on the panels' side, one NOTICE_STEP apart.
// Only the first VISIBLE_NOTICES are ticked; later ones wait with their time standing still, so
// their hold begins when they move into view.
void HudContext::tickBonusPopups(double time, double dt) {
  Vector3f anchor(static_cast<float>(side * (screenWidth() / 2)),
                  static_cast<float>(screenHeight() / 2 - 50 + static_cast<std::int32_t>(popupScroll)), 0.0f);
  std::int32_t placed = 0;
  for (BasicLink* link = bonusPopups.firstChild; link && placed < VISIBLE_NOTICES; link = link->next, ++placed) {
    if (auto* notice = dynamic_cast<BonusNotice*>(static_cast<XafBase*>(link))) notice->anchor = anchor;
    static_cast<XafBase*>(link)->tick(time, dt);
    anchor.y -= NOTICE_STEP;
  }
  auto* oldest = static_cast<XafBase*>(bonusPopups.firstChild);
  // The first child counts as the oldest notice. Until it has been held long enough the column
  // stands still.
  if (!oldest || oldest->timeInState <= NOTICE_HOLD) return;
  popupScroll += NOTICE_SCROLL_SPEED * static_cast<float>(dt);
  // By now the column has risen one full step, so the second notice is where the first began.
  // Removing the first and zeroing the scroll in the same tick therefore leaves the rest in place
  // without a jump.
  if (popupScroll > NOTICE_STEP) {
    oldest->destroy();
    popupScroll = 0.0f;
  }
}

// ---- drawing ----

void HudContext::renderContents() {
  if (!isClientRole()) return;
  XafBase::render();
  PlayerInfo* player = findLocalPlayer();
  if (!player) return;
  // A notice shows from its first tick on, once it has placed itself.
  for (BasicLink* link = bonusPopups.firstChild; link; link = link->next) {
    auto* notice = static_cast<XafBase*>(link);
    if (notice->timeInState != 0.0) notice->render();
  }
  ShipGauges gauges;
  // Panels need a living ship, while the scoreboard, touch buttons and message lines go on without
  // one.
  if (readShip(*player, gauges)) renderPanels(*player, gauges);
  if (!isSecondLocalRole()) renderProgress();
  const NetRole* role = THEROLE;
  // The scoreboard is for network games only. The role cannot be null here, since isClientRole has
  // already returned true.
  if (role->gameType != NetRole::GAME_LOCAL && role->gameType != NetRole::GAME_DOUBLE) renderScoreboard();
  if (isInputMode(INPUT_MODE_KEYS)) {
    renderTouchButtons(*player);
    const GameConfiguration* config = configuration();
    if (player->bPointerSteering && config && config->controlMethod == CONTROL_TOUCH) crosshair.render();
  }
  if (xaf && (xaf->debugLevel & GameController::DEBUG_DRAW_BIT)) renderDebugLines();
  if (isSecondLocalRole()) return;
  for (XafBase* line : {messenger1.get(), messenger2.get(), messenger3.get(), messenger8.get(), messenger9.get()})
    line->render();
}

void HudContext::renderPanels(const PlayerInfo& player, const ShipGauges& gauges) {
  const std::int32_t halfWidth = screenWidth() / 2;
  const std::int32_t halfHeight = screenHeight() / 2;
  const auto fSide = static_cast<float>(side);
  drawSkin(u"hud:0", Vector3f(fSide * static_cast<float>(halfWidth), static_cast<float>(halfHeight), 0.0f),
           Vector3f(-fSide, 1.0f, 1.0f));
  heatBar->render();

  // Counted up, but never past the real score; growing toward the screen edge.
  const auto counted = std::min(static_cast<std::int64_t>(shownScore.value), static_cast<std::int64_t>(player.score));
  const std::int32_t scoreAlign = (side < 0 ? TEXT_RIGHT : TEXT_LEFT) | TEXT_VCENTRE;
  findFont(u"fontMedium")
      ->drawTextAt(static_cast<float>(side * (halfWidth - 92)), static_cast<float>(halfHeight - 16), 0.0f, WHITE,
                   scoreAlign, formatNumber(static_cast<std::int32_t>(counted)));

  // The lower panel has a separate skin for each side instead of a mirrored one, so its counters
  // need their own start offset below.
  const std::int32_t panelX = side * (halfWidth + 66);
  drawSkin(side < 0 ? u"hud:1" : u"hud:2", Vector3f(static_cast<float>(panelX), static_cast<float>(-halfHeight), 0.0f),
           Vector3f(1.0f, 1.0f, 1.0f));
  FontQuad* font = findFont(u"fontSmall");
  const std::int32_t counters[] = {player.lives, player.missiles, gauges.powerLevel, player.food};
  // The counters run left to right in the same order on both sides, 40 units apart. At a width of
  // 800 they start at -371, -331, -291 and -251 on the left, or at 259, 299, 339 and 379 on the
  // right.
  float x = static_cast<float>(panelX + (side < 0 ? 95 : -207));
  for (std::int32_t value : counters) {
    font->drawTextAt(x, static_cast<float>(14 - halfHeight), 0.0f, COUNTERS, TEXT_LEFT | TEXT_VCENTRE,
                     formatString(u"%d", value));
    x += 40.0f;
  }
}

void HudContext::renderProgress() {
  // Needs the full controller, not just the interface used in the tick, to ask whether the
  // indicator is shown.
  auto* controller = dynamic_cast<GameController*>(getParentObject());
  if (!controller || !controller->isProgressIndicatorShown()) return;
  progressBar->render();
  const float value = progressBar->getValue();
  // The percentage is left out at zero; a value of 0.5 prints as 50.00%.
  if (value > 0.0f)
    findFont(u"fontSmall")
        ->drawTextAt(progressBar->position.x, progressBar->position.y, 0.0f, WHITE, TEXT_HCENTRE | TEXT_VCENTRE,
                     formatString(u"%.2lf%%", static_cast<double>(value) * 100.0));
}

void HudContext::renderScoreboard() {
  auto* root = xafCast<MyRootObject>(SessionRoot::current());
  if (!root || !root->playerInfoList) return;
  const ReadingOrderLayout& layout = readingOrder();
  const std::int32_t halfWidth = screenWidth() / 2;
  const std::int32_t halfHeight = screenHeight() / 2;
  const float l = layout.layoutSignF;
  // The panel's anchor drops 24 units per player plus 24 for the heading. With three players on a
  // height of 480 it is at 240 - 96 = 144.
  drawSkin(u"gui-game-scoreboard:0",
           Vector3f(l * static_cast<float>(halfWidth - 210),
                    static_cast<float>(halfHeight - 24 * (root->countPlayers() + 1)), 0.0f),
           Vector3f(static_cast<float>(layout.layoutSign), 1.0f, 1.0f));

  FontQuad* font = findFont(u"fontSmall");
  // The value column ends a few units inside the screen's edge: a glyph's ink can reach past its
  // advance, and a screen whose shape is close to the logical one stretches the HUD onto its
  // last pixels, so that a column flush with the edge loses the end of its last glyph.
  const float x = l * static_cast<float>(halfWidth - SCOREBOARD_EDGE_INSET);
  // Names start 200 units inwards from the value column. At a width of 800 that is 195 and 395, or
  // -195 and -395 when the layout is mirrored.
  const float nameX = x - 200.0f * l;
  // Indexed by scoreboardColumn, so the order must follow the cases of the switch below.
  const int headings[] = {SCORE, LIVES, PING};
  const TextTable* texts = xaf ? xaf->pLanguage : nullptr;
  if (texts)
    font->drawTextAt(nameX, static_cast<float>(halfHeight - 2), 0.0f, SCOREBOARD_TEXT, layout.alignStart,
                     texts->getText(headings[scoreboardColumn]));
  // Names may hold any character, so the system font draws them; the cut is the bitmap font's.
  const std::int32_t nameFlags = layout.alignStart | TEXT_GDI;
  float y = static_cast<float>(halfHeight - 26);
  for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next) {
    auto* player = dynamic_cast<PlayerInfo*>(static_cast<XafBase*>(link));
    // Skipped before y moves on, so a child that is not a player leaves no empty row.
    if (!player) continue;
    font->drawTextAt(nameX, y, 0.0f, SCOREBOARD_TEXT, nameFlags, fitName(*font, player->name));
    UString value;
    switch (scoreboardColumn) {
      case 0:
        value = formatNumber(player->score);
        break;
      case 1:
        value = formatString(u"%d", player->lives);
        break;
      default:
        // The ping is held in seconds and cut to whole milliseconds: 0.0625 shows as 62ms.
        value = formatString(u"%dms", static_cast<std::int32_t>(player->ping * 1000.0f));
        break;
    }
    font->drawTextAt(x, y, 0.0f, SCOREBOARD_TEXT, layout.alignEnd, value);
    y -= 24.0f;
  }
}

void HudContext::renderTouchButtons(const PlayerInfo& player) {
  const Vector3f plain(1.0f, 1.0f, 1.0f);
  drawSkin(u"hud-touchscreen:1", touchMenuButtonPos, plain, 1);
  // The missile button disappears while the player has none to fire.
  if (player.missiles >= 1) drawSkin(u"hud-touchscreen:3", touchMissileButtonPos, plain, 1);
  const GameConfiguration* config = configuration();
  // Without a configuration the method falls back to 0, the same default the constructor uses, so
  // button and layout agree.
  const std::int32_t firingMethod = config ? config->firingMode : 0;
  if (firingMethod == FIRE_BUTTON_LEFT || firingMethod == FIRE_BUTTON_RIGHT)
    drawSkin(u"hud-touchscreen:4", touchFireButtonPos, plain, 1);
}

// Three centred lines at the top of the screen. The progress values are fractions, scaled by 100
// for display.
void HudContext::renderDebugLines() {
  auto* controller = dynamic_cast<GameControllerInterface*>(getParentObject());
  if (!controller) return;
  FontQuad* font = findFont(u"fontSmall");
  const auto top = static_cast<float>(screenHeight() / 2);
  font->drawTextAt(0.0f, top - 10.0f, 0.0f, WHITE, TEXT_HCENTRE,
                   formatString(u"planet %d (%.2lf%%)", controller->planet,
                                static_cast<double>(controller->planetProgress) * 100.0));
  font->drawTextAt(
      0.0f, top - 30.0f, 0.0f, WHITE, TEXT_HCENTRE,
      formatString(u"wave %d (%.2lf%%)", controller->wave, static_cast<double>(controller->waveProgress) * 100.0));
  font->drawTextAt(0.0f, top - 50.0f, 0.0f, WHITE, TEXT_HCENTRE,
                   formatString(u"waveInPlanet %d-%d", controller->planet, controller->waveInPlanet));
}
