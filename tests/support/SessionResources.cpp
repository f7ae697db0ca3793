#include "support/SessionResources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "core/AssetList.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "generated/TextKey.h"
#include "platform/VorbisEncoder.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "support/AudioTestSupport.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessEngine.h"

namespace sessiontest {

namespace {

// What the game code looks up by name in the tests that run a session.
const char16_t* const FIXTURE_FONTS[] = {u"fontTiny", u"fontSmall", u"fontSmallOutline", u"fontMedium", u"fontLarge"};

const char16_t* const FIXTURE_SOUNDS[] = {
    // The HUD's and the ship's.
    u"bonusBeep", u"extraLife", u"extraMissile", u"messageBeep", u"speechBeep", u"overheat", u"overheatBeep",
    u"explosionPlayer",
    // The weapons', the super weapon's and the beams'.
    u"defaultWeaponSound", u"forkWeaponSound", u"gatlingSound", u"greenWeaponSound", u"missileLaunch", u"superMine",
    u"explosionMissile", u"greenBeamSound", u"redBeamSound", u"yolkBeamSound",
    // The controller's states: the planet's and the game's end, the jump between planets.
    u"soundMinorWin", u"soundGameOver", u"hyperspaceEngine", u"hyperspaceEngineStop",
    // The persistent weapons'.
    u"laserWeaponSound", u"lightningMiss", u"lightningHit", u"plasmaMiss", u"plasmaHit",
    // The pickups'.
    u"coinSound", u"eat1", u"eat2", u"eat3", u"eat4", u"eat5", u"switchWeaponSound", u"powerupWeaponSound",
    // The menus'.
    u"mouseClick", u"pop"};

// The seven game streams and the menus' stream.
const char16_t* const FIXTURE_MUSIC[] = {u"musicGame1", u"musicGame2", u"musicGame3", u"musicBossFight",
                                         u"musicYolk",  u"musicWin",   u"musicTheme", u"musicMenu"};

struct FixtureSkins {
  const char16_t* name;
  std::vector<GlyphBox> boxes;
};

// Each texture with its frames, where a test measures them of the size the asset list records.
const std::vector<FixtureSkins>& fixtureSkins() {
  static const std::vector<FixtureSkins> table = {
      // The shots and their hit effects.
      {u"bulletDefault", {{8, 16}, {12, 20}}},
      {u"bulletFork", {{10, 18}, {12, 22}}},
      {u"bulletNeutron", {{6, 12}, {8, 14}, {10, 16}}},
      {u"bulletGatling", {{16, 16}, {SessionResources::GATLING_RAY_LENGTH, 8}}},
      {u"flareSmall", {{16, 16}, {16, 16}, {16, 16}, {16, 16}}},
      {u"flareBig", {{64, 64}}},
      {u"spark", {{16, 4}, {16, 4}}},
      {u"glint", {{16, 16}}},
      // The ship's hull frames, its prediction marker and its thruster flames.
      {u"spaceship", std::vector<GlyphBox>(5, GlyphBox{64, 64})},
      {u"networkPredictor", {{16, 16}}},
      {u"exhaustSpaceship", std::vector<GlyphBox>(4, GlyphBox{32, 32})},
      // The ship's add-ons (the spin shield's arc as wide as the asset list records it), the frames
      // of its explosion and the super missile.
      {u"ring", std::vector<GlyphBox>(4, GlyphBox{64, 16})},
      {u"fryingPan", std::vector<GlyphBox>(6, GlyphBox{96, 64})},
      {u"energyPull2", {{SessionResources::SPIN_SHIELD_ARC_WIDTH, 32}}},
      {u"smoke", {{32, 32}, {32, 32}}},
      {u"explosion", {{32, 32}, {32, 32}}},
      {u"superMissile", std::vector<GlyphBox>(4, GlyphBox{32, 64})},
      // The enemy shots.
      {u"bulletPurpleBolt", {{16, 16}}},
      {u"bulletZigZag", {{16, 16}}},
      {u"thickLaser", {{SessionResources::THICK_LASER_LENGTH, 32}}},
      {u"taperBeamGreen", {{256, 32}}},
      {u"taperBeamRed", {{256, 32}}},
      {u"taperBeamYolk", {{256, 32}}},
      // The pickups (the frame sets the reach) and the reserved atom's glow.
      {u"coin", std::vector<GlyphBox>(8, GlyphBox{32, 32})},
      {u"food", std::vector<GlyphBox>(9, GlyphBox{48, 48})},
      {u"redherring", {{48, 48}}},
      {u"giftbox", std::vector<GlyphBox>(4, GlyphBox{48, 48})},
      {u"giftbow", std::vector<GlyphBox>(4, GlyphBox{48, 48})},
      {u"atom", std::vector<GlyphBox>(8, GlyphBox{48, 48})},
      {u"circleBlur", std::vector<GlyphBox>(5, GlyphBox{64, 64})},
      // The starfield's layers.
      {u"starfield", {{16, 16}}},
      {u"starfieldHyperspace", {{16, 16}}},
      // The HUD's: panels, bars, the notice plate, buttons and the scoreboard, each of its own size.
      {u"hud", {{200, 40}, {180, 36}, {180, 34}, {120, 10}, {210, 30}}},
      {u"progressBoss", {{200, 22}, {196, 18}}},
      {u"crosshair", {{32, 32}}},
      {u"hud-touchscreen", {{50, 50}, {48, 48}, {46, 46}, {44, 44}, {42, 42}}},
      {u"gui-game-scoreboard", {{210, 100}}},
      // The in-game overlays': the dialog and button frames, the edit box and the players' pointers.
      {u"gui-game-button", std::vector<GlyphBox>(3, GlyphBox{64, 50})},
      {u"gui-game-editbox", std::vector<GlyphBox>(2, GlyphBox{64, 50})},
      {u"mousePointer", {{32, 32}}},
  };
  return table;
}

// The skins the code uses of a listed texture: as many as the row names, and every frame of an
// animation.
int skinCountOf(const AssetRow& row) {
  int count = std::max(row.skins, static_cast<int>(row.roles.size()));
  const auto frames = row.params.find("frames");
  if (frames != row.params.end()) count = std::max(count, std::atoi(frames->second.c_str()));
  return std::clamp(count, 1, 64);
}

// The cell of a listed texture: its "cell=<width>x<height>" up to 64 × 64 for a texture of a few
// skins, else 32 × 32 (every texture stays within one 256 × 256 page).
GlyphBox cellOf(const AssetRow& row) {
  const auto found = row.params.find("cell");
  int width = 0, height = 0;
  if (skinCountOf(row) <= 8 && found != row.params.end() &&
      std::sscanf(found->second.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
    return GlyphBox{std::min(width, 64), std::min(height, 64)};
  return GlyphBox{32, 32};
}

}  // namespace

// ---- texts ----

SessionTexts::SessionTexts() {
  for (auto& row : texts)
    for (auto& text : row) text = u"";
  current = 0;
  // What the fonts read.
  set(FontTexts::CODEPAGE_KEY, u"1252");
  set(FontTexts::COMPOSITECHARS_KEY, u"No");
  set(THOUSANDSEPARATOR, u",");
  set(PLAYERJOINED, u"%s joined the game.");
  set(PLAYERLEFT, u"%s left the game.");
  const char16_t* bonuses[] = {u"Pecking order",  u"Extra life!", u"Extra missile!", u"Max power!",
                               u"Weapon switch",  u"Firepower",   u"Multi-kill",     u"Charity",
                               u"Super size me!", u"Clean sweep", u"Early bird",     u"Career medals awarded"};
  for (int i = 0; i < 12; ++i) set(BONUSNAME0 + i, bonuses[i]);
  const char16_t* weapons[] = {u"Ion blaster",     u"Neutron gun",  u"Laser", u"Utensil poker",
                               u"Lightning fryer", u"Plasma rifle", u"Boron"};
  for (int i = 0; i < 7; ++i) set(WEAPONNAME0 + i, weapons[i]);
}

void SessionTexts::set(int key, const UString& text) {
  owned[key] = text;
  texts[0][key] = owned[key].c_str();
}

// ---- resources ----

SessionResources::SessionResources(Xaf& engine, std::vector<UString> damagedSounds)
    : engine(engine), damagedSounds(std::move(damagedSounds)) {
  ResourceManager& manager = *engine.pResourceManager;
  for (const char16_t* name : FIXTURE_FONTS) {
    textures.push_back(makeUniformPage(94, 4, 8));
    auto font = std::make_unique<FontQuad>();
    font->addSourceTexture(textures.back().get(), u'!');
    font->updateScale();
    manager.addResource(font.get(), name);
    resources.push_back(std::move(font));
  }
  for (const FixtureSkins& skins : fixtureSkins()) addSkins(skins.name, skins.boxes);
  soundFolder = std::make_unique<testsupport::TempFolder>();
  addSounds(std::vector<UString>(std::begin(FIXTURE_SOUNDS), std::end(FIXTURE_SOUNDS)));
  for (const char16_t* name : FIXTURE_MUSIC) addMusic(name, 1);
}

// Fonts, sounds and streams first, then the textures the fonts are drawn from, then the files.
SessionResources::~SessionResources() {
  resources.clear();
  textures.clear();
  soundFolder.reset();
}

void SessionResources::useScriptedAudio(Xaf& engine) {
  delete engine.pXafAudio;
  std::vector<platform::AudioDeviceInfo> devices = {{"Speakers", "scripted", platform::AUDIO_DEVICE_ENABLED}};
  engine.pXafAudio = new XafAudio(
      *engine.pConfig, std::make_unique<testsupport::ScriptedAudioBackend>(
                           devices, std::set<int>{}, std::make_shared<testsupport::ScriptedAudioBackend::Record>()));
  coreServices().audio = engine.pXafAudio;
}

void SessionResources::giveFontsTo(Global& globals) const {
  globals.fontTiny = findFont(u"fontTiny");
  globals.fontSmall = findFont(u"fontSmall");
  globals.fontSmallOutline = findFont(u"fontSmallOutline");
  globals.fontMedium = findFont(u"fontMedium");
  globals.fontLarge = findFont(u"fontLarge");
}

void SessionResources::addSkins(const UString& name, const std::vector<GlyphBox>& boxes) {
  textures.push_back(makeGlyphPage(boxes, [](int, int, int) { return 0xFFFFFFFFu; }));
  registerTextureAs(*engine.pResourceManager, *textures.back(), name);
}

void SessionResources::addSounds(const std::vector<UString>& names, std::int32_t flags) {
  for (const UString& name : names)
    if (!sounds.count(name)) addSound(name, flags);
}

void SessionResources::addListedAssets(const std::filesystem::path& listFolder) {
  AssetList list;
  std::string error;
  if (!list.loadFolder(listFolder, error)) ErrorManager::error(u"The asset list does not load: %hs", error.c_str());
  for (const AssetRow& row : list.getRows()) {
    for (const std::string& narrowName : row.names) {
      const UString name = fromUtf8(narrowName);
      if (isResourceRegistered(name)) continue;
      if (row.kind == AssetRow::Kind::TEXTURE)
        addSkins(name, std::vector<GlyphBox>(static_cast<std::size_t>(skinCountOf(row)), cellOf(row)));
      else if (row.kind == AssetRow::Kind::SOUND)
        addSound(name, row.flags);
      else if (row.kind == AssetRow::Kind::STREAM)
        addMusic(name, row.flags);
    }
  }
}

int SessionResources::voicesOf(const UString& name) const {
  Sound* found = sounds.at(name);
  return found->pSample ? engine.pXafAudio->getMixer().sampleGetChannels(found->pSample) : 0;
}

// Every sound and music stream is the same short tone, each in its own file.
UString SessionResources::toneFile(const UString& name) {
  static const std::vector<std::uint8_t> tone = platform::VorbisEncoder::encodeTone(22050, 1, 2205);
  const std::string file = (soundFolder->path() / (toUtf8(name) + ".ogg")).string();
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) ErrorManager::error(u"Cannot write the fixture sound %hs.", file.c_str());
  std::fwrite(tone.data(), 1, tone.size(), out);
  std::fclose(out);
  return fromUtf8(file);
}

void SessionResources::addSound(const UString& name, std::int32_t flags) {
  if (std::find(damagedSounds.begin(), damagedSounds.end(), name) != damagedSounds.end()) {
    addDamagedSound(name, flags);
    return;
  }
  auto sound = std::make_unique<Sound>(flags, 64, toneFile(name));
  sounds[name] = sound.get();
  engine.pResourceManager->addResource(sound.get(), name);
  resources.push_back(std::move(sound));
}

void SessionResources::addDamagedSound(const UString& name, std::int32_t flags) {
  const std::string file = (soundFolder->path() / (toUtf8(name) + ".ogg")).string();
  testsupport::writeFile(file, std::string(400, 'x'));
  FileManager& files = *engine.pFileManager;
  const bool bDelayed = std::exchange(files.bEnableDelayedLoad, true);
  auto* sound = new Sound(flags, 64, fromUtf8(file));
  files.bEnableDelayedLoad = bDelayed;
  sounds[name] = sound;
  // The holder the program's start-up makes, deleted with the globals.
  if (global && !global->resourceHolder) global->resourceHolder = new XafBase;
  registerResource(sound, name);
}

void SessionResources::addMusic(const UString& name, std::int32_t flags) {
  auto stream = std::make_unique<SoundStream>(flags, toneFile(name));
  music[name] = stream.get();
  engine.pResourceManager->addResource(stream.get(), name);
  resources.push_back(std::move(stream));
}

}  // namespace sessiontest
