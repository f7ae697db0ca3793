#pragma once
// Interface for a later folder: effects/EffectsFiller implements it.
// The object through which game code (here and in the session) makes the objects of the front end
// and the effects, which come later in the build order. The effects folder fills GameEffectsSeam
// with one at program start-up (EffectsFiller); tests fill it with recording doubles. Using an
// entry while nothing fills the seam, or one that the filling object does not provide, ends the
// program with a message that names the entry.
//
//   // in the later folder's source file
//   namespace { EffectsFiller effects; const GameEffectsSeam::Filler filler(&effects); }

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "runtime/Seam.h"

class BonusNotice;
class ChainStrip;
class FontQuad;
class HudBar;
class MissileExhaust;
class NetRole;
class Renderable;
class ShipExhaust;
class ShotSoundEmitter;
class Skin;
class Texture;
class XafBase;

class GameEffects {
 public:
  virtual ~GameEffects() = default;

  // A bonus notice in the colour sliding in from the HUD's side (-1 left, +1 right), its texts kept
  // clear of the outer 96 units when narrow; made here, owned and placed by the HUD.
  virtual BonusNotice* makeBonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& name,
                                      const UString& line);
  // Appends a line to the message log of a client role (word-wrapped, logged as "> %s").
  virtual void addSystemMessage(NetRole& client, const UString& text);

  // --- message lines and speech bubbles (made here, owned, ticked and drawn by the caller) ---
  // An empty message line in the font, centred on the position and standing on it: one popping
  // glyph per character when animated, else one fading label. With bRemoveWhenEmpty it marks
  // itself deleted on a tick that finds it empty.
  virtual XafBase* makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty);
  // Replaces a message line's text at once, shown for seconds; an empty text clears the line.
  virtual void setMessengerText(XafBase& messenger, const UString& text, double seconds);
  // A hidden speech bubble of the style (0 over ships and speakers, 1 on the galaxy map) with its
  // bottom-left corner on its position. With bRemoveWhenDone it marks itself deleted once its text's
  // time has run out.
  virtual Renderable* makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone);
  // Shows the text in the bubble, wrapped to a third of the screen's width, for seconds (0 or less:
  // by the text's length); an empty text hides the bubble.
  virtual void setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds);

  // --- local effects: made inside client-side sections; the caller appends or owns them ---
  // The player's laser flash from origin, length long along angle (radians), showing the laser's
  // skin kind; it removes itself after 0.2 s.
  virtual Renderable* makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind);
  // The Bugle's green laser flash.
  virtual Renderable* makeGreenLaserBeam(const Vector3f& origin, float length, float angle);
  // The lightning weapon's and the plasma weapon's chain strips, unshaped.
  virtual ChainStrip* makeLightningBolt();
  virtual ChainStrip* makePlasmaBeam();
  // A continuous shot's voice; the shot owns it as a member.
  virtual ShotSoundEmitter* makeSoundEmitter();
  // The glow and trail behind a ship's engine, in colour 0.
  virtual ShipExhaust* makeShipExhaust();
  // The super missile's exhaust trail.
  virtual MissileExhaust* makeMissileExhaust();
  // The three-second ring around a safe or a dangerous zone, centred on the position truncated to
  // whole units.
  virtual Renderable* makeWarningStrip(const Vector3f& position, float radius, bool bSafe);
  // count "particle1:0" sprites flying out of the position, each at direction + a × spread / 2 for
  // an a in [-1, 1) and over a range in [rangeMin, rangeMax) (shortened by cos(a × pi / 2) when the
  // spread is below a full turn), in the colour, each living 1 / rate seconds. The burst removes
  // itself after its last particle.
  virtual XafBase* makeParticleBurst(std::int32_t count, const Vector3f& position, float rangeMin, float rangeMax,
                                     float direction, float spread, UColor colour, float rate);
  // The broken egg lying on the ground at the position, behind the enemies.
  virtual Renderable* makeEggBreak(const Vector3f& position);
  // An egg splattered over the screen at the position, at the size (1 for a normal splat), with its
  // sound "eggSplat".
  virtual Renderable* makeEggSplat(const Vector3f& position, float size);
  // One "feather" sprite drifting from the position towards the point at the distance along the
  // direction (radians), with a lifetime, spin and size of its own.
  virtual Renderable* makeFeather(const Vector3f& position, float direction, float distance);
  // A piece of clothing torn off a boss, falling under gravity until below the bottom edge.
  virtual Renderable* makeFallingClothing(Skin& skin, const Vector3f& position);
  // The expanding ring of an explosion, radius wide at its end, in the colour: its inner edge starts
  // to follow at ringStart of its life, which lasts 1 / rate seconds.
  virtual Renderable* makeShockwaveRing(const Vector3f& position, UColor colour, float radius, double ringStart,
                                        double rate);
  // The flash over a lying super mine, with streaks that multiply at the rate; its owner keeps it
  // as a child until the owner goes.
  virtual Renderable* makeBigFlare(const Vector3f& position, double rate);
  // One layer of the game's starfield, with its variant's skin. It repeats its skin edge to edge
  // over what the current context's camera sees at depth 0 and draws nothing while its colour's
  // alpha is 0; a hyperspace layer also draws nothing on Low detail.
  virtual Renderable* makeStarfield(bool bHyperspace);

  // --- the story between planets ---
  // Appends the scenes of an in-game overlay stack's type (1 to 14) to list, each newly made, in
  // playing order; a type none of whose scenes exist yet appends nothing. Another type ends the
  // program ("Unknown overlay stack").
  virtual void appendScenes(std::int32_t stackType, XafBase& list);

  // What fills GameEffectsSeam; ends the program naming the entry when nothing does.
  static GameEffects& get(const char16_t* entry);

  // --- the HUD's bars: HudBarSeam, filled by the front end's progress bar ---
  using HudBarMaker = HudBar* (*)(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin);
  // A bar of the texture's background skin (none below 0) and fill skin, empty; ends the program
  // naming the entry when nothing makes bars.
  static HudBar* makeHudBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin);
};

// The object that makes the effects.
using GameEffectsSeam = Seam<struct GameEffectsSeamTag, GameEffects*>;
// The maker of the HUD's bars.
using HudBarSeam = Seam<struct HudBarSeamTag, GameEffects::HudBarMaker>;
