// The loading screen headless, on the archives the build put beside the test program: its screen
// settings, the time slices of its ticks, the whole manifest run through to the first screens, the
// language step's cases, the registration of textures and sounds, the sounds' voice rules, and the
// font steps on small font archives made in the test and on the built ones in every language.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CodePageTable.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "core/TextFormat.h"
#include "core/WadWriter.h"
#include "frontend/ContextLanguageSelect.h"
#include "frontend/Loader.h"
#include "frontend/LoaderManifest.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/PreloadRecord.h"
#include "render/ReadyResources.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/SoundStream.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafInput.h"
#include "support/FatalText.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/LocaleEnvironment.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

using testing::HasSubstr;

namespace {

// What the test's own steps did: the numbers of the recording steps, in order.
std::vector<int> performed;
FakeClock* stepClock = nullptr;

void recordStep(Loader& loader) { performed.push_back(loader.currentStep); }
// A step that takes longer than a whole slice.
void slowStep(Loader& loader) {
  recordStep(loader);
  stepClock->advanceSeconds(0.3);
}

class LoaderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The engine turn begins its own scenes.
    graphics->dxDevice->EndScene();
    performed.clear();
    stepClock = &clock;
    // The program's start: the main archive, the bar and pointer textures, the loader pushed.
    engine->pFileManager->bUseWad = true;
    globals = std::make_unique<Global>();
    globals->initPreLoader();
    root = globals->contextManager;
  }
  void TearDown() override {
    globals.reset();
    RenderTest::TearDown();
  }

  Loader& manifestLoader() {
    auto* loader = dynamic_cast<Loader*>(root->getTop());
    EXPECT_NE(nullptr, loader);
    return *loader;
  }
  // Replaces the program's loader by one that runs the given steps.
  Loader& useSteps(std::vector<LoaderStep> steps) {
    Loader* programs = &manifestLoader();
    root->removeChild(programs);
    delete programs;
    return *static_cast<Loader*>(root->push(new Loader(std::move(steps))));
  }
  Language& table() { return static_cast<Language&>(*engine->pLanguage); }
  XafBase* resource(const char16_t* name) { return engine->pResourceManager->find(false, name); }
  void turn() { engine->frame(root); }

  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
};

TEST_F(LoaderTest, TheScreenCannotBeClosedShowsNoPointerAndHidesItsBarWhileLoadingIsDelayed) {
  LogCapture capture;
  for (const bool bDelayed : {true, false}) {
    engine->pFileManager->bEnableDelayedLoad = bDelayed;
    Loader loader;
    EXPECT_TRUE(loader.bAutoDelete);
    EXPECT_FALSE(loader.bClosable);
    EXPECT_FALSE(loader.bShowPointer);
    EXPECT_TRUE(loader.bHideFrameRate);
    EXPECT_EQ(0xff000000u, loader.clearColor.argb);
    ASSERT_NE(nullptr, loader.pProgressBar);
    EXPECT_EQ(&loader, loader.pProgressBar->getParentObject());
    EXPECT_EQ(resource(u"gui-game-progressBar"), loader.pProgressBar->texture);
    EXPECT_EQ(bDelayed, loader.pProgressBar->bHidden);
    EXPECT_EQ(static_cast<std::int32_t>(LoaderManifest::steps().size()), loader.stepCount);
    EXPECT_EQ(0, loader.currentStep);
    EXPECT_TRUE(loader.bYieldAfterStep);
  }
  EXPECT_EQ(
      (std::vector<std::string>{"Loader::Loader(): Loading resources...", "Loader::Loader(): Loading resources..."}),
      capture.texts());
}

TEST_F(LoaderTest, ATickStartsStepsUntilAQuarterSecondHasPassed) {
  Loader& loader = useSteps({LoaderStep::run(&recordStep), LoaderStep::run(&slowStep), LoaderStep::run(&recordStep),
                             LoaderStep::run(&recordStep), LoaderStep::run(&recordStep)});
  ASSERT_EQ(5, loader.stepCount);

  // The first tick performs one step only, so the empty bar is drawn once.
  turn();
  EXPECT_EQ((std::vector<int>{1}), performed);
  EXPECT_FLOAT_EQ(0.2f, loader.pProgressBar->value);
  // A step longer than the slice ends it.
  turn();
  EXPECT_EQ((std::vector<int>{1, 2}), performed);
  EXPECT_FLOAT_EQ(0.4f, loader.pProgressBar->value);
  // Quick steps run on in one tick, and the rest of the slice is not waited out.
  turn();
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), performed);
  EXPECT_FLOAT_EQ(1.0f, loader.pProgressBar->value);
  turn();
  EXPECT_EQ(5u, performed.size());
  // Calls after the last step do nothing.
  EXPECT_EQ(5, loader.loadStuff(false));
  EXPECT_EQ(5, loader.loadStuff(true));
  EXPECT_EQ(5u, performed.size());
  EXPECT_EQ(5, loader.currentStep);
}

TEST_F(LoaderTest, TheManifestRunsFromTheEmptyBarToTheFirstScreens) {
  Loader& loader = manifestLoader();
  const float count = static_cast<float>(loader.stepCount);
  globals->gameConfiguration->bFullScreen = !graphics->bFullScreen;
  globals->gameConfiguration->joystickDeadZone = 24;

  turn();
  EXPECT_EQ(1, loader.currentStep);
  EXPECT_FLOAT_EQ(1.0f / count, loader.pProgressBar->value);
  // The configuration step ends its tick: it keeps the engine's full-screen state and applies.
  turn();
  EXPECT_EQ(3, loader.currentStep);
  EXPECT_FLOAT_EQ(3.0f / count, loader.pProgressBar->value);
  EXPECT_EQ(graphics->bFullScreen, globals->gameConfiguration->bFullScreen);
  EXPECT_DOUBLE_EQ(0.5, engine->pXafInput->joystickDeadZone);

  // The fake clock stands still during a tick: the next one performs every other step, the last
  // of which stacks the first screens over the loader.
  turn();
  EXPECT_EQ(loader.stepCount, loader.currentStep);
  EXPECT_FLOAT_EQ(1.0f, loader.pProgressBar->value);
  EXPECT_TRUE(loader.bFinished);
  EXPECT_EQ(&loader, root->firstChild);
  EXPECT_NE(&loader, root->getTop());
  EXPECT_NE(nullptr, globals->backgroundContext);
  // The language is set, and the menu music plays.
  EXPECT_GE(engine->defaultLanguage, 0);
  EXPECT_EQ(engine->defaultLanguage, table().current);
  EXPECT_EQ(resource(u"musicMenu"), engine->pXafAudio->pCurrentMusic);

  // Every load step's resource is registered and held by the resource holder, after the two
  // textures of the start-up.
  int loads = 0;
  for (const LoaderStep& step : LoaderManifest::steps()) {
    if (step.kind == LoaderStep::Kind::ACTION) continue;
    ++loads;
    XafBase* loaded = resource(step.name);
    ASSERT_NE(nullptr, loaded) << toUtf8(step.name);
    EXPECT_EQ(globals->resourceHolder, loaded->getParentObject()) << toUtf8(step.name);
  }
  // The font steps add the five fonts, their pages and the table of a code page that has one.
  int fontStepResources = 0;
  for (BasicLink* child = globals->resourceHolder->firstChild; child; child = child->next) {
    auto* texture = dynamic_cast<Texture*>(child);
    fontStepResources += dynamic_cast<FontQuad*>(child) != nullptr || dynamic_cast<SourceData*>(child) != nullptr ||
                         (texture && texture->fileName.starts_with(u"gfx/font/"));
  }
  EXPECT_GE(fontStepResources, 10);
  EXPECT_EQ(2 + loads + fontStepResources, globals->resourceHolder->countChildren());
}

// Loading leaves the images on disk and the sounds with the decoding thread; the turns after it
// ready every one of them, a slice at a time, and log when all are; readying again changes nothing.
TEST_F(LoaderTest, TheTurnsAfterLoadingReadyEveryTextureSoundAndMusicASliceAtATime) {
  LogCapture capture;
  Loader& loader = manifestLoader();
  while (loader.currentStep < loader.stepCount) loader.loadStuff(false);
  ASSERT_TRUE(loader.bFinished);
  ASSERT_TRUE(globals->bReadyingResources);
  const auto resources = [&] {
    std::vector<XafBase*> found;
    for (BasicLink* child = globals->resourceHolder->firstChild; child; child = child->next)
      found.push_back(static_cast<XafBase*>(child));
    return found;
  };
  // How many of the resources to ready are not ready yet, sounds counted or not.
  const auto unreadyCount = [&](bool bSounds = true) {
    int unready = 0;
    for (XafBase* loaded : resources()) {
      if (auto* texture = dynamic_cast<Texture*>(loaded); texture && !texture->fileName.empty())
        unready += !texture->isResident();
      else if (auto* sound = dynamic_cast<Sound*>(loaded))
        unready += bSounds && sound->pSample == 0;
      else if (auto* stream = dynamic_cast<SoundStream*>(loaded))
        unready += stream->pStream == 0;
    }
    return unready;
  };
  const auto* chicken = dynamic_cast<Texture*>(resource(u"chickenBody"));
  ASSERT_NE(nullptr, chicken);
  EXPECT_EQ(nullptr, chicken->dxTexture) << "a texture no screen has drawn yet";

  // A slice ends when its time is up, here after three resources.
  const int before = unreadyCount();
  int allowed = 3;
  EXPECT_FALSE(readyRegisteredResourcesWhile([&] { return allowed-- > 0; }));
  EXPECT_EQ(before - 3, unreadyCount());

  // A turn goes on where the slice ended (the fake clock gives it all the time it asks for). Only
  // sounds the decoding thread held as the turn came to them are left for a later turn rather than
  // waited for; once they are ready, the next turn finds nothing left and says so.
  turn();
  EXPECT_EQ(0, unreadyCount(false));
  readyRegisteredResources();
  turn();
  EXPECT_FALSE(globals->bReadyingResources);
  const std::vector<std::string> said = capture.texts();
  EXPECT_EQ(1, std::count_if(said.begin(), said.end(), [](const std::string& line) {
              return line.starts_with("ContextManager::readyResourcesInSpareTime(): Resources ready at t=");
            }));

  std::vector<platform::AudioHandle> samples;
  int textures = 0, sounds = 0, streams = 0;
  for (XafBase* loaded : resources()) {
    if (auto* texture = dynamic_cast<Texture*>(loaded); texture && !texture->fileName.empty()) {
      // A large image lives in the tiles it is split into.
      for (BasicLink* tile = texture->pTileHolder->firstChild; tile; tile = tile->next)
        EXPECT_NE(nullptr, static_cast<Texture*>(tile)->dxTexture) << toUtf8(texture->fileName);
      if (!texture->pTileHolder->firstChild) {
        EXPECT_NE(nullptr, texture->dxTexture) << toUtf8(texture->fileName);
      }
      ++textures;
    } else if (auto* sound = dynamic_cast<Sound*>(loaded)) {
      EXPECT_NE(0u, sound->pSample) << toUtf8(sound->name);
      EXPECT_TRUE(sound->isPrepared()) << toUtf8(sound->name);
      samples.push_back(sound->pSample);
      ++sounds;
    } else if (auto* stream = dynamic_cast<SoundStream*>(loaded)) {
      EXPECT_NE(0u, stream->pStream) << toUtf8(stream->name);
      ++streams;
    }
  }
  int soundSteps = 0, streamSteps = 0;
  for (const LoaderStep& step : LoaderManifest::steps()) {
    soundSteps += step.kind == LoaderStep::Kind::SOUND;
    streamSteps += step.kind == LoaderStep::Kind::STREAM;
  }
  EXPECT_GE(textures, 100);
  EXPECT_EQ(soundSteps, sounds);
  EXPECT_EQ(streamSteps, streams);
  EXPECT_EQ(0u, engine->pXafAudio->getDecodeQueue().pending());

  readyRegisteredResources();
  EXPECT_TRUE(readyRegisteredResourcesWhile([] { return false; })) << "nothing is left to take time";
  std::vector<platform::AudioHandle> again;
  for (XafBase* loaded : resources())
    if (auto* sound = dynamic_cast<Sound*>(loaded)) again.push_back(sound->pSample);
  EXPECT_EQ(samples, again);
}

TEST_F(LoaderTest, TheMenuMusicPlaysFromStepFourAndTheFlagsComeFromTheLanguageArchive) {
  Loader& loader = manifestLoader();
  for (int step = 1; step <= 3; ++step) loader.loadStuff(false);
  EXPECT_EQ(nullptr, engine->pXafAudio->pCurrentMusic);
  EXPECT_EQ(4, loader.loadStuff(false));
  ASSERT_NE(nullptr, resource(u"musicMenu"));
  EXPECT_EQ(resource(u"musicMenu"), engine->pXafAudio->pCurrentMusic);

  while (loader.currentStep < 13) loader.loadStuff(false);
  EXPECT_EQ(1, engine->pFileManager->getOpenedWadCount());
  EXPECT_EQ(14, loader.loadStuff(false));
  EXPECT_EQ(2, engine->pFileManager->getOpenedWadCount());
  auto* flags = dynamic_cast<Texture*>(resource(u"languageFlags"));
  ASSERT_NE(nullptr, flags);
  EXPECT_EQ(ContextLanguageSelect::isoFlagCodes.size(), flags->skins.size());
}

// The anchors and origins the manifest sets after loading, against the keypad layout: anchor 7 puts
// the top-left corner on the object's position, 1 the bottom-left, 5 the centre.
TEST_F(LoaderTest, AnchorsAndTheOriginsOfTheCopiesAreSetAfterLoading) {
  Loader& loader = manifestLoader();
  while (loader.currentStep < 124) loader.loadStuff(false);
  struct Case {
    const char16_t* skin;
    int column, row;  // -1 left or bottom, 0 middle, 1 right or top
  };
  const Case cases[] = {
      {u"hud:0", -1, 1},
      {u"hud:1", -1, -1},
      {u"hud:2", 1, -1},
      {u"hud:3", -1, 0},
      {u"hud:4", -1, 0},
      {u"starfield:0", -1, -1},
      {u"starfieldHyperspace:0", -1, -1},
      {u"gui-game-scoreboard:0", -1, -1},
      {u"energyPull:0", 1, 0},
      {u"spark:0", 1, 0},
      {u"earth:0", 0, -1},
      {u"introEgg:0", 0, 0},
  };
  for (const Case& c : cases) {
    auto* skin = dynamic_cast<Skin*>(resource(c.skin));
    ASSERT_NE(nullptr, skin) << toUtf8(c.skin);
    const Vector3f expected =
        skin->anchorOffset + Vector3f(c.column * (skin->width / 2), c.row * (skin->height / 2), 0.0f);
    EXPECT_EQ(expected.x, skin->origin.x) << toUtf8(c.skin);
    EXPECT_EQ(expected.y, skin->origin.y) << toUtf8(c.skin);
  }
  auto* medals = dynamic_cast<Texture*>(resource(u"medals"));
  ASSERT_NE(nullptr, medals);
  ASSERT_GT(medals->skins.size(), 5u);
  for (const auto& skin : medals->skins) EXPECT_EQ(skin->anchorOffset.x, skin->origin.x);

  // A copy is a texture of its own, the origin of its clothes skin at the skin's centre.
  struct Copy {
    const char16_t* name;
    std::size_t skin;
  };
  for (const Copy& copy :
       {Copy{u"bossClothesGloves", 1}, Copy{u"bossClothesScarf", 0}, Copy{u"bossClothesUnderwear", 0}}) {
    auto* plain = dynamic_cast<Texture*>(resource(copy.name));
    auto* zeroed = dynamic_cast<Texture*>(resource((UString(copy.name) + u"_0").c_str()));
    ASSERT_TRUE(plain && zeroed && plain != zeroed) << toUtf8(copy.name);
    ASSERT_EQ(plain->skins.size(), zeroed->skins.size());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), zeroed->skins[copy.skin]->origin) << toUtf8(copy.name);
    EXPECT_NE(plain->skins[copy.skin].get(), zeroed->skins[copy.skin].get());
  }
}

// The language step on its own, after the flags and before setting the language.
class LanguageStepTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language)
      saved[language] = table().texts[language][LANGUAGECODEPAGE];
  }
  void TearDown() override {
    for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language)
      table().texts[language][LANGUAGECODEPAGE] = saved[language];
    engine->languageMask.clear();
    for (const std::filesystem::path& file : madeFiles) std::filesystem::remove(file);
    LoaderTest::TearDown();
  }

  // A flag texture of the given number of skins under "languageFlags".
  void flagsAt(int skins) {
    std::string ini;
    for (int i = 0; i < skins; ++i)
      ini += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(i * 4) + "\ntop=0\nwidth=4\nheight=4\n";
    testsupport::writeFile(
        folder.path() / "flags.tga",
        imagetest::makeTga(4 * skins, 4, std::vector<std::uint32_t>(std::size_t(16 * skins), 0xff808080u)));
    testsupport::writeFile(folder.path() / "flags.tga.ini", ini);
    engine->pFileManager->bReadFromDisk = true;
    registerTexture(new Texture(0, folder / "flags.tga"), u"languageFlags");
    engine->pFileManager->bReadFromDisk = false;
  }
  // Runs the language step and the set-language step as the loader does, with a flag for every
  // ISO code (or only the first flags).
  std::string settle(int flags = static_cast<int>(ContextLanguageSelect::isoFlagCodes.size())) {
    if (!resource(u"languageFlags")) flagsAt(flags);
    Loader& loader =
        useSteps({LoaderStep::run(&LoaderManifest::settleLanguage), LoaderStep::run(&LoaderManifest::setLanguage)});
    return fatalText([&] {
      loader.loadStuff(false);
      if (root->getTop() == &loader) loader.loadStuff(false);
    });
  }
  // A file beside the program, removed after the test.
  void makeBesideProgram(const UString& path) {
    madeFiles.push_back(toUtf8(path));
    std::ofstream(madeFiles.back()) << "archive";
  }

  const char16_t* saved[TextTable::LANGUAGECOUNT] = {};
  std::vector<std::filesystem::path> madeFiles;
  testsupport::TempFolder folder;
};

TEST_F(LanguageStepTest, ASingleLanguageIsTakenWithoutChecksOrScreen) {
  LogCapture capture;
  engine->singleLanguage = 3;
  engine->defaultLanguage = 5;
  // Nothing is checked: no archive of this code page exists.
  table().texts[3][LANGUAGECODEPAGE] = u"no-such-code-page";
  EXPECT_EQ("no fatal error", settle());
  EXPECT_EQ(3, engine->defaultLanguage);
  EXPECT_EQ(3, table().current);
  EXPECT_THAT(capture.texts(), testing::Contains("Loader::loadStuff(): Single language mode (3)."));
  EXPECT_THAT(capture.texts(), testing::Not(testing::Contains(HasSubstr("Multilanguage"))));
}

TEST_F(LanguageStepTest, WithoutAChoiceTheSystemLanguageIsTakenAndEnglishWhenNothingMatches) {
  struct Case {
    const char* lang;
    std::int32_t language;
  };
  for (const Case& c : {Case{"pl_PL.UTF-8", 7}, Case{"sv_SE.UTF-8", 0}}) {
    LocaleEnvironment locale(nullptr, nullptr, c.lang);
    LogCapture capture;
    engine->defaultLanguage = -2;
    EXPECT_EQ("no fatal error", settle()) << c.lang;
    EXPECT_EQ(c.language, engine->defaultLanguage) << c.lang;
    EXPECT_EQ(c.language, table().current) << c.lang;
    EXPECT_THAT(capture.texts(), testing::Contains("Loader::loadStuff(): Multilanguage mode (-2)."));
    EXPECT_EQ(nullptr, dynamic_cast<ContextLanguageSelect*>(root->getTop()));
  }
}

TEST_F(LanguageStepTest, OnlyTheAllowedLanguagesFontArchivesAreChecked) {
  // Languages 0 and 7 (1252 and 1250) are allowed; the others' archives do not exist.
  engine->languageMask = u"10000001";
  for (int language = 1; language < 7; ++language) table().texts[language][LANGUAGECODEPAGE] = u"no-such-code-page";
  engine->defaultLanguage = 7;
  EXPECT_EQ("no fatal error", settle());
  EXPECT_EQ(7, table().current);

  // An allowed language whose archive is missing ends with the file manager's message.
  engine->languageMask = u"11000001";
  const std::string fatal = settle();
  EXPECT_THAT(fatal, HasSubstr("File " + toUtf8(Global::getDataFilePath()) + ".no-such-code-page verification failed"));
}

TEST_F(LanguageStepTest, AtDoubleScaleTheCheckedArchivesEndInHq2x) {
  // Archives of two code pages of this test's own, at double scale only.
  const UString pid = formatString(u"%d", static_cast<std::int32_t>(::getpid()));
  const UString first = u"loadertest-a" + pid, second = u"loadertest-b" + pid;
  table().texts[0][LANGUAGECODEPAGE] = first.c_str();
  table().texts[7][LANGUAGECODEPAGE] = second.c_str();
  engine->languageMask = u"10000001";
  engine->hq2x = 2;
  makeBesideProgram(Global::getDataFilePath() + u"." + first + u".hq2x");
  makeBesideProgram(Global::getDataFilePath() + u"." + second);
  EXPECT_THAT(settle(),
              HasSubstr("File " + toUtf8(Global::getDataFilePath() + u"." + second) + ".hq2x verification failed"));
  makeBesideProgram(Global::getDataFilePath() + u"." + second + u".hq2x");
  EXPECT_EQ("no fatal error", settle());
}

TEST_F(LanguageStepTest, AnAllowedLanguageWithoutAFlagSkinFailsTheFlagAssertion) {
  engine->languageMask = u"10000001";
  engine->defaultLanguage = 0;
  // Polish shows skin 8: nine skins are needed.
  const std::string fatal = settle(8);
  EXPECT_THAT(fatal, HasSubstr("Statement: FIND_RESOURCE(Texture,TT(\"languageFlags\"))->skins.size()>"
                               "ContextLanguageSelect::isoCode2skinIndex(isoCode)"));
  EXPECT_THAT(fatal, HasSubstr("Function: Loader::loadStuff()"));
}

TEST_F(LanguageStepTest, TheSelectionScreenHoldsTheLoaderUntilALanguageIsChosen) {
  flagsAt(static_cast<int>(ContextLanguageSelect::isoFlagCodes.size()));
  LogCapture capture;
  Loader& loader = useSteps({LoaderStep::run(&recordStep), LoaderStep::run(&LoaderManifest::settleLanguage),
                             LoaderStep::run(&LoaderManifest::setLanguage), LoaderStep::run(&recordStep)});
  engine->defaultLanguage = -1;
  turn();
  // The language step pushes the selection, and its tick ends at once.
  turn();
  EXPECT_EQ(2, loader.currentStep);
  auto* selection = dynamic_cast<ContextLanguageSelect*>(root->getTop());
  ASSERT_NE(nullptr, selection);
  EXPECT_THAT(capture.texts(), testing::Contains("Loader::loadStuff(): Multilanguage mode (-1)."));
  for (int i = 0; i < 3; ++i) turn();
  EXPECT_EQ(2, loader.currentStep);

  // A flag stores its language and finishes the selection; the next tick sets that language only.
  engine->defaultLanguage = 1;
  selection->bFinished = true;
  turn();
  EXPECT_EQ(3, loader.currentStep);
  EXPECT_EQ(1, table().current);
  turn();
  EXPECT_EQ((std::vector<int>{1, 4}), performed);
}

TEST_F(LoaderTest, RegisterTextureNamesEverySkinAndADuplicateNameIsFatal) {
  Loader& loader = manifestLoader();
  while (loader.currentStep < 32) loader.loadStuff(false);
  auto* hud = dynamic_cast<Texture*>(resource(u"hud"));
  ASSERT_NE(nullptr, hud);
  for (std::size_t i = 0; i < hud->skins.size(); ++i) {
    const UString name = formatString(u"hud:%d", static_cast<std::int32_t>(i));
    EXPECT_EQ(hud->skins[i].get(), resource(name.c_str()));
    // The texture owns its skins; the holder has the texture only.
    EXPECT_NE(globals->resourceHolder, hud->skins[i]->getParentObject());
  }
  EXPECT_EQ(resource(u"hud"), globals->resourceHolder->lastChild);

  // A texture without skins has its own name only.
  const int before = engine->pResourceManager->getCount();
  auto* blank = new Texture(4, 4, 0);
  blank->skins.clear();
  registerTexture(blank, u"blank");
  EXPECT_EQ(before + 1, engine->pResourceManager->getCount());

  EXPECT_THAT(fatalText([&] { registerTexture(new Texture(4, 4, 0), u"blank"); }), HasSubstr("Assertion failed"));
}

TEST_F(LoaderTest, PopIgnoresARequestWithinItsReplayIntervalAndGatlingStealsTheFurthestVoice) {
  engine->pFileManager->bEnableDelayedLoad = false;
  Loader& loader = manifestLoader();
  while (loader.currentStep < 212) loader.loadStuff(false);
  auto* pop = dynamic_cast<Sound*>(resource(u"pop"));
  auto* gatling = dynamic_cast<Sound*>(resource(u"gatlingSound"));
  ASSERT_TRUE(pop && gatling);
  EXPECT_DOUBLE_EQ(0.025, pop->minReplayInterval);
  EXPECT_EQ(0.0, gatling->minReplayInterval);
  platform::AudioMixer& mixer = engine->pXafAudio->getMixer();

  struct Case {
    double gap;
    bool bSecondStarts;
  };
  for (const Case& c : {Case{0.01, false}, Case{0.03, true}}) {
    clock.advanceSeconds(1.0);
    SoundChannel first(pop), second(pop);
    first.play();
    clock.advanceSeconds(c.gap);
    second.play();
    EXPECT_TRUE(first.bStarted) << c.gap;
    EXPECT_EQ(c.bSecondStarts, second.bStarted) << c.gap;
  }

  // Five voices at once, each started a little after the one before; the sixth takes the first.
  std::vector<platform::AudioHandle> voices;
  for (int i = 0; i < 6; ++i) {
    SoundChannel channel(gatling);
    channel.play();
    voices.push_back(channel.hChannel);
    std::int16_t frames[2 * 32];
    mixer.render(frames, 32);
  }
  EXPECT_EQ(5, mixer.sampleGetChannels(gatling->pSample));
  EXPECT_EQ(platform::AUDIO_ACTIVE_STOPPED, mixer.channelIsActive(voices[0]));
  for (std::size_t i = 1; i < voices.size(); ++i)
    EXPECT_EQ(platform::AUDIO_ACTIVE_PLAYING, mixer.channelIsActive(voices[i])) << i;
}

// The font steps on font archives made in the test, in a folder of their own: pages of plain
// glyph cells, and code-point tables whose first word is no version.
class FontStepTest : public LanguageStepTest {
 protected:
  void SetUp() override {
    LanguageStepTest::SetUp();
    loader = &useSteps({});
    loader->fontArchiveBase = folder / "fonts.dat";
    table().setLanguage(0);
    // The fixture pages carry no accent glyphs to compose with.
    savedComposites = std::exchange(table().texts[0][LANGUAGECOMPOSITECHARS], u"No");
  }
  void TearDown() override {
    table().texts[0][LANGUAGECOMPOSITECHARS] = savedComposites;
    LanguageStepTest::TearDown();
  }

  // The current language's code page.
  void useCodePage(const char16_t* codePage) { table().texts[table().current][LANGUAGECODEPAGE] = codePage; }

  // A page of count glyph cells, 3 pixels wide and height high, 64 to a row.
  static void addPage(WadWriter& archive, const UString& path, int count, int height = 6) {
    constexpr int COLUMNS = 64, CELL = 4;
    const int width = COLUMNS * CELL, rows = (count + COLUMNS - 1) / COLUMNS;
    const imagetest::Bytes image = imagetest::makeTga(
        width, rows * height, std::vector<std::uint32_t>(std::size_t(width * rows * height), 0xffffffffu));
    PreloadRecord record = PreloadRecord::wholeImage(width, rows * height, true);
    record.skins.clear();
    for (int i = 0; i < count; ++i)
      record.skins.push_back({(i % COLUMNS) * CELL, (i / COLUMNS) * height, 3, height, 0, 0});
    const ByteBuffer recordBytes = record.toBytes();
    archive.add(path, image.data(), image.size(), WadWriter::Compression::STORED);
    archive.add(path + u".ini.preload", recordBytes.data(), std::size_t(recordBytes.length()),
                WadWriter::Compression::STORED);
  }
  // Code-point table bytes of count entries from first on; the first word holds anything.
  static std::vector<std::uint8_t> tableBytes(std::uint16_t first, int count) {
    std::vector<std::uint16_t> entries;
    for (int i = 0; i < count; ++i) entries.push_back(static_cast<std::uint16_t>(first + i));
    std::vector<std::uint8_t> bytes = CodePageTable::writeFile(entries);
    bytes[0] = 0xDE, bytes[1] = 0xAD, bytes[2] = 0xBE, bytes[3] = 0xEF;
    return bytes;
  }
  static void addTable(WadWriter& archive, const UString& codePage, const std::vector<std::uint8_t>& bytes) {
    archive.add(u"gfx/font/" + codePage + u"/" + codePage + u".codepointLUT.bin", bytes.data(), bytes.size(),
                WadWriter::Compression::STORED);
  }
  void writeArchive(WadWriter& archive, const UString& codePage) {
    ASSERT_TRUE(archive.write(loader->fontArchiveBase + u"." + codePage));
  }
  std::string loadPages(std::size_t font) {
    return fatalText([&] { LoaderManifest::loadFontPages(*loader, font); });
  }
  std::string build(std::size_t font) {
    return fatalText([&] { LoaderManifest::buildFont(*loader, font); });
  }
  Texture* page(const char16_t* name) { return dynamic_cast<Texture*>(resource(name)); }
  int countTables() {
    int tables = 0;
    for (BasicLink* child = globals->resourceHolder->firstChild; child; child = child->next)
      tables += dynamic_cast<SourceData*>(child) != nullptr;
    return tables;
  }

  Loader* loader = nullptr;
  const char16_t* savedComposites = nullptr;
};

TEST_F(FontStepTest, WesternPagesStopAtTheFirstGapAndMustFitTheTable) {
  WadWriter archive;
  addPage(archive, u"gfx/font/1252/font-small-1.tga", 160);
  addPage(archive, u"gfx/font/1252/font-small-2.tga", 160);
  addPage(archive, u"gfx/font/1252/font-medium-1.tga", 40);
  addPage(archive, u"gfx/font/1252/font-medium-3.tga", 40);
  addPage(archive, u"gfx/font/1252/font-large-1.tga", 128, 9);
  addPage(archive, u"gfx/font/1252/extra-font-large-1.tga", 2, 9);
  writeArchive(archive, u"1252");
  useCodePage(u"1252");
  const int mounted = engine->pFileManager->getOpenedWadCount();

  EXPECT_EQ("no fatal error", loadPages(3));
  ASSERT_NE(nullptr, page(u"fontMediumTex1"));
  EXPECT_EQ(14, page(u"fontMediumTex1")->flags);
  EXPECT_EQ(globals->resourceHolder, page(u"fontMediumTex1")->getParentObject());
  EXPECT_EQ(nullptr, resource(u"fontMediumTex3")) << "the series ends at the missing second page";
  EXPECT_EQ(nullptr, resource(u"fontMediumTex1:0")) << "pages register no skin names";
  EXPECT_EQ(mounted + 1, engine->pFileManager->getOpenedWadCount());

  EXPECT_EQ("no fatal error", loadPages(4));
  ASSERT_NE(nullptr, page(u"fontLargeTexExtra1"));
  EXPECT_EQ(10, page(u"fontLargeTexExtra1")->flags);

  // The medium font: glyph 32 takes the place of the space but never becomes reachable.
  EXPECT_EQ("no fatal error", build(3));
  FontQuad* medium = globals->fontMedium;
  ASSERT_NE(nullptr, medium);
  EXPECT_EQ(medium, resource(u"fontMedium"));
  EXPECT_EQ(u"fontMediumTex", medium->name);
  const Skin* skin32 = page(u"fontMediumTex1")->skins[32].get();
  for (int codePoint = 0; codePoint <= 0xFFFF; ++codePoint)
    ASSERT_NE(skin32, medium->getSymbol(char16_t(codePoint)).pBaseQuad) << codePoint;
  EXPECT_EQ(6 + 0, medium->measureRaw(true, nullptr, 0, u" ").width) << "the medium space: advance 6, no spacing";
  EXPECT_EQ(page(u"fontMediumTex1")->skins[33].get(), medium->getSymbol(u'!').pBaseQuad);

  // 1252 has 256 entries: the second page of 160 passes its end, the first alone would fit.
  EXPECT_EQ("no fatal error", loadPages(1));
  ASSERT_NE(nullptr, page(u"fontSmallTex2"));
  EXPECT_EQ(160u, page(u"fontSmallTex2")->skins.size());
  EXPECT_THAT(build(1), HasSubstr("Statement: nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries"));

  // Extra pages start at index 256, which the 256 entries of 1252 do not reach.
  EXPECT_THAT(build(4), HasSubstr("codepage2unicodeEntries"));
}

TEST_F(FontStepTest, CjkTablesMapTheExtraPagesAndLoadOncePerCodePage) {
  WadWriter archive;
  addPage(archive, u"gfx/font/Japanese/font-small-1.tga", 200);
  addPage(archive, u"gfx/font/Japanese/extra-font-small-1.tga", 644);
  addPage(archive, u"gfx/font/Japanese/font-medium-1.tga", 100);
  addPage(archive, u"gfx/font/Japanese/extra-font-medium-1.tga", 600);
  addPage(archive, u"gfx/font/Japanese/extra-font-medium-2.tga", 45);
  addTable(archive, u"Japanese", tableBytes(0x4E00, 900));
  writeArchive(archive, u"Japanese");
  useCodePage(u"Japanese");

  // Two fonts find the table; the first loads and registers it, the second leaves it.
  EXPECT_EQ("no fatal error", loadPages(1));
  EXPECT_EQ("no fatal error", loadPages(3));
  EXPECT_EQ(1, countTables());
  auto* table = dynamic_cast<SourceData*>(resource(u"Japanese.codepointLUT"));
  ASSERT_NE(nullptr, table);
  EXPECT_TRUE(table->isLoaded());

  // The extra page maps index 256 onward, up to the table's last entry 899.
  EXPECT_EQ("no fatal error", build(1));
  FontQuad& small = *globals->fontSmall;
  Texture* extra = page(u"fontSmallTexExtra1");
  EXPECT_EQ(page(u"fontSmallTex1")->skins[199].get(), small.getSymbol(0x4E00 + 199).pBaseQuad);
  EXPECT_EQ(nullptr, small.getSymbol(0x4E00 + 200).pBaseQuad);
  EXPECT_EQ(extra->skins[0].get(), small.getSymbol(0x4E00 + 256).pBaseQuad);
  EXPECT_EQ(extra->skins[643].get(), small.getSymbol(0x4E00 + 899).pBaseQuad);
  // A second extra page that passes entry 899 fails.
  EXPECT_THAT(build(3), HasSubstr("Statement: nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries"));
}

TEST_F(FontStepTest, DamagedTablesEndByTheirFileNameBeforeAnyReadPastTheirEnd) {
  std::vector<std::uint8_t> truncated = tableBytes(0xAC00, 300);
  truncated.resize(8 + 4 * 100);
  const std::vector<std::uint8_t> tooMany = tableBytes(0xAC00, 65537);
  const struct {
    const char16_t* codePage;
    std::size_t font;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {
      {u"Korean", 0, truncated,
       "The code-point table file 'gfx/font/Korean/Korean.codepointLUT.bin' is damaged: 300 entries do not fit its "
       "408 bytes."},
      {u"Japanese", 1, tooMany,
       "The code-point table file 'gfx/font/Japanese/Japanese.codepointLUT.bin' is damaged: entry count 65537 is "
       "above 65536."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.codePage));
    WadWriter archive;
    addPage(archive, u"gfx/font/" + UString(c.codePage) + u"/" + LoaderManifest::FONTS[c.font].fontName + u"-1.tga",
            10);
    addTable(archive, c.codePage, c.bytes);
    writeArchive(archive, c.codePage);
    useCodePage(c.codePage);
    EXPECT_THAT(loadPages(c.font), HasSubstr(c.message));
    EXPECT_EQ(nullptr, resource((UString(c.codePage) + u".codepointLUT").c_str()));
  }
}

TEST_F(FontStepTest, MissingPagesFallBackToWesternAndMissingGlyphsOrTablesAreFatal) {
  WadWriter polish, western, unknown;
  addPage(polish, u"gfx/font/1250/font-small-1.tga", 200);
  addPage(western, u"gfx/font/1252/font-large-1.tga", 200, 9);
  addPage(unknown, u"gfx/font/1254/font-small-1.tga", 200);
  writeArchive(polish, u"1250");
  writeArchive(western, u"1252");
  writeArchive(unknown, u"1254");

  // Polish without large pages takes the Western ones, mapped with its own table.
  useCodePage(u"1250");
  EXPECT_EQ("no fatal error", loadPages(4));
  ASSERT_NE(nullptr, page(u"fontLargeTex1"));
  EXPECT_EQ(u"gfx/font/1252/font-large-1.tga", page(u"fontLargeTex1")->fileName);
  EXPECT_EQ("no fatal error", build(4));
  EXPECT_EQ(page(u"fontLargeTex1")->skins[0x8C].get(), globals->fontLarge->getSymbol(0x015A).pBaseQuad)
      << "byte 0x8C is Ś in 1250";
  EXPECT_FALSE(globals->fontLarge->bUseFontCache);

  // Neither code page has a tiny page: the fallback ends it.
  const std::string noTinyPage = loadPages(0);
  EXPECT_THAT(noTinyPage, HasSubstr("Could not find any 8-bit glyphs for font 'font-tiny'"));
  EXPECT_THAT(noTinyPage, HasSubstr("Function: Loader::fontRes()"));
  // And the tiny font's step without its page.
  EXPECT_THAT(build(0), HasSubstr("Could not find resource 'fontTinyTex1'."));

  // A code page without a table of either kind.
  useCodePage(u"1254");
  EXPECT_EQ("no fatal error", loadPages(1));
  EXPECT_THAT(build(1), HasSubstr("No LUT for codepage '1254'."));
}

// Every language through the whole manifest on the built archives: the font steps build the five
// fonts of its code page, the last step builds the first screens, and every character its texts use
// has a glyph of its own or a composite one in the four text fonts.
TEST_F(LoaderTest, EveryLanguageLoadsItsFontsAndEveryCharacterOfItsTextsHasAGlyph) {
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    SCOPED_TRACE(language);
    if (language > 0) {
      TearDown();
      SetUp();
    }
    engine->singleLanguage = language;
    engine->pFileManager->bEnableDelayedLoad = true;  // the sounds are not what is tested here
    Loader& loader = manifestLoader();
    for (int tick = 0; tick < 10 && !loader.bFinished; ++tick) turn();
    ASSERT_TRUE(loader.bFinished);
    ASSERT_EQ(language, table().current);
    EXPECT_NE(nullptr, globals->backgroundContext);
    for (std::size_t font = 0; font < LoaderManifest::FONTS.size(); ++font) {
      const FontSetup& setup = LoaderManifest::FONTS[font];
      FontQuad* quad = globals.get()->*setup.pointer;
      ASSERT_NE(nullptr, quad) << toUtf8(setup.resourceName);
      EXPECT_EQ(quad, resource(setup.resourceName));
      EXPECT_NE(nullptr, quad->pFontCache);
      EXPECT_EQ(1.0f, quad->fontScale.y) << "this platform keeps its fonts at scale 1";
    }
    EXPECT_EQ(u"<unknown>", globals->fontTiny->name);
    EXPECT_NE(nullptr, globals->fontTiny->getSymbol(u'!').pBaseQuad);

    // The pages come from the folder of the language's code page; a row that asks for no composite
    // characters gets none, its letters drawn whole.
    const UString codePage = table().getText(language, LANGUAGECODEPAGE);
    const auto* smallPage = dynamic_cast<Texture*>(resource(u"fontSmallTex1"));
    ASSERT_NE(nullptr, smallPage);
    EXPECT_EQ(u"gfx/font/" + codePage + u"/font-small-1.tga", smallPage->fileName);
    const bool bComposites = table().getText(language, LANGUAGECOMPOSITECHARS) == UString(u"Yes");
    for (FontQuad* font : {globals->fontSmall, globals->fontSmallOutline, globals->fontMedium, globals->fontLarge}) {
      SCOPED_TRACE(toUtf8(font->name));
      std::set<char16_t> missing;
      for (int key = 0; key < TextTable::STRINGCOUNT; ++key) {
        const UString text = table().getText(language, key);
        for (char16_t c : text) {
          if (c == u' ' || c == u'\n' || c == u'\r' || c == FontQuad::MARKUP) continue;
          if (!font->getSymbol(c).pBaseQuad) missing.insert(c);
          if (!bComposites) {
            EXPECT_EQ(nullptr, font->getSymbol(c).pAccentQuad) << "U+" << std::hex << int(c);
          }
          EXPECT_GT(font->measureRaw(false, nullptr, 0, UString(1, c)).width, 0);
        }
      }
      EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph, first U+" << std::hex
                                   << int(*missing.begin());
      if (codePage == u"1252") {
        EXPECT_NE(nullptr, font->getSymbol(0x00E9).pAccentQuad) << "é is composed";
        EXPECT_NE(nullptr, font->getSymbol(0x00C0).pAccentQuad) << "À is composed";
      }
    }
  }
}

}  // namespace
