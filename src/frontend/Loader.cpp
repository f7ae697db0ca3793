/*
 * Works through a list of load steps inside the frame loop, so the screen keeps being drawn while
 * resources load. tickContents runs loadStuff in time slices and feeds its result to the bar;
 * loadStuff advances currentStep and passes each step either to its own action or to loadAsset.
 * The font steps' actions call back into fontRes. The archive in use is shared state of the file
 * manager: fontRes and the language texture switch it and must switch it back to the data archive
 * for the steps that follow.
 */
#include "frontend/Loader.h"

#include <utility>

#include <string>

#include "core/CodePageTable.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "core/TextFormat.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/ScreenRegistry.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/TextTable.h"
#include "runtime/TimeKeeper.h"
#include "runtime/Xaf.h"

namespace {

Context* makeLoader() { return new Loader; }
const ScreenRegistry::Filler loaderScreen(ScreenRegistry::LOADER, &makeLoader);

// Running time: the time keeper's physical time without the time spent outside normal running.
double runningTime() { return xaf->pTimeKeeper->getTime(); }

}  // namespace

Loader::Loader() : Loader(LoaderManifest::steps()) {}

Loader::Loader(std::vector<LoaderStep> steps) : steps(std::move(steps)) {
  bAutoDelete = true;
  bClosable = false;
  bShowPointer = false;
  bHideFrameRate = true;
  clearColor = UColor(0xff000000u);
  XAF_LOG(u"Loading resources...");
  fontArchiveBase = Global::getDataFilePath();

  pProgressBar = new PercentageBar(findTexture(u"gui-game-progressBar"), 0, 1);
  // With delayed loading the steps are quick checks: the bar would only flash.
  if (xaf->pFileManager->bEnableDelayedLoad) pProgressBar->bHidden = true;
  addChild(pProgressBar);
  // Counts without performing anything. With an empty list the count is 0, and tickContents
  // returns before it could divide by it.
  stepCount = loadStuff(true);
}

void Loader::tickContents(double time, double dt) {
  Context::tickContents(time, dt);
  // The time is checked only between steps, so one long step can overrun the slice.
  const double deadline = runningTime() + SLICE_SECONDS;
  while (deadline > runningTime()) {
    // Once the last step is done there is nothing to wait for in the rest of the slice.
    if (currentStep >= stepCount) return;
    const std::int32_t n = loadStuff(false);
    // After step 49 of 245 the bar stands at 0.2.
    pProgressBar->setValue(static_cast<float>(n) / static_cast<float>(stepCount));
    // Tested after the step, so a step that sets the flag ends the very tick it runs in.
    if (bYieldAfterStep) {
      bYieldAfterStep = false;
      return;
    }
    // A step has put another screen on top. The flag makes the first tick after the return perform
    // a single step.
    if (!global || global->contextManager->getTop() != this) {
      bYieldAfterStep = true;
      return;
    }
  }
}

std::int32_t Loader::loadStuff(bool bCountOnly) {
  const auto count = static_cast<std::int32_t>(steps.size());
  if (bCountOnly || currentStep >= count) return count;
  // The counter moves on before the step runs, so the step numbered 1 is entry 0.
  ++currentStep;
  const LoaderStep& step = steps[static_cast<std::size_t>(currentStep - 1)];
  if (step.kind == LoaderStep::Kind::ACTION)
    step.action(*this);
  else
    loadAsset(step);
  return currentStep;
}

void Loader::fontRes(bool bCollectOnly, const UString& texName, const UString& pathPrefix, const UString& fontName,
                     UString codePage) {
  FileManager& files = *xaf->pFileManager;
  XAF_ASSERT(xaf->pLanguage != nullptr);
  const TextTable& texts = *xaf->pLanguage;
  if (codePage.empty()) {
    // An archive-building run records the font files of every code page, not only the one in use.
    if (files.bCreateWad)
      for (std::int32_t language = 0; language < TextTable::LANGUAGECOUNT; ++language)
        fontRes(true, texName, pathPrefix, fontName, texts.getText(language, LANGUAGECODEPAGE));
    codePage = texts.getText(LANGUAGECODEPAGE);
  }
  // Switched only after the collecting calls above, since each of them ends by returning to the
  // data archive.
  files.useWad(fontArchiveBase + u"." + codePage);

  const auto loadPages = [&](const char16_t* pathFormat, const char16_t* nameFormat, int flags) {
    for (int n = 1;; ++n) {
      const UString path = formatString(pathFormat, pathPrefix, codePage, fontName, n);
      // The first gap ends the search: with files 1, 2 and 4, only 1 and 2 are loaded.
      if (!files.exists(path)) break;
      // Constructing the texture is what reads the file, so it can be deleted at once.
      if (bCollectOnly)
        delete new Texture(0, path);
      else
        registerResource(new Texture(flags, path), formatString(nameFormat, texName, n));
    }
  };
  loadPages(u"%sgfx/font/%s/%s-%d.tga", u"%s%d", 14);
  loadPages(u"%sgfx/font/%s/extra-%s-%d.tga", u"%sExtra%d", 10);

  // The first font that finds its code page's table loads it; the others share it.
  const UString tableName = formatString(u"%s.codepointLUT", codePage);
  const UString tablePath = formatString(u"%sgfx/font/%s/%s.codepointLUT.bin", pathPrefix, codePage, codePage);
  if (!isResourceRegistered(tableName) && files.exists(tablePath)) {
    auto* table = new SourceData(0, tablePath);
    if (bCollectOnly) {
      delete table;
    } else {
      // The fonts read the entry count from the file: a damaged table ends here, by its file's
      // name, before anything reads past its end.
      std::vector<std::uint16_t> entries;
      std::string problem;
      if (!CodePageTable::readFile(table->data.data(), static_cast<std::size_t>(table->data.length()), entries,
                                   problem)) {
        delete table;
        XAF_FATAL(formatString(u"The code-point table file '%s' is damaged: %hs.", tablePath, problem.c_str()));
      }
      registerResource(table, tableName);
    }
  }
  files.useWad(Global::getDataFilePath());

  // A registered first page, such as "fontTinyTex1", counts as success.
  if (bCollectOnly || isResourceRegistered(formatString(u"%s1", texName))) return;
  if (codePage == u"1252") XAF_FATAL(formatString(u"Could not find any 8-bit glyphs for font '%s'", fontName));
  // Passing "1252" explicitly skips the collecting loop and lets the check above end the
  // recursion.
  fontRes(false, texName, pathPrefix, fontName, u"1252");
}

void Loader::loadAsset(const LoaderStep& step) {
  switch (step.kind) {
    case LoaderStep::Kind::STREAM:
      registerResource(new SoundStream(step.flags, step.path), step.name);
      return;
    case LoaderStep::Kind::SOUND: {
      auto* sound = new Sound(step.flags, step.voices, step.path);
      registerResource(sound, step.name);
      sound->minReplayInterval = step.minReplayInterval;
      return;
    }
    case LoaderStep::Kind::TEXTURE:
    case LoaderStep::Kind::LANGUAGE_TEXTURE: {
      FileManager& files = *xaf->pFileManager;
      const bool bLanguage = step.kind == LoaderStep::Kind::LANGUAGE_TEXTURE;
      if (bLanguage) files.useWad(Global::getDataFilePath() + u".language.v2");
      auto* texture = new Texture(step.flags, step.path);
      registerTexture(texture, step.name);
      if (bLanguage) files.useWad(Global::getDataFilePath());

      std::vector<std::unique_ptr<Skin>>& skins = texture->skins;
      for (std::size_t i = 0; i < skins.size(); ++i) {
        // One anchor for every skin takes precedence over the list; skins beyond the list get 0
        // and are left alone. With the list 7, 1, 3, 4, 4 a sixth skin would keep its own.
        const std::int8_t anchor = step.everySkinAnchor != 0     ? step.everySkinAnchor
                                   : i < step.skinAnchors.size() ? step.skinAnchors[i]
                                                                 : 0;
        if (anchor != 0) skins[i]->setAnchor(anchor);
      }
      // A negative index means that no skin is to be changed.
      if (step.zeroOriginSkin >= 0) {
        XAF_ASSERT(static_cast<std::size_t>(step.zeroOriginSkin) < skins.size());
        skins[static_cast<std::size_t>(step.zeroOriginSkin)]->origin = Vector3f(0.0f, 0.0f, 0.0f);
      }
      return;
    }
    case LoaderStep::Kind::ACTION:
      break;
  }
  XAF_ASSERT(!"a load step of no known kind");
}
