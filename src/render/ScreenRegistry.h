#pragma once
// The game's screens by name, for code that must make a screen of a later folder: the application
// globals make the loading screen, the title screens, the main menu, the crash report and the two
// persistent backgrounds here, and the front end and the career screens push the career, upload
// and network screens the same way. The registry is a seam keyed by the screen's name: the folder
// that builds a screen fills its name with a file-scope Filler:
//
//   namespace {
//   Context* makeLogoSplash() { return new LogoSplashContext; }
//   const ScreenRegistry::Filler logoSplash(ScreenRegistry::LOGO_SPLASH, &makeLogoSplash);
//   }  // namespace
//
// Every name has its filler in the program: creating a screen of a name that nothing fills is a
// fatal error that names the screen.

#include <cstdint>

#include "core/UString.h"
#include "runtime/Seam.h"

class Context;

class ScreenRegistry : public Seam<struct ScreenRegistryTag, Context* (*)(), UString> {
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
