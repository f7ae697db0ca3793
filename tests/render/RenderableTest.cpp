// Renderables on the headless engine: transforms, bounds, the point and collision tests, the
// visibility test against the current context's camera, and what render asks of the device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/WatchedPointer.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "runtime/FocusManager.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"

using namespace platform;

namespace {

// Compares all sixteen entries to within 1e-4, for transforms whose expected value is built by
// another order of arithmetic and so differs in the last bits. The message names row and column,
// and every differing entry is reported because EXPECT does not stop the test.
void expectNear(const Matrix4f& expected, const Matrix4f& actual) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], 1e-4f) << i << "," << j;
}

// A skin of a given size that notes the engine's debug bits each time it draws.
class ProbeSkin : public Skin {
 public:
  // Sets only the size. The origin that fits it comes from setAnchor, so whoever changes the size
  // or anchorOffset and wants a matching origin calls setAnchor afterwards.
  ProbeSkin(float w, float h) {
    width = w;
    height = h;
  }
  // Sends nothing to the device, so any draw the device records while an object with this skin
  // renders comes from the Renderable itself. debugLevel is read here, during render, because
  // render puts the old value back before it returns.
  void draw(UColor color) override {
    drawnDebugLevels.push_back(xaf->debugLevel);
    drawnColors.push_back(color);
  }
  std::vector<std::int32_t> drawnDebugLevels;
  std::vector<UColor> drawnColors;
};

// Each test gets a new fixture, so a test may change skin or context freely. With anchor 5 the
// skin is centred: x from -10 to 10, y from -5 to 5, and a bounds radius of sqrt(10² + 5²) =
// sqrt(125), the number many tests build on.
class RenderableTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    skin.setAnchor(5);
    // A context is current, as it is while screens draw.
    engine->currentContext = &context;
  }
  void TearDown() override {
    // Cleared before the base tears down, since context is a member of this fixture and the
    // engine's pointer must not outlive it.
    engine->currentContext = nullptr;
    RenderTest::TearDown();
  }

  // The number of draws recorded with a primitive type.
  int drawsOf(D3DPRIMITIVETYPE type) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& draw : device->draws()) n += draw.type == type;
    return n;
  }

  ProbeSkin skin{20.0f, 10.0f};
  Context context;
};

TEST_F(RenderableTest, WithoutRotationScaleOrStretchTheTransformIsAPureTranslationLessTheSkinsOrigin) {
  Renderable r;
  // Overwrites the origin that setAnchor gave in SetUp; being subtracted, it yields 10 - 3 = 7, 20
  // + 2 = 22 and 5 - 1 = 4. Small whole numbers lose nothing to rounding, so exact equality can be
  // asked for.
  skin.origin = Vector3f(3.0f, -2.0f, 1.0f);
  r.setSkin(&skin);
  r.setPosition(10.0f, 20.0f, 5.0f);
  EXPECT_EQ(Matrix4f::translation(7.0f, 22.0f, 4.0f), r.xform);
}

TEST_F(RenderableTest, TheTransformAppliesPreOriginScaleRotationStretchTranslationAndPostInThatOrder) {
  Renderable r;
  skin.origin = Vector3f(2.0f, 1.0f, 0.0f);
  const Matrix4f pre = Matrix4f::rotationZ(0.3f);
  const Matrix4f post = Matrix4f::translation(0.0f, 0.0f, 9.0f) * Matrix4f::scaling(1.0f, 2.0f, 1.0f);
  // Rotation and stretch are written straight into the fields before any setter runs; the updates
  // that the later setters make must still take them in.
  r.rotation = Vector3f(0.2f, 0.4f, 1.1f);
  r.stretch = Vector3f(1.5f, 0.5f, 1.0f);
  r.setPreXform(pre);
  r.setPostXform(post);
  const Vector3f position(30.0f, -40.0f, 2.0f), scale(2.0f, 3.0f, 1.0f);
  // A null argument leaves that input as it stands, here the rotation written above.
  r.setPlacement(&skin, &position, nullptr, &scale);

  // Points are row vectors, so the leftmost matrix acts first. The rotation field holds pitch in
  // x, yaw in y and roll in z, while the function takes yaw, pitch, roll: (0.2, 0.4, 1.1) is
  // therefore passed as 0.4, 0.2, 1.1.
  const Matrix4f expected = pre * Matrix4f::translation(-2.0f, -1.0f, 0.0f) * Matrix4f::scaling(2.0f, 3.0f, 1.0f) *
                            Matrix4f::rotationYawPitchRoll(0.4f, 0.2f, 1.1f) * Matrix4f::scaling(1.5f, 0.5f, 1.0f) *
                            Matrix4f::translation(30.0f, -40.0f, 2.0f) * post;
  expectNear(expected, r.xform);
}

// The whole computation as written out, every sine and cosine taken: what the kept parts must give
// to the bit, and a turn about z alone in value.
Matrix4f wholeXform(const Renderable& r, const Skin* skin, float aspectCorrection) {
  Matrix4f m = r.preXform;
  if (skin) {
    // Multiplying by a translation on the right only adds to the bottom row of an affine matrix,
    // so subtracting the origin there is the same as the product with its negative translation.
    m.m[3][0] -= skin->origin.x;
    m.m[3][1] -= skin->origin.y;
    m.m[3][2] -= skin->origin.z;
  }
  // Scaling the first three columns equals multiplying by a scaling matrix on the right. The loop
  // includes the bottom row, so the translation gathered so far is scaled too.
  const auto scaleColumns = [&m](const Vector3f& s) {
    for (auto& row : m.m) row[0] *= s.x, row[1] *= s.y, row[2] *= s.z;
  };
  // In mode 1 the y scale is corrected even when the scale is 1, since the correction alone may
  // differ from 1: 0.6 / 0.75 gives 0.8.
  if (r.scaleMode == 1)
    scaleColumns(Vector3f(r.scale.x, r.scale.y * aspectCorrection, r.scale.z));
  else if (r.scale != Vector3f(1.0f, 1.0f, 1.0f))
    scaleColumns(r.scale);
  // Rotation comes after scale, so scale acts along the object's own axes.
  if (r.rotation != Vector3f()) {
    const float sy = std::sin(r.rotation.y), cy = std::cos(r.rotation.y);
    const float sp = std::sin(r.rotation.x), cp = std::cos(r.rotation.x);
    const float sr = std::sin(r.rotation.z), cr = std::cos(r.rotation.z);
    Matrix4f turn = Matrix4f::identity();
    // Roll first, then pitch, then yaw. With roll alone, sy and sp are 0 and cy and cp are 1,
    // which leaves cr, sr, -sr, cr in the upper left corner; entries such as -sp then become a
    // negative zero, one reason the zero signs are let go for a turn about z.
    turn.m[0][0] = cr * cy + sr * sp * sy;
    turn.m[0][1] = sr * cp;
    turn.m[0][2] = sr * sp * cy - cr * sy;
    turn.m[1][0] = cr * sp * sy - sr * cy;
    turn.m[1][1] = cr * cp;
    turn.m[1][2] = sr * sy + cr * sp * cy;
    turn.m[2][0] = cp * sy;
    turn.m[2][1] = -sp;
    turn.m[2][2] = cp * cy;
    m = m * turn;
  }
  // Stretch follows the rotation and so acts along fixed axes: a turned object is skewed by it
  // where scale would only lengthen it.
  if (r.stretch != Vector3f(1.0f, 1.0f, 1.0f)) scaleColumns(r.stretch);
  // Added before postXform is applied, so the position is itself moved, turned or scaled by
  // postXform.
  m.m[3][0] += r.position.x;
  m.m[3][1] += r.position.y;
  m.m[3][2] += r.position.z;
  // An identity is skipped rather than multiplied in, because the added zero terms of the product
  // could turn a -0 into +0, which the bitwise comparison would report.
  if (r.postXform != Matrix4f::identity()) m = m * r.postXform;
  return m;
}

// To the bit; with bZeroSigns false, a zero entry may have the other sign (the zero terms of the
// whole product that a turn about z alone leaves out can only change that).
bool sameResult(const Matrix4f& a, const Matrix4f& b, bool bZeroSigns) {
  // Comparing the bytes tells 0 from -0, which == does not.
  if (bZeroSigns) return std::memcmp(&a, &b, sizeof a) == 0;
  // A NaN in either matrix counts as a difference here, because == is false for it.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(a.m[i][j] == b.m[i][j])) return false;
  return true;
}

// Each step changes one input of the transform, its inverse or its bounds, so that a kept part
// that overlooks that input shows in the step's result. A step ends as code does: with the setter
// it used, or with updateXform after writing fields where they stand, so that a setter that does
// not raise the change flag for its input, or a setter's update that overlooks an input written
// before it, shows too.
TEST_F(RenderableTest, KeptAndOneAxisTransformsAreThoseOfTheWholeComputation) {
  // With the viewport aspect of 0.75 set in each round the correction is 0.8; the step that
  // reshapes the viewport to 0.5 makes it 1.2.
  graphics->fovAspect = 0.6f;
  // Includes a negative zero, an angle whose float sine is not quite zero near a half turn, one so
  // small that its cosine rounds to 1, and one of several full turns.
  const float angles[] = {0.0f, -0.0f, 0.7f, -2.9f, 3.14159265f, 1e-20f, 40.0f};
  // No scale, an uneven one, and one that mirrors x and flattens z, which makes the matrix
  // singular.
  const Vector3f scales[] = {{1.0f, 1.0f, 1.0f}, {2.5f, 0.5f, 1.0f}, {-1.0f, 3.0f, 0.0f}};
  // Each serves as preXform and, shifted by one place, as postXform, so an identity on one side
  // meets a real matrix on the other.
  const Matrix4f parents[] = {Matrix4f::identity(),
                              Matrix4f::rotationZ(0.3f) * Matrix4f::translation(5.0f, -7.0f, 2.0f),
                              Matrix4f::scaling(1.0f, -1.0f, 1.0f)};
  // Kept because some steps change the shared skin; each round puts these values back.
  const Vector3f skinOrigin = skin.origin, skinAnchor = skin.anchorOffset;
  const float skinWidth = skin.width;
  // The name appears in the failure message, and change both alters an input and brings about the
  // update.
  struct Step {
    const char* name;
    std::function<void(Renderable&)> change;
  };
  // A turn followed by uneven scaling, so that the matrix is neither a plain rotation nor a plain
  // scaling when it stands in as parent or post.
  const Matrix4f shear = Matrix4f::rotationZ(0.5f) * Matrix4f::scaling(1.0f, 2.0f, 1.0f);
  // The steps run in this order on one object, each on the state the previous one left, so moving
  // or removing one changes what the later ones test. For instance, the step that moves without a
  // post relies on the one before it having cleared the post.
  const Step steps[] = {
      {"moved", [](Renderable& r) { r.setPosition(-40.0f, 7.0f, 1.0f); }},
      {"kept", [](Renderable& r) { r.updateXform(); }},
      {"kept by a setter", [](Renderable& r) { r.setPosition(r.position); }},
      {"turned", [](Renderable& r) { r.rotation.z += 0.25f, r.updateXform(); }},
      {"turned, marked, then moved",
       [](Renderable& r) {
         // The mark tells the coming update that the linear part has changed; setPosition speaks
         // only for the position, and its update would otherwise keep the old rotation.
         r.rotation.z += 0.25f, r.markXformChanged(Renderable::XFORM_LINEAR), r.setPosition(3.0f, -2.0f, 0.0f);
       }},
      {"rolled by the setter", [](Renderable& r) { r.setRoll(r.rotation.z - 0.5f); }},
      {"moved and scaled, then updated as named",
       [](Renderable& r) {
         // Two fields are written but only one update follows, so its flags must name both inputs.
         r.position.x += 4.0f, r.scale.y *= 0.5f;
         r.updateXformOf(Renderable::XFORM_POSITION | Renderable::XFORM_LINEAR);
       }},
      {"moved, marked, then scaled by the setter",
       [](Renderable& r) {
         // The reverse pairing: the position is marked by hand and the scale setter's update has
         // to take it along. A scale.x of -1 becomes 0 here, so the object turns flat in x and y.
         r.position.y -= 6.0f, r.markXformChanged(Renderable::XFORM_POSITION), r.setScale2D(r.scale.x + 1.0f);
       }},
      {"tilted", [](Renderable& r) { r.rotation.x += 0.25f, r.updateXform(); }},
      {"scaled", [](Renderable& r) { r.scale.x = r.scale.x * 2.0f + 0.5f, r.updateXform(); }},
      {"scaled by the setter", [](Renderable& r) { r.setScale(r.scale.x, r.scale.y * 1.5f, r.scale.z); }},
      {"stretched", [](Renderable& r) { r.stretch.y += 0.5f, r.updateXform(); }},
      {"stretched by the setter", [](Renderable& r) { r.setStretch2D(0.75f); }},
      {"origin moved", [this](Renderable& r) { skin.origin = Vector3f(1.0f, 2.0f, 0.0f), r.updateXform(); }},
      {"anchor moved", [this](Renderable& r) { skin.anchorOffset = Vector3f(0.5f, 0.0f, 0.0f), r.updateXform(); }},
      {"skin widened", [this](Renderable& r) { skin.width += 6.0f, r.updateXform(); }},
      {"scale mode switched", [](Renderable& r) { r.scaleMode = 1 - r.scaleMode, r.updateXform(); }},
      {"scale mode by the setter", [](Renderable& r) { r.setScaleMode(1 - r.scaleMode); }},
      {"viewport reshaped", [this](Renderable& r) { graphics->viewportAspect = 0.5f, r.updateXform(); }},
      {"parent changed", [](Renderable& r) { r.setPreXform(Matrix4f::rotationZ(-1.1f)); }},
      {"parent written", [shear](Renderable& r) { r.preXform = shear, r.updateXform(); }},
      {"post changed", [](Renderable& r) { r.setPostXform(Matrix4f::translation(0.0f, 3.0f, 0.0f)); }},
      {"post placed", [shear](Renderable& r) { r.setPlacement(nullptr, nullptr, nullptr, nullptr, &shear); }},
      {"post cleared", [](Renderable& r) { r.setPostXform(Matrix4f::identity()); }},
      {"moved without a post", [](Renderable& r) { r.setPosition(8.0f, 9.0f, -1.0f); }},
      {"post written", [shear](Renderable& r) { r.postXform = shear, r.updateXform(); }},
      {"skin dropped", [](Renderable& r) { r.pSkin = nullptr, r.updateXform(); }},
  };
  // Counted so that the final check notices if a loop or a step was passed over and the test
  // succeeded without comparing anything.
  int checked = 0;
  for (float angle : angles)
    for (int axis = 0; axis < 4; ++axis)  // about x, y, z alone, then all three
      for (const Vector3f& scale : scales)
        for (std::size_t parent = 0; parent < std::size(parents); ++parent) {
          // Undoes what the steps of the previous round did to the skin and the viewport, which
          // outlive the Renderable.
          skin.origin = skinOrigin;
          skin.anchorOffset = skinAnchor;
          skin.width = skinWidth;
          graphics->viewportAspect = 0.75f;
          Renderable r;
          // Set before the first update, so that an inverse is kept from the start and can be
          // compared after every step.
          r.bHasInvXform = true;
          // Mode 1 starts only with the third parent. The two mode steps switch it and switch it
          // back, so when the viewport is reshaped, the third parent's rounds are the ones in
          // which the correction counts.
          r.scaleMode = parent == 2 ? 1 : 0;
          r.stretch = axis == 3 ? Vector3f(1.5f, 0.75f, 1.0f) : Vector3f(1.0f, 1.0f, 1.0f);
          r.setPreXform(parents[parent]);
          r.setPostXform(parents[(parent + 1) % std::size(parents)]);
          // About all three axes, y gets half the angle, so that yaw is not mistaken for pitch or
          // roll when the angle is other than zero.
          const Vector3f rotation(axis == 0 || axis == 3 ? angle : 0.0f, axis == 1 || axis == 3 ? angle * 0.5f : 0.0f,
                                  axis == 2 || axis == 3 ? angle : 0.0f);
          const Vector3f position(12.5f, -3.25f, 0.0f);
          r.setPlacement(&skin, &position, &rotation, &scale);
          const auto expectWhole = [&](const char* step) {
            // The expected matrix is made anew from the fields r holds at this moment and from the
            // present aspects, so a step need not state its own expected result.
            const Matrix4f whole = wholeXform(r, r.pSkin, graphics->fovAspect / graphics->viewportAspect);
            // Without any rotation, or with a tilt about x or y, the result must agree to the bit;
            // a turn about z alone may differ in the signs of zeros.
            const bool bAboutZ = r.rotation.x == 0.0f && r.rotation.y == 0.0f && r.rotation.z != 0.0f;
            EXPECT_TRUE(sameResult(whole, r.xform, !bAboutZ))
                << step << " angle " << angle << " axis " << axis << " parent " << parent;
            Matrix4f inverse;
            // A condition rather than an assertion, because some rounds have no inverse: the third
            // scale flattens z at first, and after setScale2D(-1 + 1) it flattens x and y. For
            // those, only the transform and the bounds are compared.
            if (whole.getInverse(inverse)) {
              EXPECT_TRUE(sameResult(inverse, r.invXform, !bAboutZ)) << step;
            }
            if (r.pSkin) {
              // The centre is the transformed anchor offset and the radius the distance from there
              // to the transformed corner. Exact equality means the bounds must come from the same
              // arithmetic on the same matrix.
              const Vector3f centre = whole.transformCoord(skin.anchorOffset);
              EXPECT_EQ(centre, r.boundsCentre) << step;
              EXPECT_EQ(whole.transformCoord(skin.getBoundsCorner()).distance(centre), r.boundsRadius) << step;
            } else {
              // Without a skin the local origin takes the anchor's place.
              EXPECT_EQ(whole.transformCoord(Vector3f()), r.boundsCentre) << step;
            }
            ++checked;
          };
          expectWhole("placed");
          // The placement was checked before the first step, so a failure in a step is owed to
          // that step's change.
          for (const Step& step : steps) {
            step.change(r);
            expectWhole(step.name);
          }
        }
  // 252 starting states, each checked once when placed and once after each of the 27 steps: 7056
  // comparisons.
  EXPECT_EQ(checked, 7 * 4 * 3 * 3 * static_cast<int>(1 + std::size(steps)));
}

// A setter's update looks only at the inputs it was told of: what the session tests ask of every
// object after each frame, that its inputs are those its transform was made of, is false from the
// moment an input is written where it stands until an update takes it, and true again after.
TEST_F(RenderableTest, InputsWrittenWhereTheyStandAreTakenOnlyByAnUpdateThatIsToldOfThem) {
  const Matrix4f turn = Matrix4f::rotationZ(0.5f);
  // Pairs a direct write to a field with the flag that an update needs in order to notice it.
  struct Case {
    const char* name;
    std::function<void(Renderable&)> write;
    std::uint8_t input;
    bool bStartsTurned = false;  // placed with the turn as its postXform
  };
  const Case cases[] = {
      {"position", [](Renderable& r) { r.position.x += 1.0f; }, Renderable::XFORM_POSITION},
      {"rotation", [](Renderable& r) { r.rotation.y += 0.25f; }, Renderable::XFORM_LINEAR},
      {"scale", [](Renderable& r) { r.scale.z = 2.0f; }, Renderable::XFORM_LINEAR},
      {"stretch", [](Renderable& r) { r.stretch.x = 0.5f; }, Renderable::XFORM_LINEAR},
      {"scale mode", [](Renderable& r) { r.scaleMode = 1; }, Renderable::XFORM_LINEAR},
      {"parent", [turn](Renderable& r) { r.preXform = turn; }, Renderable::XFORM_PRE},
      {"post", [turn](Renderable& r) { r.postXform = turn; }, Renderable::XFORM_POST},
      {"post to another", [turn](Renderable& r) { r.postXform = turn * turn; }, Renderable::XFORM_POST, true},
      {"post cleared", [](Renderable& r) { r.postXform = Matrix4f::identity(); }, Renderable::XFORM_POST, true},
  };
  // The correction is 0.6 / 0.5 = 1.2, so switching the scale mode changes the matrix even at a
  // scale of 1.
  graphics->fovAspect = 0.6f;
  graphics->viewportAspect = 0.5f;
  for (const Case& c : cases) {
    Renderable r;
    const Vector3f at(10.0f, 20.0f, 0.0f);
    // The fifth argument is the postXform; null leaves the identity in place.
    r.setPlacement(&skin, &at, nullptr, nullptr, c.bStartsTurned ? &turn : nullptr);
    // The inputs must match at the start, or the false expected after the write would prove
    // nothing.
    ASSERT_TRUE(r.xformInputsKept()) << c.name;
    c.write(r);
    EXPECT_FALSE(r.xformInputsKept()) << c.name;
    // Another input's setter overlooks it (a postXform other than the identity is multiplied in
    // by every update as it stands).
    const Matrix4f before = r.xform;
    // Sets the stretch from its own x, so in every case but the stretch one nothing new is written
    // and what remains is an update told only of the linear part.
    r.setStretch2D(r.stretch.x);
    // Linear inputs are left out because this setter's update does take them, and the turned
    // starts because their postXform is multiplied in anyway.
    if (c.input != Renderable::XFORM_LINEAR && !c.bStartsTurned) {
      EXPECT_TRUE(sameResult(before, r.xform, true)) << c.name;
      EXPECT_FALSE(r.xformInputsKept()) << c.name;
    }
    // Once the right flag is named, the update must give the full result, to the bit.
    r.updateXformOf(c.input);
    EXPECT_TRUE(r.xformInputsKept()) << c.name;
    EXPECT_TRUE(sameResult(wholeXform(r, &skin, graphics->fovAspect / graphics->viewportAspect), r.xform, true))
        << c.name;
  }
}

TEST_F(RenderableTest, ScaleModeOneKeepsShapesInProportionOnAViewportOfAnotherAspect) {
  graphics->fovAspect = 0.6f;
  graphics->viewportAspect = 0.75f;  // a 4:3 viewport
  Renderable r;
  // Written as a field and taken in by setScale, whose update covers the whole linear part, mode
  // included. Only y is corrected: 2 × 0.6 / 0.75 = 1.6.
  r.scaleMode = 1;
  r.setScale(2.0f, 2.0f, 1.0f);
  expectNear(Matrix4f::scaling(2.0f, 1.6f, 1.0f), r.xform);
  // Plain scaling ignores the viewport.
  r.scaleMode = 0;
  r.updateXform();
  expectNear(Matrix4f::scaling(2.0f, 2.0f, 1.0f), r.xform);
}

TEST_F(RenderableTest, BoundsFollowTheSkinsAnchorAndCornerThroughTheTransform) {
  // Radii follow from the 20 by 10 skin: half sizes 10 and 5 give sqrt(125), and a scale of 2
  // doubles it. An anchor offset of 4 puts the origin at x = 4 as well, so the two cancel and the
  // centre stays at the position.
  struct Case {
    const char* name;
    bool bSkin;
    Vector3f anchorOffset;
    float scale;
    Vector3f centre;
    float radius;
  };
  const Case cases[] = {
      // A skinless object: the transformed origin, radius 0.
      {"no skin", false, {}, 3.0f, {10.0f, 20.0f, 0.0f}, 0.0f},
      {"skin", true, {}, 1.0f, {10.0f, 20.0f, 0.0f}, std::sqrt(125.0f)},
      {"scaled skin", true, {}, 2.0f, {10.0f, 20.0f, 0.0f}, 2.0f * std::sqrt(125.0f)},
      // The anchor offset moves the centre and the corner alike.
      {"offset anchor", true, {4.0f, 0.0f, 0.0f}, 1.0f, {10.0f, 20.0f, 0.0f}, std::sqrt(125.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skin.anchorOffset = c.anchorOffset;
    // Must follow the write to anchorOffset, since the origin is derived from it; with the old
    // origin the centre would be off by the offset.
    skin.setAnchor(5);
    Renderable r;
    const Vector3f position(10.0f, 20.0f, 0.0f), scale(c.scale, c.scale, 1.0f);
    r.setPlacement(c.bSkin ? &skin : nullptr, &position, nullptr, &scale);
    expectNear(c.centre, r.boundsCentre);
    EXPECT_NEAR(c.radius, r.boundsRadius, 1e-4f);
    // The inverse is switched on first, so that the false answer is owed to the absent skin and
    // not to an absent inverse.
    if (!c.bSkin) {
      r.bHasInvXform = true;
      r.updateXform();
      EXPECT_FALSE(r.isPointInside(position));
    }
  }
}

TEST_F(RenderableTest, SettersCountOneVisualUpdateAndTheSameSkinAgainRecomputesNothing) {
  Renderable r;
  // The update stores the frame it ran in, so xformFrame tells below whether another one has taken
  // place.
  engine->frameNumber = 7;
  r.setSkin(&skin);
  EXPECT_EQ(1, engine->visualUpdates);
  EXPECT_EQ(7, r.xformFrame);
  engine->frameNumber = 8;
  // A trap for the repeated setSkin: had it recomputed anything, xform would show a translation by
  // 50. The identity expected below proves the position was not taken up.
  r.position = Vector3f(50.0f, 0.0f, 0.0f);
  r.setSkin(&skin);
  EXPECT_EQ(1, engine->visualUpdates);
  EXPECT_EQ(7, r.xformFrame);
  EXPECT_EQ(Matrix4f::identity(), r.xform);
  // A true change updates again, once, and stamps the new frame. The 2D setters put 1 in z.
  r.setScale2D(2.0f);
  EXPECT_EQ(2, engine->visualUpdates);
  EXPECT_EQ(8, r.xformFrame);
  EXPECT_EQ(Vector3f(2.0f, 2.0f, 1.0f), r.scale);
  r.setStretch2D(3.0f);
  EXPECT_EQ(Vector3f(3.0f, 3.0f, 1.0f), r.getStretch());
}

TEST_F(RenderableTest, CirclesCollideOnlyWhenStrictlyCloserThanTheirScaledRadii) {
  // The limit is the sum of the two radii, each multiplied by its own object's sensitivity. At 0.5
  // the limit is about 11.18 × 1.5 = 16.8, less than the distance of 21.4; at 1.5 it is about
  // 27.95, just over the distance of 27.36.
  struct Case {
    const char* name;
    float distance;
    float sensitivityA;
    bool bCollides;
  };
  // Skin radii: sqrt(125) each, about 11.18.
  const float radius = std::sqrt(125.0f);
  const Case cases[] = {
      {"just touching", 2.0f * radius, 1.0f, false},
      {"overlapping", 2.0f * radius - 0.01f, 1.0f, true},
      {"apart", 30.0f, 1.0f, false},
      {"sensitivity shrinks one circle", 2.0f * radius - 1.0f, 0.5f, false},
      {"sensitivity grows one circle", 2.0f * radius + 5.0f, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderable a, b;
    a.collisionSensitivity = c.sensitivityA;
    a.setSkin(&skin);
    b.setSkin(&skin);
    b.setPosition(c.distance, 0.0f, 0.0f);
    // Each call to collide counts as a test whether or not it hits, and the answer must be the
    // same from both sides.
    const int before = engine->collisionTests;
    EXPECT_EQ(c.bCollides, a.collide(&b));
    EXPECT_EQ(c.bCollides, b.collide(&a));
    EXPECT_EQ(before + 2, engine->collisionTests);
  }
}

TEST_F(RenderableTest, PointsInsideBoundsAreStrictlyInside) {
  Renderable r;
  r.setSkin(&skin);  // radius sqrt(125)
  const float radius = std::sqrt(125.0f);
  // The second argument multiplies the radius, so a factor of 2 accepts points up to just under
  // 22.36. A point at exactly the radius is outside.
  EXPECT_TRUE(r.isPointInsideBounds(Vector3f(radius - 0.01f, 0.0f, 0.0f), 1.0f));
  EXPECT_FALSE(r.isPointInsideBounds(Vector3f(0.0f, radius, 0.0f), 1.0f));
  EXPECT_TRUE(r.isPointInsideBounds(Vector3f(0.0f, 2.0f * radius - 0.01f, 0.0f), 2.0f));
  // The collision variant takes its factor from collisionSensitivity: at 0.5 the limit is about
  // 5.59.
  r.collisionSensitivity = 0.5f;
  EXPECT_FALSE(r.isPointInsideCollisionBounds(Vector3f(radius / 2, 0.0f, 0.0f)));
  EXPECT_TRUE(r.isPointInsideCollisionBounds(Vector3f(radius / 2 - 0.01f, 0.0f, 0.0f)));
}

TEST_F(RenderableTest, MisusedTestsAreAssertionFailures) {
  // Objects that skip visibility are refused by the tests that rest on bounds, even when they are
  // only the other party in collide; plain keeps no inverse, which world2local requires.
  Renderable skipped, plain;
  skipped.bSkipVisibility = true;
  skipped.setSkin(&skin);
  plain.setSkin(&skin);
  // fatalText runs the call and returns the text of the fatal error, which must name the broken
  // condition; npos would mean that another error or none was raised.
  EXPECT_NE(std::string::npos, fatalText([&] { skipped.isPointInsideBounds({}, 1.0f); }).find("!bSkipVisibility"));
  EXPECT_NE(std::string::npos, fatalText([&] { skipped.isPointInsideCollisionBounds({}); }).find("!bSkipVisibility"));
  EXPECT_NE(std::string::npos, fatalText([&] { plain.collide(&skipped); }).find("!other->bSkipVisibility"));
  EXPECT_NE(std::string::npos, fatalText([&] { plain.world2local({}); }).find("bHasInvXform"));
}

TEST_F(RenderableTest, WorldToLocalUndoesLocalToWorldOnARotatedScaledStretchedObject) {
  Renderable r;
  r.bHasInvXform = true;
  // An origin away from the centre, with a turn, a mirrored y scale, a stretch and a post, so that
  // a step undone in the wrong order shows in the round trip.
  skin.origin = Vector3f(-3.0f, 4.0f, 0.0f);
  r.rotation = Vector3f(0.0f, 0.0f, 0.7f);
  r.stretch = Vector3f(1.5f, 0.75f, 1.0f);
  r.setPostXform(Matrix4f::translation(5.0f, 5.0f, 0.0f));
  const Vector3f position(-120.0f, 33.0f, 0.0f), scale(2.5f, -1.25f, 1.0f);
  r.setPlacement(&skin, &position, nullptr, &scale);
  // setPostXform and setPlacement update once each; the fields written directly cause no update of
  // their own.
  EXPECT_EQ(2, engine->inverseTransforms);  // one per update
  // All three points lie within the skin's -10 to 10 by -5 to 5, so each must be inside once
  // carried to the world and back.
  for (const Vector3f& p : {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(9.0f, -4.0f, 0.0f), Vector3f(-7.5f, 2.25f, 0.0f)}) {
    const Vector3f world = r.local2world(p);
    expectNear(p, r.world2local(world));
    // A point of the skin is inside the object, one beyond its edge is not.
    EXPECT_EQ(p.x < 10.0f && p.x >= -10.0f && p.y < 5.0f && p.y >= -5.0f, r.isPointInside(world));
  }
  // Half a unit past the right edge at 10, before scaling.
  EXPECT_FALSE(r.isPointInside(r.local2world(Vector3f(10.5f, 0.0f, 0.0f))));
}

TEST_F(RenderableTest, ASingularTransformKeepsNoInverseAnswersFalseAndIsLoggedOnce) {
  LogCapture log;
  Renderable r;
  r.bHasInvXform = true;
  r.setSkin(&skin);
  // The pointer position is read from the context, so the object has to belong to one before
  // isUnderPointer can answer true.
  context.addChild(&r);
  context.pointerPos = Vector3f(1.0f, 1.0f, 0.0f);
  ASSERT_TRUE(r.isUnderPointer());

  // Scaled to nothing, as an animation may do: no fatal error, no answers.
  r.setScale2D(0.0f);
  // The singular state is remembered, so the point tests can answer false instead of using an
  // inverse that was never made.
  EXPECT_TRUE(r.isXformSingular());
  EXPECT_FALSE(r.isPointInside(Vector3f(0.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(r.isUnderPointer());
  // world2local has no false to return and gives NaN instead; callers have to expect that.
  EXPECT_TRUE(std::isnan(r.world2local(Vector3f()).x));
  // Still singular, by x alone. This second failed inversion in a row must add no line, so the log
  // checked below holds one message.
  r.setScale(0.0f, 1.0f, 1.0f);
  EXPECT_FALSE(r.isUnderPointer());
  EXPECT_EQ(std::vector<std::string>{"Renderable::calcXform(): Matrix inversion failed."}, log.texts());

  // Growing back brings the inverse back.
  r.setScale2D(1.0f);
  // The state clears with the next update that finds an inverse; no flag has to be reset by hand.
  EXPECT_FALSE(r.isXformSingular());
  EXPECT_TRUE(r.isUnderPointer());
}

TEST_F(RenderableTest, UnderThePointerNeedsTheInverseAndTakesNoPartWithSkippedVisibility) {
  Renderable r;
  r.setSkin(&skin);
  context.addChild(&r);
  context.pointerPos = Vector3f(9.0f, 4.0f, 0.0f);
  EXPECT_FALSE(r.isUnderPointer());  // no inverse kept
  // The flag alone computes nothing; the inverse exists only after the next update.
  r.bHasInvXform = true;
  r.updateXform();
  EXPECT_TRUE(r.isUnderPointer());
  context.pointerPos = Vector3f(10.0f, 4.0f, 0.0f);  // the skin's right edge is outside
  EXPECT_FALSE(r.isUnderPointer());
  // Put back at the centre, where the object would be hit, so that the false answer is owed to
  // bSkipVisibility.
  context.pointerPos = Vector3f(0.0f, 0.0f, 0.0f);
  r.bSkipVisibility = true;
  EXPECT_FALSE(r.isUnderPointer());
}

// Touching the edge counts as visible here, unlike in the collision tests, where touching is not
// enough. The position x = 700 lies beyond the limit of about 411 at depth 0 and is drawn only
// because it is deeper.
TEST_F(RenderableTest, VisibleOnAnyOverlapWithTheCamerasViewHiddenNotCountedSkippedAlwaysDrawn) {
  // The default camera sees x from -400 to 400 and y from -240 to 240 at depth 0; the skin's
  // radius is sqrt(125).
  const float radius = std::sqrt(125.0f);
  struct Case {
    const char* name;
    Vector3f position;
    bool bHidden;
    bool bSkip;
    int considered;
    int drawn;
  };
  const Case cases[] = {
      {"centre", {0.0f, 0.0f, 0.0f}, false, false, 1, 1},
      {"overlapping the right edge a little", {400.0f + radius - 0.01f, 0.0f, 0.0f}, false, false, 1, 1},
      {"touching the top edge", {0.0f, 240.0f + radius, 0.0f}, false, false, 1, 1},
      {"just outside on the left", {-400.0f - radius - 0.01f, 0.0f, 0.0f}, false, false, 1, 0},
      {"just outside below", {0.0f, -240.0f - radius - 0.01f, 0.0f}, false, false, 1, 0},
      // Deeper objects are seen over a wider rectangle.
      {"far away but deep", {700.0f, 0.0f, 400.0f}, false, false, 1, 1},
      {"hidden", {0.0f, 0.0f, 0.0f}, true, false, 0, 0},
      {"skipping visibility far away", {5000.0f, 0.0f, 0.0f}, false, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters belong to the engine and would otherwise add up over the cases.
    engine->renderablesConsidered = engine->renderablesDrawn = 0;
    skin.drawnColors.clear();
    Renderable r;
    // Hidden objects return before they are counted or given a verdict, which is why bVisible is
    // not checked for them below.
    r.bHidden = c.bHidden;
    r.bSkipVisibility = c.bSkip;
    r.setPlacement(&skin, &c.position, nullptr, nullptr);
    r.render();
    EXPECT_EQ(c.considered, engine->renderablesConsidered);
    EXPECT_EQ(c.drawn, engine->renderablesDrawn);
    EXPECT_EQ(static_cast<std::size_t>(c.drawn), skin.drawnColors.size());
    if (!c.bHidden) {
      EXPECT_EQ(c.drawn == 1, r.bVisible);
    }
  }
}

TEST_F(RenderableTest, RenderSetsTheWorldTransformAndChoosesTheTextureStagesByColour) {
  // Colour and alpha are decided separately. White or full alpha would multiply by one, so the
  // texture alone is selected; anything else modulates. 0x80ffffff thus selects for the colour and
  // modulates for the alpha.
  struct Case {
    std::uint32_t color;
    DWORD colorOp;
    DWORD alphaOp;
  };
  const Case cases[] = {
      {0xffffffff, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1},
      {0xff00ff00, D3DTOP_MODULATE, D3DTOP_SELECTARG1},
      {0x80ffffff, D3DTOP_SELECTARG1, D3DTOP_MODULATE},
      {0x7f102030, D3DTOP_MODULATE, D3DTOP_MODULATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    Renderable r;
    r.color = UColor(c.color);
    r.setSkin(&skin);
    r.setPosition(5.0f, 6.0f, 0.0f);
    r.render();
    // Can be read after render because the probe skin changes no device state.
    DWORD colorOp = 0, alphaOp = 0;
    device->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &alphaOp);
    EXPECT_EQ(c.colorOp, colorOp);
    EXPECT_EQ(c.alphaOp, alphaOp);
    D3DMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    // The device must hold the very matrix the object keeps, without rounding.
    EXPECT_EQ(r.xform, Matrix4f::fromDeviceMatrix(world));
    EXPECT_EQ(UColor(c.color), skin.drawnColors.back());
  }

  // The screenshot's mask pass keeps its own stage.
  graphics->bAlphaMaskMode = true;
  // A marker render does not choose in the cases above: this green would ask for MODULATE, so
  // finding SELECTARG2 afterwards shows the stage was left alone.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  Renderable tinted;
  tinted.color = UColor(0xff00ff00);
  tinted.setSkin(&skin);
  tinted.render();
  DWORD colorOp = 0;
  device->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
  EXPECT_EQ(DWORD{D3DTOP_SELECTARG2}, colorOp);
  graphics->bAlphaMaskMode = false;
}

TEST_F(RenderableTest, DebugBitsMarkFreshHoveredAndFocusedObjectsWhileTheirSkinDraws) {
  Renderable r;
  r.setSkin(&skin);
  // The update below stamps the transform with frame 3, the current frame, which is what makes it
  // count as fresh.
  engine->frameNumber = 3;
  r.updateXform();

  // level is set before render and drawnLevel is what the skin sees. A fresh transform adds 0x40
  // if 0x80 is on, the hover adds 0x40 and 0x10, the focus 0x08; the last two only when the lock
  // is open.
  struct Case {
    const char* name;
    bool bLockOpen;
    std::int32_t level;
    bool bHover;
    bool bFocus;
    std::int32_t drawnLevel;
  };
  const Case cases[] = {
      {"nothing", false, 0, false, false, 0},
      {"fresh transform", false, 0x80, false, false, 0xc0},
      {"hover with the lock closed", false, 0, true, true, 0},
      {"hover with the lock open", true, 0, true, false, 0x50},
      {"focus with the lock open", true, 0, false, true, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lock is open when bRelease is false.
    engine->bRelease = !c.bLockOpen;
    engine->debugLevel = c.level;
    engine->pFocusManager->pHover.set(c.bHover ? &r : nullptr);
    engine->pFocusManager->pFocus.set(c.bFocus ? &r : nullptr);
    r.render();
    EXPECT_EQ(c.drawnLevel, skin.drawnDebugLevels.back());
    // The added bits last for the skin's draw only; left behind, they would mark the objects
    // rendered next.
    EXPECT_EQ(c.level, engine->debugLevel);
  }
  // Not fresh in a later frame.
  engine->bRelease = true;
  // The transform still carries frame 3, so 0x40 is no longer added although 0x80 is on.
  engine->frameNumber = 4;
  engine->debugLevel = 0x80;
  r.render();
  EXPECT_EQ(0x80, skin.drawnDebugLevels.back());
  engine->debugLevel = 0;
  // r ends with this test, so the focus manager lets go of it first.
  engine->pFocusManager->pHover.set(nullptr);
  engine->pFocusManager->pFocus.set(nullptr);
}

TEST_F(RenderableTest, DebugCirclesAroundTheBoundsButNeverForSkippedObjects) {
  Renderable r, skipped;
  r.color = UColor(0x80ffffff);
  r.setSkin(&skin);
  skipped.bSkipVisibility = true;
  skipped.setSkin(&skin);

  // Either bit asks for one of the two line draws expected below.
  engine->debugLevel = 0x10 | 0x20;
  // Leaves only what these renders draw, so that the indices 0 and 1 below are theirs.
  device->clearRecords();
  skipped.render();
  EXPECT_EQ(0, drawsOf(D3DPT_LINELIST));

  r.render();
  // An assertion, because the next lines index both draws.
  ASSERT_EQ(2, drawsOf(D3DPT_LINELIST));
  const auto& dashed = device->draws()[0];
  const auto& bounds = device->draws()[1];
  // The collision circle: 32 separate segments in red at half the colour's alpha.
  EXPECT_EQ(32u, dashed.primitiveCount);
  EXPECT_EQ(0x40ff0000u, dashed.textureFactor);
  EXPECT_EQ(nullptr, dashed.texture);
  const float radius = std::sqrt(125.0f);
  // The first dashed point lies one 64th of a turn past angle 0, whereas the bounds circle starts
  // at angle 0, with x equal to the radius.
  const float firstAngle = 6.28f / 64;
  EXPECT_NEAR(radius * std::cos(firstAngle), dashed.vertices[0].x, 1e-3f);
  EXPECT_NEAR(radius * std::sin(firstAngle), dashed.vertices[0].y, 1e-3f);
  // The bounds circle and the two crosses: 72 points.
  EXPECT_EQ(36u, bounds.primitiveCount);
  EXPECT_EQ(0x40ffffffu, bounds.textureFactor);
  EXPECT_NEAR(radius, bounds.vertices[0].x, 1e-3f);
  // The first 64 points make the circle's 32 segments. The two crosses follow with four points
  // each, starting at 64 and 68, which gives 72 points or 36 lines.
  EXPECT_EQ(-3.0f, bounds.vertices[64].x);
  EXPECT_EQ(-2.0f, bounds.vertices[68].x);
  // With an identity world matrix the vertices are already in world coordinates.
  EXPECT_EQ(Matrix4f::identity(), Matrix4f::fromDeviceMatrix(bounds.world));
  engine->debugLevel = 0;
}

TEST_F(RenderableTest, PropertiesListTheFieldsAndLeaveOutAnOwnedSkin) {
  // Copies the names out of the linked list, as the tree is destroyed when the lambda returns.
  auto names = [](Renderable& r) {
    std::unique_ptr<PropertyContainer> tree(r.buildPropertyTree());
    std::vector<std::u16string> found;
    for (BasicLink* l = tree->firstChild; l; l = l->next) found.push_back(static_cast<Property*>(l)->name);
    return found;
  };
  Renderable shared;
  shared.setSkin(&skin);
  const std::vector<std::u16string> expected = {
      u"objectUID", u"StateBase", u"collisionSensitivity", u"position", u"rotation", u"scale", u"color", u"pSkin"};
  EXPECT_EQ(expected, names(shared));

  Renderable owner;
  // Set before setSkin, so that the object owns the new Skin and nothing here has to delete it.
  owner.bOwnsSkin = true;
  owner.setSkin(new Skin);
  // The same list without its last entry, pSkin.
  EXPECT_EQ(std::vector<std::u16string>(expected.begin(), expected.end() - 1), names(owner));
  std::unique_ptr<PropertyContainer> tree(shared.buildPropertyTree());
  // The fourth child is position, so a property added ahead of it breaks this chain as well as the
  // list above.
  EXPECT_EQ(u"position(x:0.0,y:0.0,z:0.0)", static_cast<Property*>(tree->firstChild->next->next->next)->describe());
}

TEST_F(RenderableTest, AnOwnedSkinIsDestroyedWithTheObjectASharedOneIsNot) {
  XafBase holder;
  // A watched pointer turns null when its object is destroyed, so both skins can be checked after
  // their Renderables are gone.
  WatchedPointer owned(&holder), shared(&holder);
  {
    // Both objects end with the inner block. The borrowed skin is a member of the fixture, so
    // deleting it there would free memory that was never allocated on its own.
    Renderable owner, borrower;
    owner.bOwnsSkin = true;
    owner.setSkin(new Skin);
    owned.set(owner.pSkin);
    borrower.setSkin(&skin);
    shared.set(&skin);
  }
  EXPECT_EQ(nullptr, owned.get());
  EXPECT_EQ(&skin, shared.get());
}

TEST_F(RenderableTest, ReadingTheObjectUpdatesItsTransform) {
  Renderable r;
  // Written as a field, so xform is still the identity when the object is sent.
  r.position = Vector3f(4.0f, 5.0f, 0.0f);
  Packet packet(PACKET_FILTER_1);
  // The first pass writes and must not count as a change; the same call reads after rewindToRead,
  // and then the transform has to be rebuilt from the values read.
  r.netSerialize(packet);
  EXPECT_EQ(0, engine->visualUpdates);
  packet.rewindToRead();
  r.netSerialize(packet);
  EXPECT_EQ(1, engine->visualUpdates);
  EXPECT_EQ(Matrix4f::translation(4.0f, 5.0f, 0.0f), r.xform);
}

TEST_F(RenderableTest, IsARegisteredClassWithAFactory) {
  const RuntimeClass* record = RuntimeClassManager::getInstance()->findByName(u"Renderable");
  // Stops here if the class is not registered, since record is used next.
  ASSERT_NE(nullptr, record);
  // The caller owns the created object; its class record must be the very one staticClass returns,
  // compared by address.
  std::unique_ptr<BasicLink> made(record->create<BasicLink>());
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(&Renderable::staticClass(), made->getClass());
}

}  // namespace
