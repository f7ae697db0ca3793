/*
 * Checks the vertices that several deformable quads generate on the CPU: strips and rings made of
 * vertex pairs, a span cut from a skin, a strip bent into an arc, and a nine-patch frame. The
 * usual path is to take a skin from a source quad, lay out the shape, then read the positions and
 * texture coordinates straight from the vertex buffer. The engine's count of vertex buffer writes
 * is compared around the calls to show which of them upload. Positions are relative to the centre
 * of the mesh, with y pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/ErrorManager.h"
#include "render/BendableQuad.h"
#include "render/NinePatchFrame.h"
#include "render/SegmentedQuad.h"
#include "render/SpanQuad.h"
#include "render/Texture.h"
#include "support/MathConstants.h"
#include "support/RenderTestSupport.h"

using namespace platform;

namespace {

Vector3f position(const Vertex& v) { return Vector3f(v.x, v.y, v.z); }

// Meshes over a texture of 128 × 128 source pixels, with a source skin cut out of it.
class DeformableMeshTest : public RenderTest {
 protected:
  // The texture exists before the quad that points to it. With 128 source pixels a side, the skin
  // spans u from 16/128 to 112/128 and v from 32/128 to 64/128.
  void SetUp() override {
    RenderTest::SetUp();
    texture = std::make_unique<Texture>(128, 128, 0);
    texture->sourceWidth = 128;
    texture->sourceHeight = 128;
    source = std::make_unique<Quad>();
    source->pTexture = texture.get();
    source->setSourceRect(Rect{16, 32, 64, 112});  // left, top, bottom, right: 96 × 32
  }
  // The quad holds a plain pointer to the texture, so it goes first, and both go while the engine
  // and device still exist.
  void TearDown() override {
    source.reset();
    texture.reset();
    RenderTest::TearDown();
  }

  // A segmented quad of n pairs (plus the closing pair for a ring).
  static std::unique_ptr<SegmentedQuad> segmented(int n, bool bRing) {
    auto quad = std::make_unique<SegmentedQuad>();
    quad->segmentCount = n;
    // The buffer must match the segment count exactly, two vertices per pair. A ring needs one
    // pair more, as its end has the position of its start but another u.
    quad->vertexBuffer.resize(2 * n + (bRing ? 2 : 0));
    return quad;
  }

  // A bendable strip set up the way owners do, from a source rectangle of the texture.
  std::unique_ptr<BendableQuad> bendable(Rect rect, int segments, bool bRotated = false) {
    auto quad = std::make_unique<BendableQuad>();
    quad->bRotated = bRotated;
    quad->pTexture = texture.get();
    // The texture, the rotation flag and the segment count are set before resetVertices builds the
    // pairs. The anchor comes last, when the size is known: for a width of 100, anchor 4 puts the
    // origin at (-50, 0, 0).
    quad->fitToSourceRect();
    quad->setSourceRect(rect);
    quad->segmentCount = segments;
    quad->resetVertices();
    quad->setAnchor(4);
    return quad;
  }

  std::unique_ptr<Texture> texture;
  std::unique_ptr<Quad> source;  // made once the device exists
};

TEST_F(DeformableMeshTest, StripsLayTheirPairsFromTheRightEndWithTheirWidths) {
  const UVRect& uv = source->texCoords;
  // Both layouts get the length 100 and the heights 10 and 30. Tapered runs from 30 at the right
  // end to 10 at the left; bulging has 10 at both ends and 30 in the middle. The table holds half
  // heights, hence 15, 10 and 5. A single pair lands on the right end, and the reported height is
  // still 30.
  const struct {
    const char* name;
    int n;
    bool bBulging;
    float height;
    std::vector<float> x, half, u;
  } cases[] = {
      {"tapered, one pair", 1, false, 30, {50}, {15}, {uv.uMax}},
      {"bulging, one pair", 1, true, 30, {50}, {5}, {uv.uMax}},
      {"tapered, three pairs", 3, false, 30, {50, 0, -50}, {15, 10, 5}, {uv.uMax, (uv.uMin + uv.uMax) / 2, uv.uMin}},
      {"bulging, three pairs", 3, true, 30, {50, 0, -50}, {5, 15, 5}, {uv.uMax, (uv.uMin + uv.uMax) / 2, uv.uMin}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto strip = segmented(c.n, false);
    const int writes = xaf->vertexBufferWrites;
    strip->setSkinStrip(source.get());
    EXPECT_EQ(writes, xaf->vertexBufferWrites) << "the skin alone uploads nothing";
    // The skin gives the strip the source's width, which the layout then replaces with its own
    // length.
    EXPECT_EQ(96.0f, strip->width);
    if (c.bBulging)
      strip->layoutBulgingStrip(100, 10, 30);
    else
      strip->layoutTaperedStrip(100, 10, 30);
    EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
    EXPECT_EQ(100.0f, strip->width);
    EXPECT_EQ(c.height, strip->height);
    const Vertex* v = strip->vertexBuffer.vertexData.get();
    for (int i = 0; i < c.n; ++i) {
      expectNear(Vector3f(c.x[i], c.half[i], 0), position(v[2 * i]));
      expectNear(Vector3f(c.x[i], -c.half[i], 0), position(v[2 * i + 1]));
      EXPECT_FLOAT_EQ(c.u[i], v[2 * i].u);
      EXPECT_EQ(v[2 * i].u, v[2 * i + 1].u);
      EXPECT_EQ(uv.vMin, v[2 * i].v);
      EXPECT_EQ(uv.vMax, v[2 * i + 1].v);
      EXPECT_EQ(0xffffffffu, v[2 * i + 1].color.argb);
    }
  }
  // A strip whose buffer does not hold its pairs is the owner's broken invariant.
  auto wrong = segmented(3, true);
  EXPECT_THROW(wrong->setSkinStrip(source.get()), FatalError);
}

TEST_F(DeformableMeshTest, APixelExactStripTakesUFromItsPositions) {
  auto strip = segmented(2, false);
  strip->setSkinStrip(source.get());
  strip->bPixelExact = true;
  // In this mode u is the vertex's x minus the offset, over the texture width, instead of a
  // stretch over the skin. The pairs at x = 32 and -32 give 0.75 and 0.25, where stretching would
  // give 0.875 and 0.125.
  strip->texelOffset.x = -64;
  strip->layoutTaperedStrip(64, 8, 8);
  EXPECT_EQ((32.0f + 64) / 128, strip->vertexBuffer.vertexData[0].u);
  EXPECT_EQ((-32.0f + 64) / 128, strip->vertexBuffer.vertexData[3].u);
}

TEST_F(DeformableMeshTest, ARingClosesOnItsFirstPairAndRepeatsItsTexture) {
  auto ring = segmented(4, true);
  const int writes = xaf->vertexBufferWrites;
  // Unlike setSkinStrip, this uploads at once. The second argument is how often the texture goes
  // round, so u climbs by 2 / 4 = 0.5 per pair and ignores the source's own u range; only v comes
  // from the source.
  ring->setSkinRing(source.get(), 2);
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  EXPECT_EQ(0.0f, ring->width);  // every vertex at the centre until laid out
  const Vertex* v = ring->vertexBuffer.vertexData.get();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Vector3f(), position(v[i]));

  ring->layoutRing(10, 20);
  EXPECT_EQ(writes + 2, xaf->vertexBufferWrites);
  EXPECT_EQ(40.0f, ring->width);
  EXPECT_EQ(40.0f, ring->height);
  // The pairs go counter-clockwise from +x, the first radius at the even vertices and the second
  // at the odd ones.
  const Vector3f directions[5] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
  const float us[5] = {0, 0.5f, 1, 1.5f, 2};
  for (int j = 0; j < 5; ++j) {
    expectNear(directions[j] * 10, position(v[2 * j]));
    expectNear(directions[j] * 20, position(v[2 * j + 1]));
    EXPECT_EQ(us[j], v[2 * j].u);
    EXPECT_EQ(us[j], v[2 * j + 1].u);
    EXPECT_EQ(source->texCoords.vMin, v[2 * j].v);
    EXPECT_EQ(source->texCoords.vMax, v[2 * j + 1].v);
  }
  // Compared exactly, not with a tolerance: a closing pair that differed from the first by a
  // rounding error could leave a visible crack in the ring.
  EXPECT_EQ(position(v[0]), position(v[8]));
  EXPECT_EQ(position(v[1]), position(v[9]));

  // An inner radius of 0 fills the disc: the strip fans out from the centre to the rim.
  ring->layoutRing(0, 25);
  EXPECT_EQ(50.0f, ring->width);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(Vector3f(), position(v[2 * j]));
    EXPECT_NEAR(25.0f, position(v[2 * j + 1]).length(), 1e-4f);
  }
  // Either radius may be the larger.
  ring->layoutRing(30, 5);
  // The size is twice the larger radius, whichever argument it comes in.
  EXPECT_EQ(60.0f, ring->width);
}

TEST_F(DeformableMeshTest, SpansCutTheSourceFromEitherEndWithinItsWidth) {
  const UVRect& uv = source->texCoords;  // 96 units wide, u from uMin to uMax
  SpanQuad span;
  span.setSourceSkin(source.get());
  EXPECT_EQ(96.0f, span.width);
  EXPECT_EQ(32.0f, span.height);
  EXPECT_EQ(Vector3f(48, 0, 0), span.origin);  // the right middle
  const float uMid = (uv.uMin + uv.uMax) / 2;
  // A cut moves its edge inwards and u along with it: 48 of 96 units ends at x = 0 and uMid. Cuts
  // are clamped to 0..96, so 200 from the left collapses the span onto the right edge, and -10
  // with 500 collapses it onto the left one.
  const struct {
    float cutLeft, cutRight;
    float left, uLeft, right, uRight;
  } cases[] = {
      {0, 0, -48, uv.uMin, 48, uv.uMax},  {48, 0, 0, uMid, 48, uv.uMax},          {0, 48, -48, uv.uMin, 0, uMid},
      {200, 0, 48, uv.uMax, 48, uv.uMax}, {-10, 500, -48, uv.uMin, -48, uv.uMin},
  };
  for (const auto& c : cases) {
    const int writes = xaf->vertexBufferWrites;
    span.setSpan(c.cutLeft, c.cutRight);
    EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
    const Vertex* v = span.vertexBuffer.vertexData.get();
    SCOPED_TRACE(testing::Message() << "cuts " << c.cutLeft << ", " << c.cutRight);
    // Vertices 0 and 2 form the left edge, 1 and 3 the right edge.
    EXPECT_FLOAT_EQ(c.left, v[0].x);
    EXPECT_FLOAT_EQ(c.left, v[2].x);
    EXPECT_FLOAT_EQ(c.uLeft, v[2].u);
    EXPECT_FLOAT_EQ(c.right, v[1].x);
    EXPECT_FLOAT_EQ(c.right, v[3].x);
    EXPECT_FLOAT_EQ(c.uRight, v[3].u);
    EXPECT_EQ(16.0f, v[0].y);  // y, v, the size and the anchor stay
    EXPECT_EQ(uv.vMax, v[3].v);
    EXPECT_EQ(96.0f, span.width);
    EXPECT_EQ(Vector3f(48, 0, 0), span.origin);
  }
}

TEST_F(DeformableMeshTest, ATinyBendLeavesTheStripFlat) {
  auto strip = bendable(Rect{0, 0, 20, 100}, 8);  // 100 × 20
  EXPECT_EQ(100.0f, strip->width);
  EXPECT_EQ(50.0f, strip->halfLength);
  EXPECT_EQ(10.0f, strip->halfHeight);
  EXPECT_EQ(Vector3f(-50, 0, 0), strip->origin);  // anchored at its left middle
  // A real bend comes first, so the tiny one has to lay the strip out flat again and not merely
  // leave it untouched.
  strip->setBendAngle(0.3f);
  strip->setBendAngle(0.0005f);
  EXPECT_EQ(0.0f, strip->bendAngle);
  const Vertex* v = strip->vertexBuffer.vertexData.get();
  for (int i = 0; i < 8; ++i) {
    // Eight pairs make seven gaps, so pair 0 is at x = 50 and pair 7 at x = -50.
    const float x = 50 - 100 * static_cast<float>(i) / 7;
    expectNear(Vector3f(x, 10, 0), position(v[2 * i]));
    expectNear(Vector3f(x, -10, 0), position(v[2 * i + 1]));
  }
  // A flat strip returns points unchanged, z included, whereas a bent one sets z to 0 in
  // warpPoint.
  EXPECT_EQ(Vector3f(3, 4, 5), strip->warpPoint(Vector3f(3, 4, 5)));
  EXPECT_EQ(Vector3f(3, 4, 5), strip->unwarpPoint(Vector3f(3, 4, 5)));
}

TEST_F(DeformableMeshTest, BentByPiAStripBecomesAHalfCircleOverItsFixedEnd) {
  auto strip = bendable(Rect{0, 0, 20, 100}, 8);
  const int writes = xaf->vertexBufferWrites;
  strip->setBendAngle(PI);
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  // The centre line keeps its length along the arc, so the radius is length over angle: 100 / pi =
  // 31.83.
  EXPECT_NEAR(31.83f, strip->arcRadius, 0.01f);
  // The right end of the centre line lands straight above the fixed left end.
  expectNear(Vector3f(-50, 63.66f, 0), strip->warpPoint(Vector3f(50, 0, 0)), 0.01f);
  expectNear(Vector3f(-50, 0, 0), strip->warpPoint(Vector3f(-50, 0, 0)));
  // Pair 0 (the right end): the top edge lies inside the curl, the bottom edge outside it.
  const float r = strip->arcRadius;
  // A point above the centre line is nearer to the centre of the arc. At the far end of the half
  // turn the order is flipped: the top edge lands at 2r - 10 = 53.66 and the bottom edge at 2r +
  // 10 = 73.66.
  const Vertex* v = strip->vertexBuffer.vertexData.get();
  expectNear(Vector3f(-50, 2 * r - 10, 0), position(v[0]), 0.01f);
  expectNear(Vector3f(-50, 2 * r + 10, 0), position(v[1]), 0.01f);
  // The last pair stays at the left end.
  expectNear(Vector3f(-50, 10, 0), position(v[14]));
  expectNear(Vector3f(-50, -10, 0), position(v[15]));
  // The bounds corner holds a half circle whatever the angle.
  EXPECT_EQ(Vector3f(-50, 10 + 200 / 3.1415927f, 0), strip->getBoundsCorner());

  // The same angle again lays nothing out.
  strip->setBendAngle(PI);
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
}

TEST_F(DeformableMeshTest, UnwarpingAWarpedPointGivesItBack) {
  auto strip = bendable(Rect{0, 0, 20, 100}, 8);
  // Both bending directions are covered. The smallest radius here is 100 / pi, well above the half
  // height of 10, so no point reaches the centre of the arc, where the way back would be
  // ambiguous.
  for (float angle : {0.4f, 1.5f, PI, -0.7f, -2.5f}) {
    strip->setBendAngle(angle);
    for (const Vector3f& p :
         {Vector3f(-50, 0, 0), Vector3f(0, 5, 0), Vector3f(50, -10, 0), Vector3f(20, 9, 0), Vector3f(-30, -9, 0)}) {
      const Vector3f bent = strip->warpPoint(p);
      EXPECT_EQ(0.0f, bent.z);
      expectNear(p, strip->unwarpPoint(bent), 2e-3f);
    }
  }
  // z is kept by the reverse mapping alone.
  EXPECT_EQ(7.0f, strip->unwarpPoint(Vector3f(0, 0, 7)).z);
}

TEST_F(DeformableMeshTest, ThePreviousMappingsUseTheBendFromBeforeTheFramesFirstChange) {
  auto strip = bendable(Rect{0, 0, 20, 100}, 8);
  // The snapshot is tied to the frame number: the first setBendAngle in a frame stores the angle
  // in force before it, and later calls in that frame leave it alone. Hence 0 here, not 0.5.
  engine->frameNumber = 5;
  strip->setBendAngle(0.5f);
  strip->setBendAngle(1.0f);
  EXPECT_EQ(0.0f, strip->previousAngle);
  EXPECT_EQ(Vector3f(50, 0, 0), strip->warpPointPrevious(Vector3f(50, 0, 0)));

  // The next frame's first call takes the snapshot even though the angle stays.
  engine->frameNumber = 6;
  const int writes = xaf->vertexBufferWrites;
  strip->setBendAngle(1.0f);
  EXPECT_EQ(writes, xaf->vertexBufferWrites);
  strip->setBendAngle(2.0f);
  EXPECT_EQ(1.0f, strip->previousAngle);
  // Length over the previous angle: 100 / 1.
  EXPECT_FLOAT_EQ(100.0f, strip->previousRadius);
  const Vector3f p(30, 4, 0);
  // Going back to 1.0 gives the expected point through the current mapping. This is still frame 6,
  // so the detour does not disturb the snapshot.
  strip->setBendAngle(1.0f);
  const Vector3f expected = strip->warpPoint(p);
  strip->setBendAngle(2.0f);
  expectNear(expected, strip->warpPointPrevious(p));
  expectNear(p, strip->unwarpPointPrevious(expected), 2e-3f);
}

TEST_F(DeformableMeshTest, ARotatedStripRunsItsTextureAlongV) {
  // The rectangle is left, top, bottom, right, so the strip's length comes from its height. Along
  // the strip v runs from vMin at the right end to vMax at the left, while u goes across from the
  // top edge to the bottom edge.
  auto strip = bendable(Rect{0, 0, 100, 20}, 3, true);  // 20 wide, 100 tall in the file
  EXPECT_EQ(100.0f, strip->width);
  EXPECT_EQ(20.0f, strip->height);
  const UVRect& uv = strip->texCoords;
  const Vertex* v = strip->vertexBuffer.vertexData.get();
  const float vs[3] = {uv.vMin, (uv.vMin + uv.vMax) / 2, uv.vMax};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(vs[i], v[2 * i].v);
    EXPECT_EQ(v[2 * i].v, v[2 * i + 1].v);
    EXPECT_EQ(uv.uMin, v[2 * i].u);
    EXPECT_EQ(uv.uMax, v[2 * i + 1].u);
  }
  // Without a texture nothing is fitted.
  BendableQuad bare;
  bare.fitToSourceRect();
  EXPECT_EQ(0.0f, bare.width);
}

TEST_F(DeformableMeshTest, ANinePatchKeepsItsBordersAtAnySize) {
  NinePatchFrame frame(source.get());  // 96 × 32
  frame.setBorders(8, 8, 8, 8);
  EXPECT_EQ(96.0f, frame.width);
  EXPECT_EQ(32.0f, frame.height);
  const int writes = xaf->vertexBufferWrites;
  frame.setSize(200, 100);
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  // The borders stay 8 units wide while the middle stretches: 200 / 2 = 100 and 100 - 8 = 92,
  // likewise 50 and 42 for the rows.
  const float columns[4] = {-100, -92, 92, 100};
  const float rows[4] = {50, 42, -42, -50};
  const UVRect& outer = source->texCoords;
  const UVRect& inner = frame.innerTexCoords;
  // The source rectangle moved in by 8 on each side: 16 + 8, 32 + 8, 64 - 8, 112 - 8.
  EXPECT_EQ(texture->calcUV(Rect{24, 40, 56, 104}), inner);
  const float us[4] = {outer.uMin, inner.uMin, inner.uMax, outer.uMax};
  const float vs[4] = {outer.vMin, inner.vMin, inner.vMax, outer.vMax};
  const Vertex* v = frame.vertexBuffer.vertexData.get();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
      // Each row is a strip of its own with four upper and lower pairs, 8 vertices in all. Inner
      // edges are therefore stored twice, once for the row above and once for the row below.
      const Vertex& upper = v[8 * r + 2 * c];
      const Vertex& lower = v[8 * r + 2 * c + 1];
      EXPECT_EQ(Vector3f(columns[c], rows[r], 0), position(upper));
      EXPECT_EQ(Vector3f(columns[c], rows[r + 1], 0), position(lower));
      EXPECT_EQ(us[c], upper.u);
      EXPECT_EQ(vs[r], upper.v);
      EXPECT_EQ(vs[r + 1], lower.v);
    }

  // Three strips with the source's texture, tinted through vertex 0, without an upload.
  device->clearRecords();
  frame.draw(UColor(0x80ff8040u));
  EXPECT_EQ(writes + 1, xaf->vertexBufferWrites);
  ASSERT_EQ(3u, device->draws().size());
  for (unsigned r = 0; r < 3; ++r) {
    EXPECT_EQ(8 * r, device->draws()[r].startVertex);
    // Eight vertices of a triangle strip make 6 triangles.
    EXPECT_EQ(6u, device->draws()[r].primitiveCount);
    EXPECT_EQ(texture->dxTexture.get(), device->draws()[r].texture);
    EXPECT_EQ(0x80ff8040u, device->draws()[r].textureFactor);
  }

  // A size of 0 takes the source's.
  frame.setSize(0, 0);
  EXPECT_EQ(96.0f, frame.width);
  EXPECT_EQ(32.0f, frame.height);
  // The pointer taken before is still good, as resizing rewrites the vertices in place.
  EXPECT_EQ(Vector3f(-48, 16, 0), position(v[0]));
}

TEST_F(DeformableMeshTest, ANinePatchWithoutTopAndBottomBordersDrawsTheMiddleOnly) {
  NinePatchFrame frame(source.get());
  // The order is left, top, bottom, right, as in Rect. The outer rows have no height and are
  // skipped, which leaves the strip that starts at vertex 8.
  frame.setBorders(8, 0, 0, 8);
  device->clearRecords();
  frame.draw(UColor(0xffffffffu));
  ASSERT_EQ(1u, device->draws().size());
  EXPECT_EQ(8u, device->draws()[0].startVertex);
  EXPECT_EQ(6u, device->draws()[0].primitiveCount);
}

TEST_F(DeformableMeshTest, AtHq2xTheInnerRectangleShrinksByDoubleTheBordersInFilePixels) {
  // Set before the quad and the frame are made, since both turn file pixels into local units with
  // it.
  engine->hq2x = 2;
  Quad doubled;
  doubled.pTexture = texture.get();               // 128 × 128 source pixels, 256 × 256 in the file
  doubled.setSourceRect(Rect{32, 64, 128, 224});  // 96 × 32 source pixels
  NinePatchFrame frame(&doubled);
  frame.setBorders(8, 8, 8, 8);
  // Borders of 8 units are 16 file pixels: 32 + 16, 64 + 16, 128 - 16, 224 - 16. The texture
  // coordinates are then divided by the file size of 256; UVRect lists uMin, vMin, uMax, vMax,
  // unlike Rect.
  EXPECT_EQ(texture->calcUV(Rect{48, 80, 112, 208}), frame.innerTexCoords);
  EXPECT_EQ((UVRect{48.0f / 256, 80.0f / 256, 208.0f / 256, 112.0f / 256}), frame.innerTexCoords);
  // Borders stay in local units.
  frame.setSize(200, 100);
  EXPECT_EQ(-92.0f, frame.vertexBuffer.vertexData[2].x);
}

}  // namespace
