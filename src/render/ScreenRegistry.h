#pragma once
// The game's screens by name, for code that must make a screen of a later folder: the application
// globals make the loading screen, the title screens, the main menu, the crash report and the two
// persistent backgrounds here, and the front end and the career screens push the career, upload
// and network screens the same way. The folder that builds a screen registers its factory under
// the screen's name with a file-scope Filler:
//
//   namespace {
//   Context* makeLogoSplash() { return new LogoSplashContext; }
//   const ScreenRegistry::Filler logoSplash(ScreenRegistry::LOGO_SPLASH, &makeLogoSplash);
//   }  // namespace
//
// Every name has its filler in the program: asking for a name that nothing has registered is a
// fatal error that names the screen.
// Like the seams, the registry is fixed program data, filled before main.

#include <cstdint>

#include "core/UString.h"
#include "runtime/Seam.h"

class Context;

class ScreenRegistry {
 public:
  using Factory = Context* (*)();

  // --- the names the application globals make ---
  static constexpr const char16_t* LOADER = u"Loader";
  static constexpr const char16_t* MAIN_MENU = u"ContextMainGame";
  static constexpr const char16_t* INTRO_STORY = u"IntroStoryContext";
  static constexpr const char16_t* LOGO_SPLASH = u"LogoSplashContext";
  static constexpr const char16_t* CRASH_REPORT = u"ContextErrorReport";
  static constexpr const char16_t* BACKGROUND = u"BackgroundStarfieldContext";
  static constexpr const char16_t* SNOWFALL = u"SnowfallContext";
  // --- the names the front end pushes ---
  static constexpr const char16_t* SCORE_OPTIONS = u"ContextScoreOptions";
  static constexpr const char16_t* NETWORK_WIZARD = u"ContextNetworkWizard1";
  static constexpr const char16_t* CAREER = u"ContextCareer";
  // --- the names the career screens push ---
  static constexpr const char16_t* CAREER_UPLOAD = u"ContextCareerUpload";
  // The net manager takes the game's arguments: it is made through NetManagerScreenSeam.
  static constexpr const char16_t* NET_MANAGER = u"ContextNetManager";

  // Registers a factory at program start-up; one filler per name in the program.
  class Filler {
   public:
    Filler(const char16_t* name, Factory factory) { fill(name, factory); }
  };

  // Replaces the factory of a name and returns the one it had (null for none); a null factory
  // removes the name. A test puts back what it replaced.
  static Factory fill(const UString& name, Factory factory);
  // The factory registered under a name; null for none.
  static Factory get(const UString& name);
  // A new screen of that name, from its factory; a fatal error "No screen is registered under the
  // name '<name>'." when it has none. The caller owns it until it is pushed.
  static Context* create(const UString& name);
  // A new net manager screen for a game of that type (the net role's game types), from
  // NetManagerScreenSeam; the same fatal error, naming NET_MANAGER, while the seam is empty.
  static Context* createNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
};

// Makes the net manager screen that starts a game: the game type, whether it is a friends game
// (matched by keyword) and whether ongoing games are to be left out of the match.
using NetManagerScreenSeam =
    Seam<struct NetManagerScreenSeamTag, Context* (*)(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch)>;
