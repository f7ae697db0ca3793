#pragma once
// Menu display tests: the front end's world on the real OpenGL device, drawn from the built main
// archive. The world goes before the engine; turns and clicks go through the world's root context.
//
//   class MyMenuGlTest : public menutest::MenuGlTest {
//    protected:
//     MyMenuGlTest() : MenuGlTest(u"my-menu-gl.cfg.static") {}
//     void SetUp() override {
//       MenuGlTest::SetUp();
//       if (setUpStopped()) return;
//       useBuiltMenuArt();
//       ...
//     }
//   };

#include <cstdint>
#include <memory>
#include <utility>

#include "core/ResourceManager.h"
#include "runtime/Sound.h"
#include "support/GlEngineTest.h"
#include "support/MenuTestSupport.h"

namespace menutest {

class MenuGlTest : public GlEngineTest {
 protected:
  using GlEngineTest::GlEngineTest;

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    if (HasFatalFailure()) return;
    engine->pFrameDevice = graphics.get();
    world.setUp(*engine);
  }

  void TearDown() override {
    if (engine) {
      world.tearDown(*engine);
      engine->pFrameDevice = nullptr;
    }
    GlEngineTest::TearDown();
  }

  // The built Western font pages and the button and edit-box skins, in place of the world's
  // uniform fonts for the items made from here on.
  void useBuiltMenuArt() {
    useBuiltArchive("1252");
    GlEngineTest::useBuiltMenuArt(*world.globals);
  }
  // The front end's "mouseClick" and "pop" sounds, from the built archive.
  void addClickSounds() {
    for (auto [file, name] : {std::pair{u"sfx/clickXP.ogg", u"mouseClick"}, std::pair{u"sfx/pop.ogg", u"pop"}}) {
      auto sound = std::make_unique<Sound>(0, 2, file);
      engine->pResourceManager->addResource(sound.get(), name);
      world.owned.push_back(std::move(sound));
    }
  }

  void turns(int n) {
    for (int i = 0; i < n; ++i) engine->frame(world.root);
  }
  void click(float x, float y) { drag(*engine, world.root, x, y, x, y); }

  // The frame pixel at a world point (y up, (0, 0) the screen's centre).
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, 400 + x, 240 - y); }
  // Pixels that differ between two frames inside the world rectangle [left, right) × [bottom, top).
  int differences(const PixelImage& a, const PixelImage& b, int left, int right, int bottom, int top) const {
    int count = 0;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x) count += worldPixel(a, x, y) != worldPixel(b, x, y);
    return count;
  }

  FrontEndWorld world;
};

}  // namespace menutest
