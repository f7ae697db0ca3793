#pragma once
// The application globals: the root of everything the game keeps between screens (the game
// configuration, the player profiles, the five fonts, the root context with its screens, the
// persistent title backgrounds, the two GUI themes, the holder of all loaded resources, the link
// to open when the program ends). The shell builds the game's globals (GameGlobal) right after
// the engine and deletes them right before it; while they exist, `global` points at them.
//
// Start-up is split around the loading screen: initPreLoader prepares just enough to show it,
// and the loader's last step calls initPostLoader, which builds the first screens. The records,
// screens and themes of later folders come through their seams (GameConfigurationSeam,
// ProfileManagerSeam, the GUI theme seams, ScreenRegistry), with stand-ins while a seam is empty.
//
// The shared helpers below the class (formatNumber and the geometry) live here too.

#include <cstdint>

#include "core/UColor.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "runtime/AppGlobals.h"

class Context;
class ContextBlender;
class ContextManager;
class FontQuad;
class GameConfiguration;
class GuiThemeBase;
class ProfileManager;
class Texture;
class XafBase;

class Global : public AppGlobals {
 public:
  // Makes the game configuration, then the profile manager (each loads itself), through their
  // seams; every pointer null. Sets `global` to this object.
  Global();
  // Deletes the backgrounds, the themes, the root context and the resource holder (the loaded
  // resources with it), then the profile manager, which saves the profiles first. Clears `global`.
  ~Global() override;
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // --- virtual operations, in their documented order ---
  // Pushes the screen at the bottom of the stack, below the title screens; nothing here.
  virtual void buildFirstScreens() {}

  // --- start-up ---
  // Checks the class registry, prints the record sizes on the console, makes the resource holder,
  // mounts the main archive, registers the progress bar and pointer textures, makes the root
  // context and pushes the loader.
  void initPreLoader() override;
  // Once every asset is loaded: the themes, the backgrounds, the first screens, the intro story,
  // the logo splash and (after a crash) the crash report; logs the time.
  void initPostLoader();

  // --- options and storage ---
  // Hands the game configuration to the engine: frame rate, mixing frequency, global volumes,
  // presentation (width and height -1: keep the current size), text shadows, joystick dead zone.
  // Virtual so that tests can watch where the screens hand the configuration over.
  virtual void applyConfiguration(std::int32_t width, std::int32_t height);
  // Logs "Saving." and saves the profiles, the game configuration and the engine configuration.
  void saveUserData();
  // The main archive: <program folder>QX7Pellavin.dat.
  static UString getDataFilePath();
  // The window's icon in the main archive, shown as the archive is opened.
  static constexpr const char16_t* PROGRAM_ICON = u"gfx/system/programicon.tga";

  // --- the shell's view ---
  TurnContext* getRootContext() override;
  bool isQuitRequested() const override;

  // --- fields, in their documented order ---
  GameConfiguration* gameConfiguration;  // owned; never null
  ProfileManager* profileManager;        // owned; never null
  // The five fonts; set by the loader, owned by resourceHolder.
  FontQuad* fontTiny = nullptr;
  FontQuad* fontSmall = nullptr;  // also draws the frame rate
  FontQuad* fontSmallOutline = nullptr;
  FontQuad* fontMedium = nullptr;
  FontQuad* fontLarge = nullptr;
  ContextManager* contextManager = nullptr;     // the root context
  ContextBlender* backgroundContext = nullptr;  // the starfield the menus show as their underlay
  Context* snowfallContext = nullptr;           // the persistent snowfall layer
  GuiThemeBase* themeStandard = nullptr;
  GuiThemeBase* themeMinimal = nullptr;
  XafBase* resourceHolder = nullptr;  // its children are every loaded resource
  bool bReadyingResources = false;    // from the end of loading until every resource is ready
  // The high-score entry the hall of fame highlights (the one a finished game added); -1 none.
  std::int32_t highlightedHighScore = -1;
};

// The application globals, or null while there are none.
extern Global* global;

// Appends a loaded resource as the last child of the globals' resource holder, which owns it, and
// registers it under name; a name registered before is a fatal assertion.
void registerResource(XafBase* resource, const UString& name);
// registerResource for the texture, then each of its skins, in skin order, under "<name>:<index>"
// ("hud:4"). The skins stay the texture's: only the texture joins the holder.
void registerTexture(Texture* texture, const UString& name);

// --- shared helpers ---
// The value in decimal with the current language's thousands separator between groups of three
// digits; the sign stays in front of the digits: -123456 gives "-123,456".
UString formatNumber(std::int32_t value);
// Opaque, with one or two of red, green and blue at 255 and the others each 0, 32, 64, 96 or
// 128; drawn from localRandom.
UColor randomSaturatedColor();
// The longitude (-pi..pi) and latitude (-pi/2..pi/2) of a unit direction; +z lies at longitude pi.
void directionToLongLat(float x, float y, float z, float& longitude, float& latitude);
// Its inverse: the unit direction (cos lat sin long, sin lat, -cos lat cos long), in floats; (0, 0)
// gives (0, 0, -1).
Vector3f longLatToDirection(float longitude, float latitude);
// The signed shortest rotation from one angle to another, in radians; exactly pi gives -pi when
// the reduced target is the larger angle and pi otherwise.
float angleDifference(float from, float to);
// Where a ray from a start inside the rectangle (x0, y0, x1, y1) at angle (radians,
// counter-clockwise from +x) leaves it; z stays the start's.
Vector3f rayToRectEdge(const Vector3f& start, float angle, float x0, float y0, float x1, float y1);
