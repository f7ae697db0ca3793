#pragma once
// The loading screen, the first screen of an engine life. While it is the top screen it performs
// the steps of its manifest, a few per frame, and shows the progress on the bar
// "gui-game-progressBar": each tick starts new steps until a quarter second of running time has
// passed. Its first tick, the tick of the configuration step and the tick after a screen that a
// step pushed over it (the language selection) perform one step each, so a frame is drawn in
// between. It cannot be closed, shows no pointer and no frame rate, and deletes itself once it
// leaves the stack; its last step builds the first screens over it and finishes it.
//
// The loader owns nothing it loads: every resource joins the globals' resource holder and is found
// by name (registerResource, registerTexture).

#include <cstdint>
#include <vector>

#include "core/UString.h"
#include "frontend/LoaderManifest.h"
#include "render/Context.h"

class PercentageBar;

class Loader : public Context {
 public:
  // Runs the program's manifest.
  Loader();
  // Runs the given steps instead: a test's own list.
  explicit Loader(std::vector<LoaderStep> steps);

  // Ticks the bar, then performs steps until the slice's quarter second has passed, a step asked
  // to end the tick, or the loader is no longer the top screen.
  void tickContents(double time, double dt) override;

  // Performs the next step and returns its number; with bCountOnly performs nothing and returns
  // the number of steps. Once every step is done it does nothing and returns the number of steps.
  std::int32_t loadStuff(bool bCountOnly);

  // Loads one font's pages and code-point table from the font archive of the code page (the
  // current language's when empty): pages "<texName>1", "<texName>2"... until the first missing
  // file, extra pages "<texName>Extra1"..., and the code page's table once per code page. A font
  // without a first page falls back to the "1252" pages, and is fatal there. With bCollectOnly the
  // files are only read, so that an archive-building run records them. While archives are built,
  // an empty code page first collects the font of every language's code page.
  void fontRes(bool bCollectOnly, const UString& texName, const UString& pathPrefix, const UString& fontName,
               UString codePage);

  // --- fields, in their documented order ---
  PercentageBar* pProgressBar = nullptr;  // a child
  std::int32_t stepCount = 0;
  bool bYieldAfterStep = true;   // end the current tick right after the next step
  std::int32_t currentStep = 0;  // the last step performed; 0 before the first

  // The length of a tick's loading slice, in seconds of running time.
  static constexpr double SLICE_SECONDS = 0.25;

  // The font archives are this path, a dot and the code page: the data path beside the program;
  // a test points it at archives of its own.
  UString fontArchiveBase;

 private:
  // Creates, registers and finishes one asset of a load step.
  void loadAsset(const LoaderStep& step);

  std::vector<LoaderStep> steps;
};
