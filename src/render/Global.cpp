/*
 * Builds, configures and tears down the state the program shares through the global pointer, and
 * adds helpers for resource names, number texts, colours and angles. The constructor makes the
 * configuration and profile records; initPreLoader then opens the data archive and pushes the
 * loader screen, and initPostLoader makes the themes and stacks further screens on the context
 * manager made before. applyConfiguration carries the options into the timer, audio, graphics and
 * input objects of xaf. Registering a resource needs the holder from initPreLoader, and
 * formatNumber needs a language in xaf.
 */
#include "render/Global.h"

#include <netinet/in.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "core/ByteBuffer.h"
#include "core/CrashFiles.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/Logger.h"
#include "core/NetAddress.h"
#include "core/PlatformUtils.h"
#include "core/ResourceManager.h"
#include "core/RuntimeClass.h"
#include "core/TextFormat.h"
#include "core/XafBase.h"
#include "generated/TextKey.h"
#include "platform/AudioTypes.h"
#include "platform/Window.h"
#include "render/Console.h"
#include "render/ContextBlender.h"
#include "render/ContextManager.h"
#include "render/MemoryImageFile.h"
#include "render/ScreenRegistry.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/GuiThemeBase.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"

Global* global = nullptr;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2.0f * PI;

// Output frequencies of the audio-quality option.
constexpr std::int32_t MIXING_FREQUENCIES[] = {11025, 22050, 44100};

// Uses the seam's factory when one is set, so a derived record can take the place of the plain
// Record. Record appears just in the return type, so the caller has to name it.
template <typename Record, typename Make>
Record* makeRecord(Make make) {
  return make ? make() : new Record;
}

// Unlike makeRecord this has no default: without a factory the theme stays null.
GuiThemeBase* makeTheme(GuiThemeBase* (*make)()) { return make ? make() : nullptr; }

// The window's icon, from the data archive. A missing or unreadable one leaves the window without
// an icon and says so in the log: the program runs on.
void showProgramIcon(platform::Window* window) {
  if (!window) return;
  if (!xaf->pFileManager->exists(Global::PROGRAM_ICON)) {
    XAF_LOG(formatString(u"No program icon: %s is missing.", Global::PROGRAM_ICON));
    return;
  }
  ByteBuffer bytes;
  xaf->pFileManager->load(Global::PROGRAM_ICON, bytes);
  // The bytes are checked before MemoryImageFile is built from them; an empty text means no
  // problem was found.
  if (const UString problem = MemoryImageFile::tgaProblem(bytes.data(), bytes.length()); !problem.empty()) {
    XAF_LOG(formatString(u"No program icon: %s: %s", Global::PROGRAM_ICON, problem));
    return;
  }
  const MemoryImageFile icon(0, Global::PROGRAM_ICON, bytes.data(), bytes.length());
  if (!window->setIcon(icon.getPixels(), icon.width, icon.height))
    XAF_LOG(formatString(u"No program icon: the window did not take %s.", Global::PROGRAM_ICON));
}

// An option from 0..24 as the audio library's global volume, 0..10000.
int globalVolume(std::int32_t option) { return static_cast<int>(option / 24.0 * 10000.0); }

}  // namespace

// Both records are made in the initializer list, before global is set, so their factories and
// constructors cannot reach this object through it.
Global::Global()
    : gameConfiguration(makeRecord<GameConfiguration>(GameConfigurationSeam::get())),
      profileManager(makeRecord<ProfileManager>(ProfileManagerSeam::get())) {
  global = this;
}

// Each pointer is nulled before its object is deleted, so code run by that deletion finds null
// instead of a half-destroyed object. global stays set until the end, which keeps the parts not
// yet deleted reachable: the contexts go before the resource holder, the two records last. The
// closing test leaves global alone when it points to another instance.
Global::~Global() {
  delete std::exchange(backgroundContext, nullptr);
  delete std::exchange(snowfallContext, nullptr);
  delete std::exchange(themeStandard, nullptr);
  delete std::exchange(themeMinimal, nullptr);
  delete std::exchange(contextManager, nullptr);
  delete std::exchange(resourceHolder, nullptr);
  delete std::exchange(profileManager, nullptr);
  delete std::exchange(gameConfiguration, nullptr);
  if (global == this) global = nullptr;
}

void Global::initPreLoader() {
  RuntimeClassManager* m = RuntimeClassManager::getInstance();
  m->buildClassArray();
  XAF_ASSERT(!m->bBadClasses);

  // The cast also yields null for a null console, so one test covers both cases.
  if (auto* console = dynamic_cast<Console*>(xaf->pConsole)) {
    console->print(u"sizeof(bool)=%d", static_cast<std::int32_t>(sizeof(bool)));
    console->print(u"sizeof(NetAddress)=%d", static_cast<std::int32_t>(sizeof(NetAddress)));
    console->print(u"sizeof(sockaddr_in)=%d", static_cast<std::int32_t>(sizeof(sockaddr_in)));
    // The records are stored field by field: their sizes are those of their stored forms.
    console->print(u"sizeof(GameConfiguration)=%d", GameConfiguration::STORED_SIZE);
    console->print(u"sizeof(HIGHSCOREENTRY)=%d", HIGHSCOREENTRY::STORED_SIZE);
    console->print(u"sizeof(Stats)=%d", ProfileManager::STATS_SIZE);
    console->print(u"sizeof(ProfileData)=%d", ProfileManager::PROFILE_DATA_SIZE);
    console->print(u"sizeof(ProfileManager)=%d", ProfileManager::STORED_SIZE);
  }

  // The order matters from here: the archive is opened before the icon is looked up in it, and
  // registerTexture asserts that this holder exists.
  resourceHolder = new XafBase;
  xaf->pFileManager->useWad(getDataFilePath());
  showProgramIcon(xaf->pWindow);
  registerTexture(new Texture(Texture::TEXTURE_HALVE, u"pellavin-edition/gfx/gui/game/progressbar.tga"),
                  u"gui-game-progressBar");
  registerTexture(new Texture(0, u"gfx/gui/game/mousepointer.tga"), u"mousePointer");

  contextManager = new ContextManager;
  contextManager->push(ScreenRegistry::create(ScreenRegistry::LOADER));
}

void Global::initPostLoader() {
  themeStandard = makeTheme(GuiThemeStandardSeam::get());
  themeMinimal = makeTheme(GuiThemeMinimalSeam::get());
  // The cast is unchecked, so the BACKGROUND entry has to make a ContextBlender. It must exist
  // before the intro story below takes it as its underlay.
  backgroundContext = static_cast<ContextBlender*>(ScreenRegistry::create(ScreenRegistry::BACKGROUND));
  snowfallContext = ScreenRegistry::create(ScreenRegistry::SNOWFALL);

  // Screens are pushed in reverse order of showing: what this call pushes (the main menu in
  // GameGlobal) lies under the intro story, then come the logo splash and, if there is one, the
  // crash report.
  buildFirstScreens();
  bReadyingResources = true;

  Context* introStory = ScreenRegistry::create(ScreenRegistry::INTRO_STORY);
  introStory->bAutoDelete = true;
  introStory->bSkippable = true;
  introStory->bShowPointer = false;
  introStory->underlay = backgroundContext;
  contextManager->push(introStory);

  contextManager->push(ScreenRegistry::create(ScreenRegistry::LOGO_SPLASH));

  const FileManager& files = *xaf->pFileManager;
  // Either file alone is enough to bring up the report.
  if (files.existsOnDisk(getCrashLogPath()) || files.existsOnDisk(getCrashDumpPath()))
    contextManager->push(ScreenRegistry::create(ScreenRegistry::CRASH_REPORT));

  XAF_LOG(formatString(u"Global initialization complete at t=%.3lf sec.", xaf->getTime()));
}

// The timer, audio, graphics and input objects are each tested for null, so the options can be
// applied while some of them do not exist.
void Global::applyConfiguration(std::int32_t width, std::int32_t height) {
  const GameConfiguration& options = *gameConfiguration;
  // A limit of 60 gives a period of 1/60; zero or less leaves the timer as it is, which also
  // avoids dividing by zero.
  if (xaf->timer && options.maxFps > 0) xaf->timer->start(1.0 / options.maxFps);

  if (XafAudio* audio = xaf->pXafAudio) {
    // A damaged option must not index past the table.
    const std::int32_t quality = options.audioQuality < 0 ? 0 : options.audioQuality > 2 ? 2 : options.audioQuality;
    audio->frequency = MIXING_FREQUENCIES[quality];
    platform::AudioSystem& system = audio->getSystem();
    // Muting sends volume 0 without touching the stored options, so the old levels return on
    // unmuting. Option 12 becomes 12 / 24 × 10000 = 5000.
    const int sampleVolume = options.bMuteAudio ? 0 : globalVolume(options.soundVolume);
    const int musicVolume = options.bMuteAudio ? 0 : globalVolume(options.musicVolume);
    system.setConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE, sampleVolume);
    system.setConfig(platform::AUDIO_CONFIG_GVOL_MUSIC, musicVolume);
    // Streams have no option of their own and follow the music volume.
    system.setConfig(platform::AUDIO_CONFIG_GVOL_STREAM, musicVolume);
  }

  if (XafGraphics* graphics = xaf->pXafGraphics) {
    graphics->changePresentationParameters(width, height, options.bFullScreen, options.bLetterbox,
                                           options.bBilinearFilter, options.bVSync);
    graphics->bTextShadows = options.detail >= 1;
  }

  // Option 24 gives a dead zone of 0.5, option 12 gives 0.25.
  if (XafInput* input = xaf->pXafInput) input->joystickDeadZone = options.joystickDeadZone / 24.0 * 0.5;
}

void Global::saveUserData() {
  XAF_LOG(u"Saving.");
  profileManager->save();
  gameConfiguration->save();
  xaf->saveConfig();
}

// The parts are joined without a separator, so the folder has to end in one.
UString Global::getDataFilePath() { return getExecutableFolder() + GAME_NAME + u".dat"; }

TurnContext* Global::getRootContext() { return contextManager; }

// Also answers false once the destructor has cleared contextManager.
bool Global::isQuitRequested() const { return contextManager && contextManager->bQuit; }

void registerResource(XafBase* resource, const UString& name) {
  XAF_ASSERT(global && global->resourceHolder);
  global->resourceHolder->addChild(resource);
  xaf->pResourceManager->addResource(resource, name);
}

// Each skin gets a name from its index besides the texture's own, as in "mousePointer:0"; this is
// the form findSkin is given. The skins are not added to the holder, since the texture holds them.
void registerTexture(Texture* texture, const UString& name) {
  registerResource(texture, name);
  ResourceManager& resources = *xaf->pResourceManager;
  for (std::size_t i = 0; i < texture->skins.size(); ++i)
    resources.addResource(texture->skins[i].get(), formatString(u"%s:%d", name, static_cast<std::int32_t>(i)));
}

UString formatNumber(std::int32_t value) {
  XAF_ASSERT(xaf && xaf->pLanguage);
  const UString separator = xaf->pLanguage->getText(THOUSANDSEPARATOR);
  UString text = formatString(u"%d", value);
  // The sign is no digit: the groups are counted in the digits after it.
  const std::size_t digitsStart = value < 0 ? 1 : 0;
  // n counts characters from the end, including separators already inserted. With a one-character
  // separator, 1234567 becomes 1234,567 at n = 3 and 1,234,567 at n = 7; -123456 stops at -123,456
  // because the sign is not counted.
  for (std::size_t n = 3; text.size() - digitsStart > n; n += 3 + separator.size())
    text.insert(text.size() - n, separator);
  return text;
}

UColor randomSaturatedColor() {
  // The mask runs from 1 to 6, never 0 or 7, so at least one channel is full and at least one is
  // dimmed to 0, 32, 64, 96 or 128. Mask 5 fills channels 0 and 2 and draws channel 1.
  const std::uint32_t mask = localRandom() % 6 + 1;
  std::uint8_t channels[3];
  for (int channel = 0; channel < 3; ++channel)
    channels[channel] = (mask >> channel) & 1 ? 255 : static_cast<std::uint8_t>(localRandom() % 5 * 32);
  return UColor::fromChannels(255, channels[0], channels[1], channels[2]);
}

// Expects a unit vector, as asin is undefined for y outside -1 to 1. Longitude 0 points along -z
// and π/2 along +x; the quarter turn added can pass π, hence the wrap.
void directionToLongLat(float x, float y, float z, float& longitude, float& latitude) {
  longitude = std::atan2(z, x) + PI / 2.0f;
  if (longitude > PI) longitude -= TWO_PI;
  if (longitude < -PI) longitude += TWO_PI;
  latitude = std::asin(y);
}

Vector3f longLatToDirection(float longitude, float latitude) {
  // The yaw-pitch-roll rotation (yaw -longitude, pitch latitude) of (0, 0, -1), written out.
  const float cosLatitude = std::cos(latitude);
  // Inverse of directionToLongLat: (0, 0) gives (0, 0, -1), and longitude π/2 at latitude 0 gives
  // (1, 0, 0).
  return Vector3f(cosLatitude * std::sin(longitude), std::sin(latitude), -cosLatitude * std::cos(longitude));
}

// The signed shortest turn from one angle to the other, within -π to π. From 0.1 to 6.2 the plain
// difference is 6.1, so the result is 6.1 - 2π, about -0.18.
float angleDifference(float from, float to) {
  auto reduce = [](float angle) {
    // fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn.
    angle = std::fmod(angle, TWO_PI);
    return angle < 0.0f ? angle + TWO_PI : angle;
  };
  const float a = reduce(from);
  const float b = reduce(to);
  if (b > a) {
    const float d = b - a;
    return d < PI ? d : b - (a + TWO_PI);
  }
  if (a > b) return a - b < PI ? b - a : (b + TWO_PI) - a;
  return 0.0f;
}

// Compares the angle with those of the four corners to find the edge the ray meets, then scales
// the direction to reach it. The tests assume a start inside the rectangle, x0 < x1 and y1 < y0.
// From the centre of a square reaching 1 each way, the corners lie at ±π/4 and ±3π/4, so angle 0
// meets the x1 edge at t = 1.
Vector3f rayToRectEdge(const Vector3f& start, float angle, float x0, float y0, float x1, float y1) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  while (angle < -PI) angle += TWO_PI;
  while (angle > PI) angle -= TWO_PI;
  // atan2 yields -π to π, which is why the angle was wrapped into that range first. The x0 edge
  // straddles the jump at ±π, so its test joins two ranges with "or".
  const float a1 = std::atan2(y0 - start.y, x0 - start.x);
  const float a2 = std::atan2(y1 - start.y, x0 - start.x);
  const float a3 = std::atan2(y1 - start.y, x1 - start.x);
  const float a4 = std::atan2(y0 - start.y, x1 - start.x);
  float t;
  if (a4 <= angle && angle < a1)
    t = std::fabs((y0 - start.y) / s);
  else if (angle >= a1 || angle <= a2)
    t = std::fabs((x0 - start.x) / c);
  else if (angle > a3)
    t = std::fabs((x1 - start.x) / c);
  else
    t = std::fabs((y1 - start.y) / s);
  return Vector3f(start.x + t * c, start.y + t * s, start.z);
}
