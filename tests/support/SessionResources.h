#pragma once
// What the game code of a session looks up on a headless engine (tests/support/HeadlessEngine.h):
// the English row of a text table, and the fixture resources registered under the names the game
// code asks for: fonts, skins, sounds and music streams. The session harness runs its sessions on
// them, and so does the fuzz targets' session world, which adds every other texture, sound and
// music stream of the asset list.
//
//   SessionResources::useScriptedAudio(engine);   // sounds load and start voices, nothing is heard
//   SessionTexts texts;                           // engine.pLanguage = &texts
//   SessionResources resources(engine);           // before the session starts, gone after it

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/UString.h"
#include "runtime/TextTable.h"
#include "support/GlyphPages.h"

class Global;
class Sound;
class SoundStream;
class Texture;
class Xaf;
class XafBase;

namespace testsupport {
class TempFolder;
}

namespace sessiontest {

// The English row of the text table: the empty text everywhere but where a test or the harness
// sets one.
class SessionTexts : public TextTable {
 public:
  SessionTexts();
  void set(int key, const UString& text);

 private:
  std::map<int, UString> owned;
};

class SessionResources {
 public:
  // The width of the gatling's ray skin: the ray's length, as the asset list records it.
  static constexpr int GATLING_RAY_LENGTH = 128;
  // The width of the spin shield's arc skin, as the asset list records it.
  static constexpr int SPIN_SHIELD_ARC_WIDTH = 96;
  // The width of the thick laser's skin: the ray's length.
  static constexpr int THICK_LASER_LENGTH = 256;

  // Registers the fixture fonts, skins, sounds and music streams (the tables at the top of
  // SessionResources.cpp) with the engine's resource manager. The sounds named in damagedSounds
  // get a file that does not decode and are made and held as the loader makes and holds its
  // sounds: with delayed loading (the file only verified, then handed to the decoding thread), as
  // children of the globals' resource holder, which a session's start readies and which the
  // globals delete. The globals must exist when one is named.
  explicit SessionResources(Xaf& engine, std::vector<UString> damagedSounds = {});
  // The resources leave the resource manager; the engine stays.
  ~SessionResources();
  SessionResources(const SessionResources&) = delete;
  SessionResources& operator=(const SessionResources&) = delete;

  // The engine's audio service on a scripted device: sounds load and start voices (counted by
  // voicesOf, since nothing is mixed) and nothing is heard.
  static void useScriptedAudio(Xaf& engine);
  // The globals hold the fixture fonts as the loader leaves them.
  void giveFontsTo(Global& globals) const;

  // Registers a texture under name with one skin per box, each as wide and tall as its box.
  void addSkins(const UString& name, const std::vector<GlyphBox>& boxes);
  // Registers a fixture sound under each name not registered yet, with the Sound flags given (1:
  // the voices loop).
  void addSounds(const std::vector<UString>& names, std::int32_t flags = 0);
  // Every texture, sound and music stream of the asset list in the folder whose name is not
  // registered yet: a texture with as many skins as the code uses of it, each of its cell size
  // (32 × 32 where the row gives none), and every sound and stream the fixtures' tone. Ends the
  // program when the list does not load.
  void addListedAssets(const std::filesystem::path& listFolder);

  // A fixture sound or music stream by its resource name.
  Sound* soundOf(const UString& name) const { return sounds.at(name); }
  SoundStream* musicOf(const UString& name) const { return music.at(name); }
  // Voices of a fixture sound now playing: nothing is mixed, so every voice started stays (up to
  // 64 per sound).
  int voicesOf(const UString& name) const;

 private:
  // A file of the fixtures' tone, named after the resource.
  UString toneFile(const UString& name);
  void addSound(const UString& name, std::int32_t flags);
  void addDamagedSound(const UString& name, std::int32_t flags);
  void addMusic(const UString& name, std::int32_t flags);

  Xaf& engine;
  std::unique_ptr<testsupport::TempFolder> soundFolder;
  std::vector<std::unique_ptr<XafBase>> resources;  // fonts, sounds and streams
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<UString> damagedSounds;
  std::map<UString, Sound*> sounds;
  std::map<UString, SoundStream*> music;
};

}  // namespace sessiontest
