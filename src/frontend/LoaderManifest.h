#pragma once
// What the loading screen does, one step per call, in order: every music stream, sound and texture
// the game finds by name, and the few steps that are no plain load (the configuration, the menu
// music, the language). The order is binding: the step number is the progress shown, the menu
// music starts only after it is loaded, and the language needs the flag texture.
//
// Every step is data: a kind, the resource's name and file, its flags, and what is set on it after
// loading. The steps that are no asset load run a function of the loader.

#include <array>
#include <cstdint>
#include <vector>

#include "core/UString.h"

class FontQuad;
class Global;
class Loader;

// One of the five fonts: where its pages come from and how its glyphs are set.
struct FontSetup {
  const char16_t* resourceName;  // the font's registered name
  FontQuad* Global::*pointer;    // and its pointer in the globals
  const char16_t* texName;       // the pages' registered base name
  const char16_t* fontName;      // the pages' file base name
  std::int32_t spaceWidth;       // the advance of a symbol without glyph (the space)
  std::int32_t letterSpacing;    // added after every glyph; -1 lets outlines overlap
  std::int32_t capTop;           // from a glyph's top to the capitals' top
  std::int32_t lowercaseTop;     // and to the lower-case letters' top
  bool bFontCache;
  bool bWhiteCacheBackground;
  bool bScreenScaling;  // requested only; granted where the platform scales fonts
};

struct LoaderStep {
  enum class Kind : std::uint8_t {
    ACTION,            // runs action
    STREAM,            // a music stream, always looping
    SOUND,             // a sound with its voices; flags bit 0 loops
    TEXTURE,           // a texture from the main archive
    LANGUAGE_TEXTURE,  // a texture read while the language archive is mounted
  };
  using Action = void (*)(Loader& loader);

  Kind kind = Kind::ACTION;
  const char16_t* name = nullptr;  // the registered name
  const char16_t* path = nullptr;  // the file in the mounted archives
  std::int32_t flags = 0;          // texture flags, or sound and stream flags
  std::int32_t voices = 0;         // a sound's most simultaneous playbacks
  Action action = nullptr;

  // --- set after loading ---
  // Anchors of the skins from skin 0 on (keypad numbering); 0 keeps the image's own.
  std::array<std::int8_t, 5> skinAnchors{};
  std::int8_t everySkinAnchor = 0;  // the anchor of every skin; 0: none
  std::int8_t zeroOriginSkin = -1;  // the skin whose origin becomes (0, 0, 0); -1: none
  double minReplayInterval = 0.0;   // a sound's shortest time between two voice starts

  // --- building the table ---
  static constexpr LoaderStep stream(const char16_t* name, const char16_t* path) {
    LoaderStep step;
    step.kind = Kind::STREAM, step.name = name, step.path = path, step.flags = 1;
    return step;
  }
  static constexpr LoaderStep sound(const char16_t* name, const char16_t* path, std::int32_t voices,
                                    bool bLoop = false) {
    LoaderStep step;
    step.kind = Kind::SOUND, step.name = name, step.path = path, step.flags = bLoop ? 1 : 0, step.voices = voices;
    return step;
  }
  static constexpr LoaderStep texture(const char16_t* name, const char16_t* path, std::int32_t flags) {
    LoaderStep step;
    step.kind = Kind::TEXTURE, step.name = name, step.path = path, step.flags = flags;
    return step;
  }
  static constexpr LoaderStep run(Action action) {
    LoaderStep step;
    step.action = action;
    return step;
  }
  constexpr LoaderStep anchors(std::array<std::int8_t, 5> perSkin) const {
    LoaderStep step = *this;
    step.skinAnchors = perSkin;
    return step;
  }
  constexpr LoaderStep anchorEverySkin(std::int8_t anchor) const {
    LoaderStep step = *this;
    step.everySkinAnchor = anchor;
    return step;
  }
  constexpr LoaderStep zeroOrigin(std::int8_t skin) const {
    LoaderStep step = *this;
    step.zeroOriginSkin = skin;
    return step;
  }
  constexpr LoaderStep replayInterval(double seconds) const {
    LoaderStep step = *this;
    step.minReplayInterval = seconds;
    return step;
  }
  constexpr LoaderStep inLanguageArchive() const {
    LoaderStep step = *this;
    step.kind = Kind::LANGUAGE_TEXTURE;
    return step;
  }
};

class LoaderManifest {
 public:
  // The five fonts in loading order: tiny, small, small outline, medium, large. The tiny font has
  // one page numbered from '!' and no composites; the others take all their pages and compose.
  static const std::array<FontSetup, 5> FONTS;

  // The program's steps, step 1 first.
  static const std::vector<LoaderStep>& steps();

  // --- the steps that are no plain load ---
  // Nothing: the first frame shows the empty bar.
  static void showEmptyBar(Loader& loader);
  // Keeps the full-screen state the engine started with in the game configuration, applies the
  // configuration at the current video size, and ends the loader's tick.
  static void applyConfiguration(Loader& loader);
  // Plays "musicMenu" as the current music while loading goes on.
  static void startMenuMusic(Loader& loader);
  // Settles defaultLanguage: the static configuration's single language; or, after checking the
  // font archive and the flag of every allowed language, the system's language (-2) or the
  // language selection pushed over the loader (-1).
  static void settleLanguage(Loader& loader);
  // Makes defaultLanguage the text table's language.
  static void setLanguage(Loader& loader);
  // Loads the pages and table of the font of that index into FONTS (Loader::fontRes).
  static void loadFontPages(Loader& loader, std::size_t font);
  // Builds the font of that index from its pages with its settings, registers it and keeps it in
  // its pointer of the globals.
  static void buildFont(Loader& loader, std::size_t font);
  // Builds the first screens over the loader and finishes it.
  static void finish(Loader& loader);
};
