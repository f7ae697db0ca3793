#pragma once
// The seam through which game code (here and in the session) makes the objects of the front end
// and the effects, which come later in the build order. Those folders fill it with an object of
// their own at program start-up; tests install recording doubles. Using an entry while nothing
// fills the seam ends the program with a message that names the entry.
//
//   // in the later folder's source file
//   namespace { FrontEndEffects effects; const GameEffects::Filler filler(&effects); }

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"

class HudBar;
class NetRole;
class PlayerRecord;
class Texture;

class GameEffects {
 public:
  virtual ~GameEffects() = default;

  // Shows a bonus notice on the HUD of this machine, on the side of the player's HUD.
  virtual void showBonusPopup(PlayerRecord& player, UColor colour, const UString& name, const UString& line) = 0;
  // Appends a line to the message log of a client role (word-wrapped, logged as "> %s").
  virtual void addSystemMessage(NetRole& client, const UString& text) = 0;

  // Fills the seam at program start-up.
  class Filler {
   public:
    explicit Filler(GameEffects* effects) { install(effects); }
  };
  // Replaces what fills the seam and returns what filled it (a test puts that back).
  static GameEffects* install(GameEffects* effects);
  // What fills the seam; ends the program naming the entry when nothing does.
  static GameEffects& get(const char16_t* entry);

  // --- the HUD's bars: filled by the front end's progress bar, apart from the object above ---
  using HudBarMaker = HudBar* (*)(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin);
  // Replaces the maker and returns the previous one.
  static HudBarMaker fillHudBar(HudBarMaker maker);
  // A bar of the texture's background skin (none below 0) and fill skin, empty; ends the program
  // naming the entry when nothing makes bars.
  static HudBar* makeHudBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin);
};
