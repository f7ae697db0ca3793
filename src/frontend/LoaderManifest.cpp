/*
 * Lists, in order, what the loading screen does, and holds the code of the steps that are more
 * than reading one asset. Loader performs the entries one after another; an action gets the loader
 * itself, through which it can load font files, end the tick or finish the screen. The later
 * actions pass their results on through shared state: settleLanguage decides xaf->defaultLanguage,
 * setLanguage makes it the text table's language, loadFontPages loads the pages for that table's
 * code page, and buildFont turns the registered pages into the fonts that the globals point to.
 */
#include "frontend/LoaderManifest.h"

#include <memory>

#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "frontend/ContextLanguageSelect.h"
#include "frontend/Loader.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/SoundStream.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafGraphics.h"

namespace {

// The language step's lines and its flag assertion carry the name of the function that runs the
// steps: that is where a reader of the log looks.
constexpr std::string_view STEP_FUNCTION = "Loader::loadStuff";

// Gives the steps the engine's text table as a Language, the type the language steps work with.
// The assertion covers only a missing engine or table. The downcast itself is unchecked, so a
// table of another class in xaf->pLanguage would lead to undefined behaviour, not to a message.
Language& textTable() {
  XAF_ASSERT(xaf && xaf->pLanguage);
  // The engine's table is always the language folder's.
  return static_cast<Language&>(*xaf->pLanguage);
}

}  // namespace

// One row per font, in the order that the font steps count in: loadFontPages and buildFont take
// the row's index, so index 3 is "fontMedium" in both. Rows are filled by position, which makes
// the order of the values within a row matter too. Row 0 has to stay the tiny font, because
// buildFont gives that index a page setup of its own. A new row needs a larger array size and two
// more steps in the manifest, one to load its pages and one to build it.
const std::array<FontSetup, 5> LoaderManifest::FONTS = {{
    {u"fontTiny", &Global::fontTiny, u"fontTinyTex", u"font-tiny", 3, 1, 0, 0, true, true, true},
    {u"fontSmall", &Global::fontSmall, u"fontSmallTex", u"font-small", 3, 1, 2, 4, true, true, true},
    {u"fontSmallOutline", &Global::fontSmallOutline, u"fontSmallOutlineTex", u"font-small-outline", 3, -1, 3, 5, true,
     false, true},
    {u"fontMedium", &Global::fontMedium, u"fontMediumTex", u"font-medium", 6, 0, 3, 5, true, true, false},
    {u"fontLarge", &Global::fontLarge, u"fontLargeTex", u"font-large", 16, 1, 5, 11, false, false, false},
}};

// Returns the one shared list, built on the first call and not changed afterwards; the loader
// works on a copy, because its constructor takes the list by value. The number beside an entry is
// the value of currentStep once it has run, one more than its index. It also sets the bar: after
// entry 124 of 245 the bar stands at about 0.51. Entries count equally, however long they take.
// The bar's own texture, "gui-game-progressBar", is not listed, because the loader looks it up in
// its constructor, before the first entry runs.
const std::vector<LoaderStep>& LoaderManifest::steps() {
  // The order carries dependencies. Entry 4 plays the stream that entry 2 registers. Entry 233
  // looks up "languageFlags" from entry 14, and the selection it may open is answered before entry
  // 234 applies the language. Entries 235 to 239 need that language for its code page, and entries
  // 240 to 244 need the pages registered by then. Entry 245 has to be last, since it finishes the
  // loader. Some image files are listed twice, such as bossclothes_cap.tga: zeroOrigin changes a
  // skin of the loaded texture itself, so the variant "bossClothesCap_0" needs a Texture of its
  // own.
  static const std::vector<LoaderStep> manifest = {
      LoaderStep::run(&showEmptyBar),                                                         // 1
      LoaderStep::stream(u"musicMenu", u"pellavin-edition/sfx/music/QX7ChristmasTheme.ogg"),  // 2
      LoaderStep::run(&applyConfiguration),                                                   // 3
      LoaderStep::run(&startMenuMusic),                                                       // 4
      LoaderStep::stream(u"musicTheme", u"sfx/music/QX7MainThemeFinal.ogg"),                  // 5
      LoaderStep::stream(u"musicBossFight", u"sfx/music/QX7BossBattleTheme.ogg"),             // 6
      LoaderStep::stream(u"musicYolk", u"sfx/music/GrennoxFinalTheme.ogg"),                   // 7
      LoaderStep::stream(u"musicGame1", u"pellavin-edition/sfx/music/QX7Ingame1.ogg"),        // 8
      LoaderStep::stream(u"musicGame2", u"pellavin-edition/sfx/music/QX7Ingame2.ogg"),        // 9
      LoaderStep::stream(u"musicGame3", u"pellavin-edition/sfx/music/QX7Ingame3.ogg"),        // 10
      LoaderStep::sound(u"soundMinorWin", u"sfx/music/QX7MinorWinTheme.ogg", 2),              // 11
      LoaderStep::sound(u"soundGameOver", u"sfx/music/QX7GameOverTheme.ogg", 2),              // 12
      // The 112 textures; the flag texture comes from the language archive.
      LoaderStep::texture(u"morrowkin", u"gfx/system/morrowkin.tga", 0),                                    // 13
      LoaderStep::texture(u"languageFlags", u"gfx/system/languageflags.tga", 0).inLanguageArchive(),        // 14
      LoaderStep::texture(u"networkPredictor", u"gfx/system/networkPredictor.tga", 0),                      // 15
      LoaderStep::texture(u"crosshair", u"gfx/system/crosshair.tga", 0),                                    // 16
      LoaderStep::texture(u"worldmap", u"pellavin-edition/gfx/system/worldmap_QX7.jpg", 0),                 // 17
      LoaderStep::texture(u"pushpin", u"gfx/system/pushpin.tga", 0),                                        // 18
      LoaderStep::texture(u"ladder", u"gfx/gui/game/dashedline.tga", 2),                                    // 19
      LoaderStep::texture(u"mapMarker", u"gfx/gui/game/mapMarker.tga", 0),                                  // 20
      LoaderStep::texture(u"debugCircle", u"gfx/system/debugcircle.tga", 0),                                // 21
      LoaderStep::texture(u"debugGroup", u"gfx/system/debuggroup.tga", 0),                                  // 22
      LoaderStep::texture(u"logo", u"pellavin-edition/gfx/logo.tga", 0),                                    // 23
      LoaderStep::texture(u"logoHoliday", u"pellavin-edition/gfx/logo-holiday.tga", 0),                     // 24
      LoaderStep::texture(u"starfield", u"gfx/starfield.jpg", 0).anchors({1}),                              // 25
      LoaderStep::texture(u"starfieldHyperspace", u"gfx/starfield-hyperspace.jpg", 1).anchors({1}),         // 26
      LoaderStep::texture(u"galaxy", u"gfx/galaxy.jpg", 0),                                                 // 27
      LoaderStep::texture(u"gui-game-editbox", u"pellavin-edition/gfx/gui/game/editbox.tga", 2),            // 28
      LoaderStep::texture(u"gui-game-button", u"pellavin-edition/gfx/gui/game/button.tga", 2),              // 29
      LoaderStep::texture(u"gui-game-speechBubble", u"pellavin-edition/gfx/gui/game/speechbubble.tga", 0),  // 30
      LoaderStep::texture(u"gui-game-scoreboard", u"pellavin-edition/gfx/gui/game/scoreboard.tga", 0)
          .anchors({1}),                                                                                    // 31
      LoaderStep::texture(u"hud", u"pellavin-edition/gfx/gui/game/hud.tga", 0).anchors({7, 1, 3, 4, 4}),    // 32
      LoaderStep::texture(u"percentageBar", u"pellavin-edition/gfx/gui/game/percentageBar.tga", 2),         // 33
      LoaderStep::texture(u"progressBoss", u"pellavin-edition/gfx/gui/game/progressBoss.tga", 2),           // 34
      LoaderStep::texture(u"medals", u"gfx/medals.tga", 0).anchorEverySkin(5),                              // 35
      LoaderStep::texture(u"circleBlur", u"gfx/circleblur.tga", 0),                                         // 36
      LoaderStep::texture(u"smoke", u"gfx/smoke.tga", 0),                                                   // 37
      LoaderStep::texture(u"explosion", u"gfx/explosion.tga", 0),                                           // 38
      LoaderStep::texture(u"ring", u"gfx/ring.tga", 0),                                                     // 39
      LoaderStep::texture(u"ring2", u"gfx/ring2.tga", 0),                                                   // 40
      LoaderStep::texture(u"glint", u"gfx/glint.tga", 0),                                                   // 41
      LoaderStep::texture(u"warningStrip", u"gfx/warningstrip.tga", 2),                                     // 42
      LoaderStep::texture(u"feather", u"gfx/feather_anim.tga", 0),                                          // 43
      LoaderStep::texture(u"particle1", u"gfx/particle-1.tga", 0),                                          // 44
      LoaderStep::texture(u"exhaust", u"gfx/exhaust.tga", 0),                                               // 45
      LoaderStep::texture(u"energyPull", u"gfx/energypull.tga", 0).anchors({6}),                            // 46
      LoaderStep::texture(u"spark", u"gfx/spark.tga", 0).anchors({6}),                                      // 47
      LoaderStep::texture(u"flareBig", u"gfx/flarebig.tga", 0),                                             // 48
      LoaderStep::texture(u"flareSmall", u"gfx/flareSmall.tga", 0),                                         // 49
      LoaderStep::texture(u"splatWhite", u"gfx/splat_white.tga", 0),                                        // 50
      LoaderStep::texture(u"splatYolk", u"gfx/splat_yolk.tga", 0),                                          // 51
      LoaderStep::texture(u"blackHole", u"gfx/blackhole.tga", 0),                                           // 52
      LoaderStep::texture(u"sun", u"gfx/sun.tga", 0),                                                       // 53
      LoaderStep::texture(u"sunCorona", u"gfx/sun-corona.tga", 0),                                          // 54
      LoaderStep::texture(u"earth", u"gfx/earth.tga", 0).anchors({2}),                                      // 55
      LoaderStep::texture(u"asteroid", u"pellavin-edition/gfx/asteroid.tga", 0),                            // 56
      LoaderStep::texture(u"flyingSaucer", u"gfx/flyingSaucer.tga", 0),                                     // 57
      LoaderStep::texture(u"giftbox", u"gfx/giftbox.tga", 0),                                               // 58
      LoaderStep::texture(u"giftbow", u"gfx/giftbow.tga", 0),                                               // 59
      LoaderStep::texture(u"atom", u"gfx/atom.tga", 0),                                                     // 60
      LoaderStep::texture(u"coin", u"gfx/coin.tga", 0),                                                     // 61
      LoaderStep::texture(u"eggBreak", u"gfx/eggbreak.tga", 0),                                             // 62
      LoaderStep::texture(u"introGrennox", u"gfx/grennox-intro.tga", 0),                                    // 63
      LoaderStep::texture(u"introBoss", u"pellavin-edition/gfx/introBoss.tga", 0),                          // 64
      LoaderStep::texture(u"spaceBurger", u"gfx/spaceburger.tga", 0),                                       // 65
      LoaderStep::texture(u"introEgg", u"gfx/introEgg.tga", 0).anchors({5}),                                // 66
      LoaderStep::texture(u"underConstruction", u"gfx/underconstruction.tga", 0),                           // 67
      LoaderStep::texture(u"roadSignFood", u"gfx/roadSignFood.tga", 0),                                     // 68
      LoaderStep::texture(u"spaceship", u"gfx/spaceship.tga", 0),                                           // 69
      LoaderStep::texture(u"spaceship360", u"gfx/spaceship360.tga", 0),                                     // 70
      LoaderStep::texture(u"bulletDefault", u"gfx/bulletDefault.tga", 0),                                   // 71
      LoaderStep::texture(u"bulletNeutron", u"gfx/bulletNeutron.tga", 0),                                   // 72
      LoaderStep::texture(u"bulletGatling", u"gfx/bulletGatling.tga", 2),                                   // 73
      LoaderStep::texture(u"bulletPurpleBolt", u"gfx/bulletPurpleBolt.tga", 0),                             // 74
      LoaderStep::texture(u"bulletZigZag", u"gfx/bulletZigZag.tga", 0),                                     // 75
      LoaderStep::texture(u"lightning", u"gfx/lightning-redone.tga", 2),                                    // 76
      LoaderStep::texture(u"laser", u"gfx/laser.tga", 2),                                                   // 77
      LoaderStep::texture(u"laserGreen", u"gfx/laserGreen.tga", 2),                                         // 78
      LoaderStep::texture(u"thickLaser", u"gfx/thicklaser.tga", 2),                                         // 79
      LoaderStep::texture(u"taperBeamRed", u"gfx/taperBeamRed.tga", 2),                                     // 80
      LoaderStep::texture(u"taperBeamGreen", u"gfx/taperBeamGreen.tga", 2),                                 // 81
      LoaderStep::texture(u"taperBeamYolk", u"gfx/taperBeamYolk.tga", 2),                                   // 82
      LoaderStep::texture(u"tentacle", u"gfx/tentacle.tga", 2),                                             // 83
      LoaderStep::texture(u"exhaustSpaceship", u"gfx/exhaust2.tga", 0),                                     // 84
      LoaderStep::texture(u"superMissile", u"gfx/supermissile.tga", 0),                                     // 85
      LoaderStep::texture(u"fryingPan", u"gfx/fryingpan.tga", 0),                                           // 86
      LoaderStep::texture(u"food", u"gfx/food.tga", 0),                                                     // 87
      LoaderStep::texture(u"egg", u"gfx/egg.tga", 0),                                                       // 88
      LoaderStep::texture(u"present", u"pellavin-edition/gfx/present.tga", 0),                              // 89
      LoaderStep::texture(u"chickenWings", u"gfx/chickenWings.tga", 0),                                     // 90
      LoaderStep::texture(u"chickenBody", u"pellavin-edition/gfx/chickenBody.tga", 0),                      // 91
      LoaderStep::texture(u"chickenBlink", u"pellavin-edition/gfx/chickenBlink.tga", 0),                    // 92
      LoaderStep::texture(u"chickenBalloon", u"gfx/chickenBalloon.tga", 0),                                 // 93
      LoaderStep::texture(u"chickenBoss", u"pellavin-edition/gfx/chickenboss.tga", 0),                      // 94
      LoaderStep::texture(u"chickenBossHead", u"gfx/chickenbosshead.tga", 0),                               // 95
      LoaderStep::texture(u"chickenBossHeadXmas", u"pellavin-edition/gfx/chickenbosshead.tga", 0),          // 96
      LoaderStep::texture(u"chickenBossWing", u"gfx/chickenbosswing.tga", 2),                               // 97
      LoaderStep::texture(u"bossClothesGloves", u"gfx/bossclothes_gloves.tga", 2),                          // 98
      LoaderStep::texture(u"bossClothesGloves_0", u"gfx/bossclothes_gloves.tga", 2).zeroOrigin(1),          // 99
      LoaderStep::texture(u"bossClothesScarf", u"gfx/bossclothes_scarf.tga", 0),                            // 100
      LoaderStep::texture(u"bossClothesScarf_0", u"gfx/bossclothes_scarf.tga", 0).zeroOrigin(0),            // 101
      LoaderStep::texture(u"bossClothesBoots", u"gfx/bossclothes_boots.tga", 0),                            // 102
      LoaderStep::texture(u"bossClothesBoots_0", u"gfx/bossclothes_boots.tga", 0).zeroOrigin(0),            // 103
      LoaderStep::texture(u"bossClothesCap", u"gfx/bossclothes_cap.tga", 0),                                // 104
      LoaderStep::texture(u"bossClothesCap_0", u"gfx/bossclothes_cap.tga", 0).zeroOrigin(0),                // 105
      LoaderStep::texture(u"bossClothesPants", u"gfx/bossclothes_pants.tga", 0),                            // 106
      LoaderStep::texture(u"bossClothesPants_0", u"gfx/bossclothes_pants.tga", 0).zeroOrigin(0),            // 107
      LoaderStep::texture(u"bossClothesCoat", u"gfx/bossclothes_coat.tga", 0),                              // 108
      LoaderStep::texture(u"bossClothesCoat_0", u"gfx/bossclothes_coat.tga", 0).zeroOrigin(0),              // 109
      LoaderStep::texture(u"bossClothesShirt", u"gfx/bossclothes_shirt.tga", 0),                            // 110
      LoaderStep::texture(u"bossClothesShirt_0", u"gfx/bossclothes_shirt.tga", 0).zeroOrigin(0),            // 111
      LoaderStep::texture(u"bossClothesUnderwear", u"gfx/bossclothes_underwear.tga", 0),                    // 112
      LoaderStep::texture(u"bossClothesUnderwear_0", u"gfx/bossclothes_underwear.tga", 0).zeroOrigin(0),    // 113
      LoaderStep::texture(u"bossClothesUndershirt", u"gfx/bossclothes_undershirt.tga", 0),                  // 114
      LoaderStep::texture(u"bossClothesUndershirt_0", u"gfx/bossclothes_undershirt.tga", 0).zeroOrigin(0),  // 115
      LoaderStep::texture(u"bossClothesNaked", u"gfx/bossclothes_naked.tga", 0),                            // 116
      LoaderStep::texture(u"bossUfo", u"gfx/ufoboss.tga", 0),                                               // 117
      LoaderStep::texture(u"lasergun", u"gfx/lasergun.tga", 0),                                             // 118
      LoaderStep::texture(u"rocket", u"gfx/rocket.tga", 0),                                                 // 119
      LoaderStep::texture(u"bossMotherHen", u"gfx/motherHen.tga", 0),                                       // 120
      LoaderStep::texture(u"eggShip", u"gfx/eggship.tga", 0),                                               // 121
      LoaderStep::texture(u"bugle", u"gfx/bugle.tga", 0),                                                   // 122
      LoaderStep::texture(u"snowFlake", u"pellavin-edition/gfx/snowflake.tga", 0),                          // 123
      LoaderStep::texture(u"hud-touchscreen", u"pellavin-edition/gfx/gui/game/hud-touchscreen.tga", 0),     // 124
      // The 88 sounds.
      LoaderStep::sound(u"mouseClick", u"sfx/clickXP.ogg", 2),                           // 125
      LoaderStep::sound(u"pop", u"sfx/pop.ogg", 3).replayInterval(0.025),                // 126
      LoaderStep::sound(u"eggSplat", u"sfx/(eggsplat,dopplered).ogg", 3),                // 127
      LoaderStep::sound(u"glassSqueak", u"sfx/(glasssqueak-long).ogg", 3),               // 128
      LoaderStep::sound(u"lightningMiss", u"sfx/(lightningMiss).ogg", 2, true),          // 129
      LoaderStep::sound(u"lightningHit", u"sfx/lightningHit.ogg", 4, true),              // 130
      LoaderStep::sound(u"plasmaMiss", u"sfx/(plasmaMiss).ogg", 2, true),                // 131
      LoaderStep::sound(u"plasmaHit", u"sfx/(plasmaHit).ogg", 4, true),                  // 132
      LoaderStep::sound(u"extraLife", u"sfx/(extraLife).ogg", 2),                        // 133
      LoaderStep::sound(u"extraMissile", u"sfx/(extraMissile).ogg", 2),                  // 134
      LoaderStep::sound(u"missileLaunch", u"sfx/(missile).ogg", 2),                      // 135
      LoaderStep::sound(u"rocketSound", u"sfx/(rocket).ogg", 3),                         // 136
      LoaderStep::sound(u"explosionMissile", u"sfx/(missileexplosion).ogg", 2),          // 137
      LoaderStep::sound(u"explosionPlayer", u"sfx/(playerexplosion).ogg", 2),            // 138
      LoaderStep::sound(u"explosionBoss", u"sfx/(bossexplosion).ogg", 1),                // 139
      LoaderStep::sound(u"explosionMedium", u"sfx/(mediumExplosion).ogg", 2),            // 140
      LoaderStep::sound(u"explosionSmall", u"sfx/(smallExplosion).ogg", 2),              // 141
      LoaderStep::sound(u"superMine", u"sfx/(superMine).ogg", 2),                        // 142
      LoaderStep::sound(u"chickPluck1", u"sfx/chicken1b1(pluck).ogg", 2),                // 143
      LoaderStep::sound(u"chickPluck2", u"sfx/chicken1b2(pluck).ogg", 2),                // 144
      LoaderStep::sound(u"chickPluck3", u"sfx/chicken2a1(pluck).ogg", 2),                // 145
      LoaderStep::sound(u"chickPluck4", u"sfx/chicken3b1(pluck).ogg", 2),                // 146
      LoaderStep::sound(u"chickPluck5", u"sfx/chicken3b2(pluck).ogg", 2),                // 147
      LoaderStep::sound(u"chickPluck6", u"sfx/chicken5b(pluck).ogg", 2),                 // 148
      LoaderStep::sound(u"chickDie1", u"sfx/chicken1a(die).ogg", 2),                     // 149
      LoaderStep::sound(u"chickDie2", u"sfx/chicken2b(die).ogg", 2),                     // 150
      LoaderStep::sound(u"chickDie3", u"sfx/chicken3a(die).ogg", 2),                     // 151
      LoaderStep::sound(u"chickDie4", u"sfx/chicken4a(die).ogg", 2),                     // 152
      LoaderStep::sound(u"chickDie5", u"sfx/chicken4b(die).ogg", 2),                     // 153
      LoaderStep::sound(u"chickDie6", u"sfx/chicken5a(die).ogg", 2),                     // 154
      LoaderStep::sound(u"chickBossCry", u"sfx/(chickbossCry).ogg", 1),                  // 155
      LoaderStep::sound(u"chickBossDie", u"sfx/(chickbossDie).ogg", 1),                  // 156
      LoaderStep::sound(u"ricochet1", u"sfx/(ricochet1).ogg", 1),                        // 157
      LoaderStep::sound(u"ricochet2", u"sfx/(ricochet2).ogg", 1),                        // 158
      LoaderStep::sound(u"ricochet3", u"sfx/(ricochet3).ogg", 1),                        // 159
      LoaderStep::sound(u"rock1", u"sfx/(rock1).ogg", 1),                                // 160
      LoaderStep::sound(u"rock2", u"sfx/(rock2).ogg", 1),                                // 161
      LoaderStep::sound(u"rock3", u"sfx/(rock3).ogg", 1),                                // 162
      LoaderStep::sound(u"rock4", u"sfx/(rock4).ogg", 1),                                // 163
      LoaderStep::sound(u"yolkCrack1", u"sfx/(yolkcrack1).ogg", 1),                      // 164
      LoaderStep::sound(u"yolkCrack2", u"sfx/(yolkcrack2).ogg", 1),                      // 165
      LoaderStep::sound(u"yolkCrack3", u"sfx/(yolkcrack3).ogg", 1),                      // 166
      LoaderStep::sound(u"yolkCrack4", u"sfx/(yolkcrack4).ogg", 1),                      // 167
      LoaderStep::sound(u"eat1", u"sfx/(eating1).ogg", 2),                               // 168
      LoaderStep::sound(u"eat2", u"sfx/(eating2).ogg", 2),                               // 169
      LoaderStep::sound(u"eat3", u"sfx/(eating3).ogg", 2),                               // 170
      LoaderStep::sound(u"eat4", u"sfx/(eating4).ogg", 2),                               // 171
      LoaderStep::sound(u"eat5", u"sfx/(eating5).ogg", 2),                               // 172
      LoaderStep::sound(u"eggShellCrack", u"sfx/(eggshellcrack).ogg", 1),                // 173
      LoaderStep::sound(u"yolkBubble", u"sfx/(bubble).ogg", 3),                          // 174
      LoaderStep::sound(u"eggDrop", u"sfx/(eggdrop).ogg", 3),                            // 175
      LoaderStep::sound(u"eggBreakSound", u"sfx/(splat).ogg", 3),                        // 176
      LoaderStep::sound(u"ufoEngine", u"sfx/(ufoEngine).ogg", 2, true),                  // 177
      LoaderStep::sound(u"saucerEngine", u"sfx/(saucer).ogg", 3),                        // 178
      LoaderStep::sound(u"redBeamSound", u"sfx/(redBeam).ogg", 2, true),                 // 179
      LoaderStep::sound(u"greenBeamSound", u"sfx/(greenBeam).ogg", 2, true),             // 180
      LoaderStep::sound(u"yolkBeamSound", u"sfx/(yolkbeam).ogg", 4, true),               // 181
      LoaderStep::sound(u"yolkBeamCharge", u"sfx/(yolkbeamcharge).ogg", 4),              // 182
      LoaderStep::sound(u"loseClothing", u"sfx/(loseclothing).ogg", 1),                  // 183
      LoaderStep::sound(u"gatlingSound", u"sfx/(gatling).ogg", 5),                       // 184
      LoaderStep::sound(u"defaultWeaponSound", u"sfx/(defaultweapon).ogg", 3),           // 185
      LoaderStep::sound(u"greenWeaponSound", u"sfx/(greenWeaponSound).ogg", 3),          // 186
      LoaderStep::sound(u"laserWeaponSound", u"sfx/(laser).ogg", 2),                     // 187
      LoaderStep::sound(u"forkWeaponSound", u"sfx/(sword).ogg", 3),                      // 188
      LoaderStep::sound(u"switchWeaponSound", u"sfx/(robot).ogg", 2),                    // 189
      LoaderStep::sound(u"powerupWeaponSound", u"sfx/(weaponPowerup).ogg", 2),           // 190
      LoaderStep::sound(u"coinSound", u"sfx/(coin).ogg", 3),                             // 191
      LoaderStep::sound(u"zap2", u"sfx/(zap2).ogg", 2),                                  // 192
      LoaderStep::sound(u"zap3", u"sfx/(zap3).ogg", 2),                                  // 193
      LoaderStep::sound(u"bugleZap", u"sfx/(buglezap).ogg", 2),                          // 194
      LoaderStep::sound(u"zigzagZap", u"sfx/(zigzagzap).ogg", 2),                        // 195
      LoaderStep::sound(u"tubePop", u"sfx/(tubepop).ogg", 3),                            // 196
      LoaderStep::sound(u"messageBeep", u"sfx/(messagebeep).ogg", 1),                    // 197
      LoaderStep::sound(u"bonusBeep", u"sfx/(beep).ogg", 2),                             // 198
      LoaderStep::sound(u"speechBeep", u"sfx/(speechbeep).ogg", 2),                      // 199
      LoaderStep::sound(u"overheatBeep", u"sfx/(overheatBeep).ogg", 2),                  // 200
      LoaderStep::sound(u"bugleBeep", u"sfx/(bugleBeep).ogg", 3),                        // 201
      LoaderStep::sound(u"overheat", u"sfx/(overheat).ogg", 2),                          // 202
      LoaderStep::sound(u"hyperspaceEngine", u"sfx/(hyperspaceengine).ogg", 1),          // 203
      LoaderStep::sound(u"hyperspaceEngineStop", u"sfx/(hyperspaceenginestop).ogg", 1),  // 204
      LoaderStep::sound(u"balloonPop", u"sfx/(balloonPop).ogg", 2),                      // 205
      LoaderStep::sound(u"balloonDeflate", u"sfx/(balloonDeflate).ogg", 3),              // 206
      LoaderStep::sound(u"sleighBells", u"sfx/(sleigh).ogg", 3),                         // 207
      LoaderStep::sound(u"needleScratch", u"sfx/(needleScratch).ogg", 1),                // 208
      LoaderStep::sound(u"cometWhoosh", u"sfx/(cometWhoosh).ogg", 1),                    // 209
      LoaderStep::sound(u"doorBell", u"sfx/(doorBell).ogg", 1),                          // 210
      LoaderStep::sound(u"skid", u"sfx/skid.ogg", 1),                                    // 211
      LoaderStep::sound(u"bonk", u"sfx/(bonk).ogg", 1),                                  // 212
      // Assets the game finds by name that the steps above miss.
      LoaderStep::texture(u"plasmaSmooth", u"gfx/plasmaSmooth.tga", 2),    // 213
      LoaderStep::texture(u"plasmaNoise", u"gfx/plasmaNoise.tga", 2),      // 214
      LoaderStep::texture(u"comet", u"gfx/comet.tga", 0),                  // 215
      LoaderStep::texture(u"cometTail", u"gfx/cometTail.tga", 0),          // 216
      LoaderStep::texture(u"asteroidLava", u"gfx/asteroidLava.tga", 0),    // 217
      LoaderStep::texture(u"confusingSign", u"gfx/confusingSign.tga", 0),  // 218
      LoaderStep::texture(u"billboard", u"gfx/billboard.tga", 0),          // 219
      LoaderStep::texture(u"grandOpening", u"gfx/grandOpening.tga", 0),    // 220
      LoaderStep::texture(u"saturn", u"gfx/saturn.tga", 0),                // 221
      LoaderStep::texture(u"enterprise", u"gfx/enterprise.tga", 0),        // 222
      LoaderStep::texture(u"energyPull2", u"gfx/energyPull2.tga", 0),      // 223
      LoaderStep::texture(u"bulletFork", u"gfx/bulletFork.tga", 0),        // 224
      LoaderStep::texture(u"sphereship", u"gfx/sphereship.tga", 0),        // 225
      LoaderStep::texture(u"yolkRaygun", u"gfx/yolkRaygun.tga", 0),        // 226
      LoaderStep::texture(u"yolkSurface", u"gfx/yolkSurface.tga", 0),      // 227
      LoaderStep::texture(u"yolkWhite", u"gfx/yolkWhite.tga", 0),          // 228
      LoaderStep::texture(u"yolkYolk", u"gfx/yolkYolk.tga", 0),            // 229
      LoaderStep::texture(u"redherring", u"gfx/redherring.tga", 0),        // 230
      LoaderStep::texture(u"scooter", u"gfx/scooter.tga", 0),              // 231
      LoaderStep::stream(u"musicWin", u"sfx/music/QX7WinTheme.ogg"),       // 232
      LoaderStep::run(&settleLanguage),                                    // 233
      LoaderStep::run(&setLanguage),                                       // 234
      LoaderStep::run([](Loader& loader) { loadFontPages(loader, 0); }),   // 235
      LoaderStep::run([](Loader& loader) { loadFontPages(loader, 1); }),   // 236
      LoaderStep::run([](Loader& loader) { loadFontPages(loader, 2); }),   // 237
      LoaderStep::run([](Loader& loader) { loadFontPages(loader, 3); }),   // 238
      LoaderStep::run([](Loader& loader) { loadFontPages(loader, 4); }),   // 239
      LoaderStep::run([](Loader& loader) { buildFont(loader, 0); }),       // 240
      LoaderStep::run([](Loader& loader) { buildFont(loader, 1); }),       // 241
      LoaderStep::run([](Loader& loader) { buildFont(loader, 2); }),       // 242
      LoaderStep::run([](Loader& loader) { buildFont(loader, 3); }),       // 243
      LoaderStep::run([](Loader& loader) { buildFont(loader, 4); }),       // 244
      LoaderStep::run(&finish),                                            // 245
  };
  return manifest;
}

// Performs nothing; its use is the step it takes up. bYieldAfterStep starts as true, so the
// loader's first tick ends right after this step, and a frame with the bar at 1/245 can be drawn
// before the second step starts on the music. Without it, that first frame would have to wait for
// the stream.
void LoaderManifest::showEmptyBar(Loader&) {}

void LoaderManifest::applyConfiguration(Loader& loader) {
  XAF_ASSERT(global);
  // The graphics object's current mode overwrites the configured one before the configuration is
  // applied. If the configuration says windowed while the graphics object is in full screen,
  // bFullScreen becomes true and applyConfiguration works with that. Without a graphics object the
  // configured value stays.
  if (xaf->pXafGraphics) global->gameConfiguration->bFullScreen = xaf->pXafGraphics->bFullScreen;
  global->applyConfiguration(-1, -1);
  // The loader tests this flag right after the step returns and clears it, so the tick ends here
  // whatever is left of its quarter second, and step 4 waits for the next tick. A frame can be
  // drawn in between with the configuration already applied.
  loader.bYieldAfterStep = true;
}

// The stream is registered by step 2 and the configuration is in effect since step 3, so the music
// can accompany the rest of the loading. Moved before step 2, the lookup by name would have no
// stream to find. Without an audio object nothing is played, but the stream stays registered.
void LoaderManifest::startMenuMusic(Loader&) {
  SoundStream* music = findSoundStream(u"musicMenu");
  if (xaf->pXafAudio) xaf->pXafAudio->setCurrentMusic(music);
}

// Settles which language the program runs in and leaves its index in defaultLanguage, or opens the
// screen that will. A singleLanguage of 0 or more wins over everything. Otherwise the value
// already in defaultLanguage decides: 3, for instance, is kept; -2 asks for detection; any other
// negative value, such as -1, lets the user choose. The text table is not switched here. That is
// left to setLanguage, the next step, because in the last case the answer comes only frames later.
void LoaderManifest::settleLanguage(Loader&) {
  Xaf& engine = *xaf;
  // Index 0 is a language too, so only negative values mean that no single language is set. The
  // early return also skips the checks below: a single-language program is not asked for the font
  // archives and flags of the other languages.
  if (engine.singleLanguage >= 0) {
    engine.defaultLanguage = engine.singleLanguage;
    logMessage(STEP_FUNCTION, formatString(u"Single language mode (%d).", engine.singleLanguage));
    return;
  }
  // Logs the value as it was found, before detection or the user replaces it, so -2 or -1 can
  // appear here.
  logMessage(STEP_FUNCTION, formatString(u"Multilanguage mode (%d).", engine.defaultLanguage));

  // Every language the user may pick must have its font archive and a flag to show.
  const Language& table = textTable();
  for (std::int32_t language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    // Languages that the table reports as unavailable need neither an archive nor a flag, so a
    // partial set of languages passes.
    if (!table.isLanguageAvailable(language)) continue;
    // Both lookups name the language explicitly, because the table has not been switched yet and
    // would otherwise answer for its current language. Should two languages share a code page, the
    // same archive is checked twice.
    const UString codePage = table.getText(language, LANGUAGECODEPAGE);
    const UString isoCode = table.getText(language, LANGUAGEISOCODE);
    // Built like the archive name in Loader::fontRes: for code page 1252 it is the data path
    // followed by ".1252". When hq2x is 2 the checked name ends in ".1252.hq2x"; other values add
    // no suffix.
    UString fontArchive = Global::getDataFilePath() + u"." + codePage;
    if (engine.hq2x == 2) fontArchive += u".hq2x";
    engine.pFileManager->verifyFileDisk(fontArchive);
    // The index must lie below the number of skins: index 4 needs at least 5. A negative index is
    // refused as well, because the cast to std::size_t turns -1 into the largest value of that
    // type. The condition is written out with a direct call to ErrorManager::error, not with
    // XAF_ASSERT, so that the message can carry STEP_FUNCTION as its function; the file and line
    // are still those of this place.
    if (!(findTexture(u"languageFlags")->skins.size() >
          static_cast<std::size_t>(ContextLanguageSelect::isoCode2skinIndex(isoCode))))
      ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", u"Assertion failed.",
                          "FIND_RESOURCE(Texture,TT(\"languageFlags\"))->skins.size()>"
                          "ContextLanguageSelect::isoCode2skinIndex(isoCode)",
                          STEP_FUNCTION, getFileName(fromUtf8(__FILE__)), __LINE__);
  }

  // The order of the two tests matters, since -2 is also below 0 and would otherwise open the
  // selection. A value of 0 or more passes both and stays as it is.
  if (engine.defaultLanguage == -2) {
    engine.defaultLanguage = ContextLanguageSelect::autodetectLanguage();
  } else if (engine.defaultLanguage < 0) {
    // The selection stores the choice and finishes; the loader goes on once it is the top again.
    XAF_ASSERT(global && global->contextManager);
    // When this step returns, the choice has not been made and defaultLanguage is still negative.
    // What keeps setLanguage from using it is the loader's own test after each step: it sees
    // another screen on top, ends the tick and sets bYieldAfterStep. The first tick after the
    // selection then performs just step 234.
    global->contextManager->push(new ContextLanguageSelect);
  }
}

// Switches the text table to the settled language. It is a step of its own because the selection
// screen may stand between it and settleLanguage; called at the end of that function, it could
// pass on a negative index. It must also come before the font steps, which take their code page
// from the table's current language: with another language still set, they could load the pages of
// a different code page.
void LoaderManifest::setLanguage(Loader&) { textTable().setLanguage(xaf->defaultLanguage); }

// Loads the page textures and the code-point table for one row of FONTS and registers them by
// name; no FontQuad exists yet. Loading and building are separate steps, so the loader can end its
// tick between the two and the bar moves for each.
void LoaderManifest::loadFontPages(Loader& loader, std::size_t font) {
  // The index is checked: 0 to 4 are valid, and 5 throws std::out_of_range where operator[] would
  // read past the array.
  const FontSetup& setup = FONTS.at(font);
  // The empty code page stands for the current language's, and during an archive-building run it
  // also makes fontRes collect the files of every language. The empty prefix leaves the paths as
  // they are: for row 0 and code page 1252 the first page is "gfx/font/1252/font-tiny-1.tga",
  // registered as "fontTinyTex1". The leading false means that the pages are kept and not merely
  // read.
  loader.fontRes(false, setup.texName, u"", setup.fontName, u"");
}

// Makes the FontQuad of one row of FONTS from the pages that loadFontPages registered, so it
// depends on that step having run with the same index. The row's values go in first, then the
// pages, the composed characters and the scaling, and the cache is created when all of them are in
// place. At the end the font can be reached in two ways: through its pointer in the globals and
// through its resource name.
void LoaderManifest::buildFont(Loader&, std::size_t font) {
  XAF_ASSERT(global);
  const FontSetup& setup = FONTS.at(font);
  // Held here until registered, so a font whose pages fail is not left behind.
  auto quad = std::make_unique<FontQuad>();
  quad->spaceWidth = setup.spaceWidth;
  quad->letterSpacing = setup.letterSpacing;
  quad->fontUppercaseLineRaw = setup.capTop;
  quad->fontLowercaseLineRaw = setup.lowercaseTop;
  // Both cache settings are stored before createFontCache runs further down; set after it, they
  // would come too late for that call.
  quad->bUseFontCache = setup.bFontCache;
  quad->bWhiteCacheBackground = setup.bWhiteCacheBackground;
  // The tiny font's single page starts at '!' and keeps the constructor's name; it composes no
  // accents.
  const bool bTiny = font == 0;
  // Tied to the order of FONTS: index 0 is the row "fontTiny". Moving the row without changing
  // this test would give the special setup to another font.
  if (bTiny) {
    // Adds one texture under the exact name that fontRes gave page 1, "fontTinyTex" plus the
    // number. 0x21 is 33, one past the space at 32, so the page's first glyph belongs to code 33
    // and the page holds none for the space.
    quad->addSourceTexture(findTexture(u"fontTinyTex1"), 0x21);
  } else {
    // Takes the name without a number, "fontSmallTex" for row 1, while the pages are registered as
    // "fontSmallTex1" and so on, and extra pages as "fontSmallTexExtra1". How many there are
    // depends on the files found for the code page, so no count is given here.
    quad->addAllSourceTextures(setup.texName);
    quad->setupCompositeChars();
  }
  if (setup.bScreenScaling) quad->enableScreenScaling();
  quad->createFontCache();
  // setup.pointer is a pointer to a member of Global, so one line serves every font: row 1 sets
  // global->fontSmall, row 3 global->fontMedium. Code that reads such a pointer, like the standard
  // theme's maker with fontSmall, has to run after this step.
  global->*setup.pointer = quad.get();
  // release gives the object up for registration, and quad is null from then on. That is why the
  // pointer in the globals is set first: after this line quad.get() would yield null.
  registerResource(quad.release(), setup.resourceName);
}

// Ends the loading. initPostLoader runs with the assets registered and the font pointers set,
// which is why this is the last entry of the manifest. When the step returns, loadStuff reports
// 245, the bar is set to 1, and tickContents ends the tick, either because the loader is no longer
// on top or because no steps remain.
void LoaderManifest::finish(Loader& loader) {
  XAF_ASSERT(global);
  global->initPostLoader();
  loader.bFinished = true;
}
