#pragma once
// The world a fuzz target's network roles play the game's own session in, so that whatever class
// a peer or a recording creates runs as it would in the program: a headless engine
// (tests/support/HeadlessEngine.h) on a data folder of the run's own, holding the session tests'
// fixture fonts, skins, sounds and music streams, every other texture, sound and music stream of
// the asset list, and the session's texts; the game's own effects fill the effects seam. The
// engine and its resources are made at the first input and kept for the run; the application
// globals (the root context and the fixture fonts) are made for each input.
//
// A target including this header compiles tests/support/SessionResources.cpp with it and defines
// ASSET_LIST_DIR (CMakeLists.txt).
//
//   const fuzzing::SessionWorld& world = fuzzing::SessionWorld::get("fuzz_roles");
//   std::unique_ptr<Global> globals = world.makeGlobals();  // outlives the roles of the input
//   world.render(client);                                   // a frame's drawing of the client

#include <stdlib.h>

#include <memory>

#include "FuzzDataFolder.h"
#include "net/NetRole.h"
#include "platform/ScriptedInputSystem.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/XafTimer.h"
#include "support/HeadlessEngine.h"
#include "support/SessionResources.h"

// The engine's debug font looks a face up through fontconfig, whose configuration parser keeps
// one allocation per process that it never frees (suppressed in the unit tests the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace fuzzing {

class SessionWorld {
 public:
  // The run's world, made at the first call with a data folder named after the target; never
  // destroyed (the engine goes with the process).
  static const SessionWorld& get(const char* targetName) {
    static const SessionWorld& made = *new SessionWorld(targetName);
    return made;
  }

  // Application globals with a root context and the fixture fonts; the roles of an input go before
  // them.
  std::unique_ptr<Global> makeGlobals() const {
    auto globals = std::make_unique<Global>();
    globals->contextManager = new ContextManager;
    resources->giveFontsTo(*globals);
    return globals;
  }

  // Draws the role's world as a frame of the program does, onto the headless device, whose
  // records are let go at once.
  void render(NetRole& role) const {
    role.render();
    headless->device->clearRecords();
  }

 private:
  explicit SessionWorld(const char* targetName) {
    useOwnDataFolder(targetName);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    headless = std::make_unique<HeadlessEngine>();
    headless->createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
    headless->startEngine();
    Xaf& engine = *headless->engine;
    // Every engine frame takes one game frame.
    engine.timer->previousFrameStart = 0.0;
    engine.timer->frameStart = 1.0 / 60.0;
    sessiontest::SessionResources::useScriptedAudio(engine);
    headless->useTexts(texts);
    resources = std::make_unique<sessiontest::SessionResources>(engine);
    resources->addListedAssets(ASSET_LIST_DIR);
  }

  std::unique_ptr<HeadlessEngine> headless;
  sessiontest::SessionTexts texts;
  std::unique_ptr<sessiontest::SessionResources> resources;
};

}  // namespace fuzzing
