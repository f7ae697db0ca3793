// Contexts, cameras and camera moves on the headless engine: the clock, the pointer, the order of
// underlay, self and overlay, the current context, the camera's transforms, the blender camera's
// moves and shake, and the immediate rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix4f.h"
#include "platform/InputTypes.h"
#include "render/BlenderCamera.h"
#include "render/Camera.h"
#include "render/CameraMove.h"
#include "render/Context.h"
#include "render/ContextBlender.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "runtime/FocusManager.h"
#include "runtime/XafInput.h"
#include "support/MathConstants.h"
#include "support/RenderTestSupport.h"

using namespace platform;

namespace {

// The logical screen's aspect, 0.6, is not exact in single precision: a ten-thousandth of a unit
// is close enough.
constexpr float CLOSE = 1e-4f;

void expectVector(const Vector3f& expected, const Vector3f& actual) {
  EXPECT_NEAR(expected.x, actual.x, CLOSE);
  EXPECT_NEAR(expected.y, actual.y, CLOSE);
  EXPECT_NEAR(expected.z, actual.z, CLOSE);
}

void expectRect(const WorldRect& expected, const WorldRect& actual) {
  EXPECT_NEAR(expected.left, actual.left, CLOSE);
  EXPECT_NEAR(expected.top, actual.top, CLOSE);
  EXPECT_NEAR(expected.right, actual.right, CLOSE);
  EXPECT_NEAR(expected.bottom, actual.bottom, CLOSE);
}

// A context that notes in a shared journal when its contents tick and draw, and which context
// was current then.
class JournalContext : public Context {
 public:
  JournalContext(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}
  void tickContents(double time, double dt) override {
    journal.push_back("tick " + name + (getCurrent() == this ? "" : " (not current)"));
    Context::tickContents(time, dt);
  }
  void renderContents() override {
    journal.push_back("render " + name + (getCurrent() == this ? "" : " (not current)"));
    Context::renderContents();
  }
  std::string name;
  std::vector<std::string>& journal;
};

class ContextTest : public RenderTest {
 protected:
  // The engine's frame step becomes seconds.
  void setFrameStep(double seconds) {
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = seconds;
  }

  // (x, y) of a world point on the screen (-1 to 1 each way) through the device's view and
  // projection.
  Vector3f project(const Vector3f& world) const {
    D3DMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    return (Matrix4f::fromDeviceMatrix(view) * Matrix4f::fromDeviceMatrix(projection)).transformCoord(world);
  }
};

TEST_F(ContextTest, TheClockCapsTheFrameStepBeforeScalingIt) {
  struct Case {
    double step;
    double timeScale;
    std::int32_t heldKey;  // held behind the open debug lock
    double dt;
  };
  const Case cases[] = {
      {2.0, 0.5, 0, 0.25},
      {0.1, 1.0, 0, 0.1},
      {0.5, 2.0, 0, 1.0},
      {0.02, 0.0, 0, 0.0},
      {0.75, 1.0, 0, 0.5},
      // F11 makes the step five times longer, F10 ten times shorter, and the cap comes after them.
      {0.05, 1.0, platform::DIK_F11, 0.25},
      {0.2, 1.0, platform::DIK_F11, 0.5},
      {0.2, 0.5, platform::DIK_F10, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.timeScale << " " << c.heldKey);
    Context context;
    context.timeScale = c.timeScale;
    setFrameStep(c.step);
    engine->bRelease = c.heldKey == 0;
    engine->pXafInput->keyState.fill(0);
    if (c.heldKey) engine->pXafInput->keyState[c.heldKey] = 0x80;
    context.tick(0.0, 0.0);
    EXPECT_NEAR(c.dt, context.dt, 1e-12);
    context.tick(0.0, 0.0);
    EXPECT_NEAR(2 * c.dt, context.time, 1e-12);
  }
  engine->bRelease = true;
  engine->pXafInput->keyState.fill(0);
}

TEST_F(ContextTest, ADurationFinishesTheContextOnlyOnceTheTimeExceedsIt) {
  Context timed, endless;
  timed.duration = 3.5;
  setFrameStep(0.5);
  for (int i = 1; i <= 7; ++i) {
    timed.tick(0.0, 0.0);
    endless.tick(0.0, 0.0);
  }
  EXPECT_DOUBLE_EQ(3.5, timed.time);
  EXPECT_FALSE(timed.bFinished);
  timed.tick(0.0, 0.0);
  EXPECT_TRUE(timed.bFinished);
  for (int i = 0; i < 100; ++i) endless.tick(0.0, 0.0);
  EXPECT_FALSE(endless.bFinished);
}

TEST_F(ContextTest, TheDefaultCameraSeesTheLogicalScreenAndMapsThePointerIntoTheWorld) {
  Context context;
  EXPECT_EQ(Vector3f(0.0f, 0.0f, -400.0f), context.pCamera->position);
  expectRect(WorldRect{-400.0f, 240.0f, 400.0f, -240.0f}, context.pCamera->getViewRect(0.0f));
  expectRect(WorldRect{-800.0f, 480.0f, 800.0f, -480.0f}, context.pCamera->getViewRect(400.0f));

  struct Case {
    Vector3f cameraPosition;
    Vector3f input;
    Vector3f pointer;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, -400.0f}, {0.0f, 0.0f, 0.0f}, {-400.0f, -240.0f, 0.0f}},
      {{0.0f, 0.0f, -400.0f}, {800.0f, 480.0f, 0.0f}, {400.0f, 240.0f, 0.0f}},
      {{0.0f, 0.0f, -400.0f}, {400.0f, 240.0f, 7.0f}, {0.0f, 0.0f, 0.0f}},
      // A camera twice as far away sees twice as much.
      {{100.0f, 50.0f, -800.0f}, {0.0f, 0.0f, 0.0f}, {-700.0f, -430.0f, 0.0f}},
      {{100.0f, 50.0f, -800.0f}, {400.0f, 240.0f, 0.0f}, {100.0f, 50.0f, 0.0f}},
  };
  Vector3f previous;
  for (const Case& c : cases) {
    context.pCamera->position = c.cameraPosition;
    engine->pXafInput->pointerPosition = c.input;
    context.updatePointer();
    expectVector(c.pointer, context.pointerPos);
    expectVector(previous, context.prevPointerPos);
    expectVector(c.pointer - previous, context.pointerDelta);
    previous = context.pointerPos;
  }
}

// A context drawn before its first update (the frozen game behind the pause menu of a player who
// joins while it is paused) shows what its camera sees, as it does after the update.
TEST_F(ContextTest, AContextDrawnBeforeItsFirstUpdateShowsWhatItsCameraSees) {
  Context context;
  context.pCamera->position = Vector3f(100.0f, 50.0f, -400.0f);
  context.pCamera->target = Vector3f(100.0f, 50.0f, 0.0f);
  std::vector<Vector3f> projected;
  struct Probe : XafBase {
    explicit Probe(std::function<void()> f) : f(std::move(f)) {}
    void render() override { f(); }
    std::function<void()> f;
  } probe([&] { projected.push_back(project(Vector3f(500.0f, 290.0f, 0.0f))); });
  context.addChild(&probe);
  context.render();
  context.tick(0.0, 0.0);
  context.render();
  context.removeChild(&probe);
  ASSERT_EQ(2u, projected.size());
  // The top right-hand corner of the camera's view.
  EXPECT_NEAR(1.0f, projected[0].x, 0.01f);
  EXPECT_NEAR(1.0f, projected[0].y, 0.01f);
  expectVector(projected[1], projected[0]);
}

TEST_F(ContextTest, UnderlaySelfAndOverlayTickAndRenderInThatOrderEachCurrentInTurn) {
  std::vector<std::string> journal;
  JournalContext under("underlay", journal), self("self", journal), over("overlay", journal), inner("inner", journal);
  self.underlay = &under;
  self.overlay = &over;
  self.addChild(&inner);
  XafBase outside;
  engine->currentContext = &outside;
  self.tick(0.0, 0.0);
  self.render();
  EXPECT_EQ(&outside, engine->currentContext);
  EXPECT_EQ((std::vector<std::string>{"tick underlay", "tick self", "tick inner", "tick overlay", "render underlay",
                                      "render self", "render inner", "render overlay"}),
            journal);
  engine->currentContext = nullptr;
}

TEST_F(ContextTest, TheEngineTurnDrivesARootContextAndFindsTheRenderableUnderThePointer) {
  std::vector<std::string> journal;
  JournalContext root("root", journal);
  Skin skin;
  skin.width = 20.0f;
  skin.height = 10.0f;
  auto* under = new Renderable;
  auto* elsewhere = new Renderable;
  for (Renderable* r : {under, elsewhere}) {
    r->bHasInvXform = true;
    r->setSkin(&skin);
    root.addChild(r);
  }
  elsewhere->setPosition(100.0f, 0.0f, 0.0f);
  engine->pXafInput->centerPointer();
  engine->frame(&root);
  EXPECT_EQ((std::vector<std::string>{"tick root", "render root"}), journal);
  // The pointer in the middle of the screen is at the world's origin.
  expectVector(Vector3f(), root.pointerPos);
  EXPECT_EQ(under, engine->pFocusManager->getHover());
}

TEST_F(ContextTest, RenderClearsToItsColourSetsTheCamerasTransformsAndRestoresTheView) {
  const D3DMATRIX before = Matrix4f::translation(1.0f, 2.0f, 3.0f).toDeviceMatrix();
  device->SetTransform(D3DTS_VIEW, &before);
  Context plain;
  plain.tick(0.0, 0.0);
  device->clearRecords();
  plain.render();
  EXPECT_TRUE(callsStartingWith("Clear").empty());

  Context cleared;
  cleared.clearColor = UColor(0xff123456);
  cleared.tick(0.0, 0.0);
  std::vector<Vector3f> projected;
  struct Probe : XafBase {
    explicit Probe(std::function<void()> f) : f(std::move(f)) {}
    void render() override { f(); }
    std::function<void()> f;
  } probe([&] {
    projected.push_back(project(Vector3f(400.0f, 240.0f, 0.0f)));
    projected.push_back(project(Vector3f(-400.0f, -240.0f, 0.0f)));
  });
  cleared.addChild(&probe);
  device->clearRecords();
  cleared.render();
  cleared.removeChild(&probe);
  ASSERT_EQ(1u, callsStartingWith("Clear").size());
  EXPECT_NE(std::string::npos, callsStartingWith("Clear")[0].find("0xff123456")) << callsStartingWith("Clear")[0];
  // The logical screen fills the view, give or take the texel alignment.
  ASSERT_EQ(2u, projected.size());
  EXPECT_NEAR(1.0f, projected[0].x, 0.01f);
  EXPECT_NEAR(1.0f, projected[0].y, 0.01f);
  EXPECT_NEAR(-1.0f, projected[1].x, 0.01f);
  EXPECT_NEAR(-1.0f, projected[1].y, 0.01f);
  D3DMATRIX after;
  device->GetTransform(D3DTS_VIEW, &after);
  EXPECT_EQ(Matrix4f::fromDeviceMatrix(before), Matrix4f::fromDeviceMatrix(after));
}

TEST_F(ContextTest, TheCameraSnapsToWholeUnitsAndShiftsByTheTexelAlignmentScaledToTheViewport) {
  graphics->viewportWidth = 1600;
  graphics->viewportHeight = 960;  // two pixels per screen unit: the half pixel is a quarter unit
  struct Case {
    bool bSnap;
    float targetZ;
    Vector3f eye;
    Vector3f look;
  };
  const Case cases[] = {
      {true, 0.0f, {10.25f, -3.25f, -400.0f}, {-4.75f, 6.75f, 0.0f}},
      {false, 0.0f, {10.95f, -3.45f, -400.0f}, {-5.05f, 7.55f, 0.0f}},
      // A target nearer than depth 0 scales the shift down; a farther one does not scale it up.
      {true, -200.0f, {10.125f, -3.125f, -400.0f}, {-4.875f, 6.875f, -200.0f}},
      {true, 400.0f, {10.25f, -3.25f, -400.0f}, {-4.75f, 6.75f, 400.0f}},
  };
  for (const Case& c : cases) {
    Camera camera;
    camera.position = Vector3f(10.7f, -3.2f, -400.0f);
    camera.target = Vector3f(-5.3f, 7.8f, c.targetZ);
    camera.bPixelSnap = c.bSnap;
    camera.tick(0.0, 0.0);
    EXPECT_NEAR(c.eye.x, camera.eye.x, 1e-4f);
    EXPECT_NEAR(c.eye.y, camera.eye.y, 1e-4f);
    EXPECT_EQ(c.eye.z, camera.eye.z);
    EXPECT_NEAR(c.look.x, camera.look.x, 1e-4f);
    EXPECT_NEAR(c.look.y, camera.look.y, 1e-4f);
    EXPECT_EQ(c.look.z, camera.look.z);
  }
}

TEST_F(ContextTest, TheCamerasRollTurnsItsUpVector) {
  graphics->texelAlignment[0] = graphics->texelAlignment[1] = 0.0f;
  Camera camera;
  camera.roll = PI / 2;
  camera.tick(0.0, 0.0);
  camera.render();
  // Rolled a quarter turn, world +x points up the screen.
  const Vector3f top = project(Vector3f(240.0f, 0.0f, 0.0f));
  EXPECT_NEAR(0.0f, top.x, 1e-4f);
  EXPECT_NEAR(1.0f, top.y, 1e-4f);
}

TEST_F(ContextTest, TwoQueuedCameraMovesLeaveTheCameraOnTheSecondDestinationWithTheFirstDeleted) {
  setFrameStep(0.25);
  ContextBlender blender;
  BlenderCamera& camera = *blender.getBlenderCamera();
  auto queue = [&camera](float x, float y, double duration, double delay) {
    auto* move = new CameraMove;
    move->position = Vector3f(x, y, camera.position.z);
    move->curveType = 1;
    move->duration = duration;
    move->delay = delay;
    camera.addChild(move);
    return move;
  };
  queue(100.0f, 0.0f, 1.0, 0.0);
  CameraMove* second = queue(100.0f, 200.0f, 1.0, 0.5);

  blender.tick(0.0, 0.0);  // first at 0.25, second waits
  EXPECT_FLOAT_EQ(25.0f, camera.position.x);
  EXPECT_FLOAT_EQ(0.0f, camera.position.y);
  EXPECT_DOUBLE_EQ(0.25, second->delay);
  blender.tick(0.0, 0.0);  // first at 0.5, second's delay over
  blender.tick(0.0, 0.0);  // first at 0.75, second at 0.25
  EXPECT_FLOAT_EQ(0.25f, second->progress);
  EXPECT_EQ(2, camera.countChildren());
  for (int i = 0; i < 3; ++i) blender.tick(0.0, 0.0);
  EXPECT_EQ(1, camera.countChildren());
  EXPECT_EQ(second, camera.firstChild);
  EXPECT_EQ(Vector3f(100.0f, 200.0f, -400.0f), camera.position);
  EXPECT_EQ(100.0f, camera.target.x);
  EXPECT_EQ(200.0f, camera.target.y);
  blender.tick(0.0, 0.0);
  EXPECT_EQ(Vector3f(100.0f, 200.0f, -400.0f), camera.position);

  // Placing the camera drops the moves and makes home the new rest.
  camera.setPosition(-30.5f, 40.25f, -500.0f);
  EXPECT_EQ(0, camera.countChildren());
  graphics->viewportWidth = 800;
  graphics->viewportHeight = 480;
  blender.tick(0.0, 0.0);
  EXPECT_EQ(Vector3f(-30.5f, 40.25f, -500.0f), camera.position);
  EXPECT_EQ(Vector3f(-30.5f, 40.25f, 0.0f), camera.target);
  // No snapping on a blender camera's own placement; the texel alignment stays.
  EXPECT_EQ(-30.0f, camera.eye.x);
  EXPECT_EQ(39.75f, camera.look.y);
}

TEST_F(ContextTest, AShakeSwingsTheRollAndEndsAtExactlyZero) {
  setFrameStep(0.1);
  ContextBlender blender;
  BlenderCamera& camera = *blender.getBlenderCamera();
  camera.shakeDuration = 1.5;
  camera.shakeAmplitude = 0.2;
  camera.shakeElapsed = 0.0;
  blender.tick(0.0, 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(std::cos(3.2) * 1.4 * 0.2), camera.roll);
  for (int i = 0; i < 20; ++i) blender.tick(0.0, 0.0);
  EXPECT_DOUBLE_EQ(1.5, camera.shakeElapsed);
  EXPECT_EQ(0.0f, camera.roll);
}

TEST_F(ContextTest, ACameraMoveOfNoDurationArrivesAtOnce) {
  CameraMove move;
  move.duration = 0.0;
  move.tick(0.0, 0.01);
  EXPECT_EQ(1.0f, move.progress);
  CameraMove slow;
  slow.duration = 2.0;
  slow.tick(0.0, 3.0);
  EXPECT_EQ(1.0f, slow.progress);
  slow.tick(0.0, 1.0);
  EXPECT_DOUBLE_EQ(3.0, slow.elapsed);  // a finished move stops counting
}

TEST_F(ContextTest, ContextsAreRegisteredAndBlenderCamerasAnswerAsCameras) {
  struct Case {
    const char16_t* name;
    const RuntimeClass* parent;
  };
  for (const Case& c : {Case{u"Context", &XafBase::staticClass()}, Case{u"ContextBlender", &Context::staticClass()},
                        Case{u"Camera", &XafBase::staticClass()}}) {
    const RuntimeClass* record = RuntimeClassManager::getInstance()->findByName(c.name);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(c.parent, record->parent);
    std::unique_ptr<BasicLink> made(record->create<BasicLink>());
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(record, made->getClass());
  }
  ContextBlender blender;
  EXPECT_EQ(&Camera::staticClass(), blender.pCamera->getClass());
  EXPECT_EQ(&Camera::staticClass(), CameraMove().getClass());
  EXPECT_EQ(nullptr, RuntimeClassManager::getInstance()->findByName(u"BlenderCamera"));
}

TEST_F(ContextTest, ImmediateRectanglesDrawInWorldUnitsInTheirColourWithoutTexture) {
  // A white renderable may have left the stage selecting the texture alone.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->clearRecords();
  drawFilledRect(-10.0f, 20.0f, 30.0f, -40.0f, UColor(0x80ff0000));
  drawRectOutline(WorldRect{1.0f, 2.0f, 3.0f, -4.0f}, UColor(0xff00ff00));
  ASSERT_EQ(2u, device->draws().size());
  const auto& filled = device->draws()[0];
  EXPECT_EQ(D3DPT_TRIANGLESTRIP, filled.type);
  EXPECT_EQ(2u, filled.primitiveCount);
  EXPECT_EQ(nullptr, filled.texture);
  EXPECT_EQ(0x80ff0000u, filled.textureFactor);
  EXPECT_EQ(DWORD{D3DTOP_MODULATE}, filled.colorOp);
  EXPECT_EQ(Matrix4f::identity(), Matrix4f::fromDeviceMatrix(filled.world));
  const float corners[4][2] = {{-10, 20}, {30, 20}, {-10, -40}, {30, -40}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i][0], filled.vertices[i].x);
    EXPECT_EQ(corners[i][1], filled.vertices[i].y);
    EXPECT_EQ(0.0f, filled.vertices[i].z);
  }
  const auto& outline = device->draws()[1];
  EXPECT_EQ(D3DPT_LINESTRIP, outline.type);
  EXPECT_EQ(4u, outline.primitiveCount);
  const float ring[5][2] = {{1, 2}, {3, 2}, {3, -4}, {1, -4}, {1, 2}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ring[i][0], outline.vertices[i].x);
    EXPECT_EQ(ring[i][1], outline.vertices[i].y);
  }
}

}  // namespace
