// The tiled starfield on the recording device: the grid its tiles stand on for a given view, what
// draws nothing (hyperspace on Low detail, alpha 0, the screenshot's mask pass), the black
// rectangle of the frame in which right Shift + F9 asks for a TGA screenshot, and the front end's
// background, which drifts only while it is ticked and goes on from where it stopped.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "EffectArtTest.h"
#include "effects/BackgroundStarfieldContext.h"
#include "effects/Starfield.h"
#include "platform/InputTypes.h"
#include "player/GameEffects.h"
#include "render/BlenderCamera.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"

namespace {

constexpr float TILE = 256.0f;

class TiledStarfieldTest : public EffectArtTest {
 protected:
  void SetUp() override {
    EffectArtTest::SetUp();
    addArt(u"starfield", 1, 256, 256);
    addArt(u"starfieldHyperspace", 1, 256, 256);
    globals = std::make_unique<Global>();
  }
  void TearDown() override {
    globals.reset();
    EffectArtTest::TearDown();
  }

  // A layer holding a starfield, its camera at (x, y) seeing 800 × 480 units at depth 0.
  struct Layer {
    explicit Layer(bool bHyperspace) : stars(new Starfield(bHyperspace)) { context.addChild(stars); }
    Context context;
    Starfield* stars;
  };
  std::vector<platform::RecordingGraphicsDevice::DrawRecord> drawView(Layer& layer, float x, float y) {
    layer.context.pCamera->position = Vector3f(x, y, -400.0f);
    return drawsOf(layer.context);
  }

  // The engine's frame step, as every context's clock takes it.
  void setFrameStep(double step) {
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = step;
  }

  void setKeys(bool bF9Now, bool bF9Before, bool bRightShift) {
    XafInput& input = *engine->pXafInput;
    input.keyState.fill(0);
    input.previousKeyState.fill(0);
    input.keyState[platform::DIK_F9] = bF9Now ? 0x80 : 0;
    input.previousKeyState[platform::DIK_F9] = bF9Before ? 0x80 : 0;
    input.keyState[platform::DIK_RSHIFT] = bRightShift ? 0x80 : 0;
  }

  std::unique_ptr<Global> globals;
};

TEST_F(TiledStarfieldTest, TilesStandOnTheWorldGridFromTheFirstPointAtOrBeforeTheViewsEdges) {
  struct Case {
    float cameraX, cameraY;  // the view is 800 × 480 around it
    std::set<float> columns, rows;
  };
  const Case cases[] = {
      // floor(-400 / 256) = -2.
      {0.0f, 0.0f, {-512.0f, -256.0f, 0.0f, 256.0f}, {-256.0f, 0.0f}},
      // Edges exactly on the grid start there: left 0, left -256, bottom 0.
      {400.0f, 240.0f, {0.0f, 256.0f, 512.0f, 768.0f}, {0.0f, 256.0f}},
      {144.0f, 0.0f, {-256.0f, 0.0f, 256.0f, 512.0f}, {-256.0f, 0.0f}},
      // A camera one tile further shows the same picture one tile on.
      {256.0f, 256.0f, {-256.0f, 0.0f, 256.0f, 512.0f}, {0.0f, 256.0f}},
  };
  Layer layer(false);
  for (const Case& c : cases) {
    const auto draws = drawView(layer, c.cameraX, c.cameraY);
    std::set<float> columns, rows;
    for (const auto& draw : draws) {
      EXPECT_NE(nullptr, draw.texture);
      columns.insert(draw.world.m[3][0]);
      rows.insert(draw.world.m[3][1]);
    }
    EXPECT_EQ(c.columns, columns) << c.cameraX << ", " << c.cameraY;
    EXPECT_EQ(c.rows, rows) << c.cameraX << ", " << c.cameraY;
    // One draw per grid point.
    EXPECT_EQ(c.columns.size() * c.rows.size(), draws.size()) << c.cameraX << ", " << c.cameraY;
  }
}

TEST_F(TiledStarfieldTest, HyperspaceOnLowDetailAndAlphaZeroDrawNothing) {
  struct Case {
    bool bHyperspace;
    std::int32_t detail;
    std::uint32_t color;
    bool bDraws;
  };
  const Case cases[] = {
      {false, 1, 0xffffffffu, true},
      {true, 1, 0xffffffffu, true},
      // Low detail skips the hyperspace layer whatever its colour; the normal one ignores it.
      {true, 0, 0xffffffffu, false},
      {false, 0, 0xffffffffu, true},
      // Alpha 0 skips either, whatever the rest of the colour.
      {false, 1, 0x00ffffffu, false},
      {true, 1, 0x00000000u, false},
      {false, 1, 0x01000000u, true},
  };
  for (const Case& c : cases) {
    globals->gameConfiguration->detail = c.detail;
    Layer layer(c.bHyperspace);
    layer.stars->color = UColor(c.color);
    EXPECT_EQ(c.bDraws, !drawView(layer, 0.0f, 0.0f).empty()) << c.bHyperspace << c.detail << std::hex << c.color;
  }
}

TEST_F(TiledStarfieldTest, RightShiftAndF9PressedTurnTheViewBlackAndTheMaskPassDrawsNothing) {
  struct Case {
    bool bF9Now, bF9Before, bRightShift;
    bool bBlack;
  };
  const Case cases[] = {
      {true, false, true, true},
      // Held from the previous poll, or without right Shift, it is an ordinary frame.
      {true, true, true, false},
      {true, false, false, false},
      {false, false, true, false},
  };
  Layer layer(false);
  for (const Case& c : cases) {
    setKeys(c.bF9Now, c.bF9Before, c.bRightShift);
    const auto draws = drawView(layer, 100.0f, 50.0f);
    if (!c.bBlack) {
      ASSERT_FALSE(draws.empty());
      EXPECT_NE(nullptr, draws[0].texture) << c.bF9Now << c.bF9Before << c.bRightShift;
      continue;
    }
    ASSERT_EQ(1u, draws.size());
    EXPECT_EQ(nullptr, draws[0].texture);
    ASSERT_EQ(4u, draws[0].vertices.size());
    // The view rectangle at depth 0.
    for (const auto& v : draws[0].vertices) {
      EXPECT_EQ(0xff000000u, v.color);
      EXPECT_TRUE(std::abs(v.x + 300.0f) < 1e-3f || std::abs(v.x - 500.0f) < 1e-3f) << v.x;
      EXPECT_TRUE(std::abs(v.y + 190.0f) < 1e-3f || std::abs(v.y - 290.0f) < 1e-3f) << v.y;
    }
    EXPECT_NE(draws[0].vertices[0].x, draws[0].vertices[3].x);
    EXPECT_NE(draws[0].vertices[0].y, draws[0].vertices[3].y);
  }

  // The screenshot draws the scene a second time for its alpha, in the same frame.
  setKeys(true, false, true);
  graphics->bAlphaMaskMode = true;
  EXPECT_TRUE(drawView(layer, 100.0f, 50.0f).empty());
  graphics->bAlphaMaskMode = false;
}

TEST_F(TiledStarfieldTest, TheBackgroundDriftsUpOnlyWhileAScreenNamingItTicks) {
  std::unique_ptr<Context> made(ScreenRegistry::create(ScreenRegistry::BACKGROUND));
  auto* background = dynamic_cast<BackgroundStarfieldContext*>(made.get());
  ASSERT_NE(nullptr, background);
  ASSERT_EQ(1, background->countChildren());
  auto* stars = dynamic_cast<Starfield*>(background->firstChild);
  ASSERT_NE(nullptr, stars);
  EXPECT_FALSE(stars->bHyperspace);

  Context menu, game;
  menu.underlay = background;
  BlenderCamera& camera = *background->getBlenderCamera();
  const float startY = camera.home.y;
  setFrameStep(0.25);
  for (int i = 0; i < 4; ++i) menu.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(startY + 16.0f, camera.home.y);
  EXPECT_FLOAT_EQ(startY + 16.0f, camera.position.y);
  // A screen without the underlay leaves it where it is; the menu goes on from there.
  for (int i = 0; i < 4; ++i) game.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(startY + 16.0f, camera.home.y);
  menu.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(startY + 20.0f, camera.position.y);
  // Its clock's step is capped like every context's.
  setFrameStep(2.0);
  menu.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(startY + 28.0f, camera.position.y);
}

TEST_F(TiledStarfieldTest, GameCodeMakesItsLayersThroughTheEffectsSeam) {
  for (bool bHyperspace : {false, true}) {
    std::unique_ptr<Renderable> made(GameEffects::get(u"test").makeStarfield(bHyperspace));
    auto* stars = dynamic_cast<Starfield*>(made.get());
    ASSERT_NE(nullptr, stars);
    EXPECT_EQ(bHyperspace, stars->bHyperspace);
    EXPECT_EQ(skinOf(bHyperspace ? u"starfieldHyperspace" : u"starfield", 0), stars->pSkin);
  }
}

}  // namespace
