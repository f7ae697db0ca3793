#include "frontend/Loader.h"

#include <utility>

#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/Logger.h"
#include "frontend/PercentageBar.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/ScreenRegistry.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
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

  pProgressBar = new PercentageBar(findTexture(u"gui-game-progressBar"), 0, 1);
  // With delayed loading the steps are quick checks: the bar would only flash.
  if (xaf->pFileManager->bEnableDelayedLoad) pProgressBar->bHidden = true;
  addChild(pProgressBar);
  stepCount = loadStuff(true);
}

void Loader::tickContents(double time, double dt) {
  Context::tickContents(time, dt);
  const double deadline = runningTime() + SLICE_SECONDS;
  while (deadline > runningTime()) {
    // Once the last step is done there is nothing to wait for in the rest of the slice.
    if (currentStep >= stepCount) return;
    const std::int32_t n = loadStuff(false);
    pProgressBar->setValue(static_cast<float>(n) / static_cast<float>(stepCount));
    if (bYieldAfterStep) {
      bYieldAfterStep = false;
      return;
    }
    if (!global || global->contextManager->getTop() != this) {
      bYieldAfterStep = true;
      return;
    }
  }
}

std::int32_t Loader::loadStuff(bool bCountOnly) {
  const auto count = static_cast<std::int32_t>(steps.size());
  if (bCountOnly || currentStep >= count) return count;
  ++currentStep;
  const LoaderStep& step = steps[static_cast<std::size_t>(currentStep - 1)];
  if (step.kind == LoaderStep::Kind::ACTION)
    step.action(*this);
  else
    loadAsset(step);
  return currentStep;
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
        const std::int8_t anchor =
            step.everySkinAnchor != 0 ? step.everySkinAnchor : i < step.skinAnchors.size() ? step.skinAnchors[i] : 0;
        if (anchor != 0) skins[i]->setAnchor(anchor);
      }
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
