#pragma once
// The engine's build steps that later parts of the engine fill: the debug font, the console and the
// text table. The engine keeps each step's place in its build table (and its number in the shut-down)
// whether or not anything fills it; a folder after this one fills a step's slot of the seam from
// one of its own source files, so the engine never includes that folder. A slot that nothing fills
// builds and releases nothing.
//
//   // in the later folder's source file
//   namespace {
//   void buildDebugFont(Xaf& engine) { ... create the service, keep it where its users find it ... }
//   void releaseDebugFont(Xaf& engine) { ... delete it ... }
//   const EngineBuildStepSeam::Filler debugFontStep(EngineBuildSteps::DEBUG_FONT,
//                                                   {&buildDebugFont, &releaseDebugFont});
//   }  // namespace
//
// The build function runs in the engine's constructor, after every step above it (the services
// before it exist and are reachable through xaf); the release function runs in the destructor at
// the step's numbered line, before the services above it go. A start-up that fails part-way undoes
// every step, so a release function also runs when its build did not: it must then do nothing.

#include "runtime/Seam.h"

class Xaf;

class EngineBuildSteps {
 public:
  // The steps, in the engine's build order.
  enum Slot { DEBUG_FONT, CONSOLE, TEXT_TABLE, SLOT_COUNT };

  using Function = void (*)(Xaf& engine);
  // Either function may be null: nothing to build, or nothing to undo.
  struct Step {
    Function build = nullptr;
    Function release = nullptr;
  };
};

// The steps by their slots.
using EngineBuildStepSeam = Seam<struct EngineBuildStepSeamTag, EngineBuildSteps::Step, EngineBuildSteps::Slot>;
