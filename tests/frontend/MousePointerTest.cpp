// The pointer sprite: it stands on its layer's world pointer, shows or hides and fades by input
// mode and debug lock, and presses in and springs back over an eighth of a second, one skin per
// phase; a one-skin pointer never leaves its skin. The root context's layers are this folder's.

#include <gtest/gtest.h>

#include <memory>

#include "frontend/MousePointer.h"
#include "frontend/TransitionOverlay.h"
#include "runtime/XafTimer.h"
#include "support/MenuTestSupport.h"

using namespace menutest;

namespace {

class MousePointerTest : public WidgetTest {
 protected:
  // A pointer made after its texture of that many frames, in a layer of its own.
  MousePointer& makePointer(int frames) {
    addSheet(u"mousePointer", frames, 32, 32);
    pointer = new MousePointer;
    layer.addChild(pointer);
    return *pointer;
  }
  // The input of the next engine turn: a contact changes from one turn to the next.
  void nextInput() {
    ++engine->frameNumber;
    input().poll();
  }
  // One tick of the layer with this frame step.
  void tickLayer(double step) {
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = step;
    layer.tick(0.0, 0.0);
  }
  int skinIndex() const {
    const Texture& texture = *pointer->texture;
    for (std::size_t i = 0; i < texture.skins.size(); ++i)
      if (texture.skins[i].get() == pointer->pSkin) return static_cast<int>(i);
    return -1;
  }

  Context layer;
  MousePointer* pointer = nullptr;
};

TEST_F(MousePointerTest, TheRootContextsLayersHoldThisFoldersPointerAndTransition) {
  EXPECT_NE(nullptr, dynamic_cast<MousePointer*>(root->mousePointer));
  EXPECT_NE(nullptr, dynamic_cast<TransitionOverlay*>(root->transitionOverlay));
}

TEST_F(MousePointerTest, InputModeAndDebugLockDecideVisibilityAndAlpha) {
  makePointer(4);
  struct Case {
    std::int32_t inputMode;
    bool bRelease;  // the debug lock closed
    bool bHidden;
    std::uint8_t alpha;
  };
  const Case cases[] = {
      {INPUT_MODE_MOUSE, true, false, 255},
      {INPUT_MODE_KEYS, true, true, 255},
      {INPUT_MODE_MOUSE, false, false, 255},
      {INPUT_MODE_KEYS, false, false, 64},
      {0, true, false, 255},  // before the first input
  };
  for (const Case& c : cases) {
    input().inputMode = c.inputMode;
    engine->bRelease = c.bRelease;
    tickLayer(0.01);
    EXPECT_EQ(c.bHidden, pointer->bHidden) << c.inputMode << c.bRelease;
    EXPECT_EQ(c.alpha, pointer->color.getAlpha()) << c.inputMode << c.bRelease;
    EXPECT_EQ(0xffffffu, pointer->color.argb & 0xffffffu);
  }
}

TEST_F(MousePointerTest, FollowsThePointerAndPressesInAnEighthOfASecondEachWay) {
  makePointer(4);
  mouseMove(100.0f, -50.0f);
  nextInput();
  tickLayer(0.01);
  EXPECT_NEAR(100.0f, pointer->position.x, 1.0f);
  EXPECT_NEAR(-50.0f, pointer->position.y, 1.0f);
  EXPECT_EQ(0, skinIndex());

  mouseDown(100.0f, -50.0f);
  nextInput();
  // Phase 0.5 shows skin 1 of 0..3 (the integer part of 1.5), 1 the last.
  struct Step {
    double dt;
    float press;
    int skin;
  };
  for (const Step& step : {Step{0.0625, 0.5f, 1}, Step{0.03125, 0.75f, 2}, Step{0.5, 1.0f, 3}}) {
    tickLayer(step.dt);
    EXPECT_FLOAT_EQ(step.press, pointer->press);
    EXPECT_EQ(step.skin, skinIndex());
  }
  mouseUp(100.0f, -50.0f);
  nextInput();
  for (const Step& step : {Step{0.0625, 0.5f, 1}, Step{0.125, 0.0f, 0}}) {
    tickLayer(step.dt);
    EXPECT_FLOAT_EQ(step.press, pointer->press);
    EXPECT_EQ(step.skin, skinIndex());
  }
}

TEST_F(MousePointerTest, AOneSkinPointerNeverAnimates) {
  makePointer(1);
  mouseDown(0.0f, 0.0f);
  nextInput();
  for (int i = 0; i < 3; ++i) {
    tickLayer(0.1);
    EXPECT_EQ(0, skinIndex());
  }
  EXPECT_FLOAT_EQ(1.0f, pointer->press);
}

}  // namespace
