/*
 * Checks the geometry that skins hand to the renderer: origins from anchors, edges of the hit
 * area, and the vertices and texture coordinates of single and tiled quads. Plain skins are tested
 * without a device, while the quads use the render fixture, whose device records every draw. Sizes
 * set on a quad fill its vertex buffer at once, and a tiled quad takes its layout from the sizes
 * of its pieces, so the pieces come first, then the buffer's size, then layout. Y points up, with
 * the origin at the centre of a quad.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "render/TiledQuad.h"
#include "support/RenderTestSupport.h"

using namespace platform;

namespace {

// Digits stand for places as on a number pad: 1 is lower left, 9 upper right, and 0 means the
// centre like 5. For 100 by 50 the origin moves by half sizes, so 1 gives (-50, -25).
TEST(Skin, AnchorsFollowTheKeypad) {
  Skin skin;
  skin.width = 100;
  skin.height = 50;
  const struct {
    int anchor;
    Vector3f origin;
  } cases[] = {
      {0, {0, 0, 0}},   {5, {0, 0, 0}},  {1, {-50, -25, 0}}, {2, {0, -25, 0}}, {3, {50, -25, 0}},
      {4, {-50, 0, 0}}, {6, {50, 0, 0}}, {7, {-50, 25, 0}},  {8, {0, 25, 0}},  {9, {50, 25, 0}},
  };
  for (const auto& c : cases) {
    skin.setAnchor(c.anchor);
    EXPECT_EQ(c.origin, skin.origin) << "anchor " << c.anchor;
  }
  // The offset is added to the anchor's place: (-50, 25, 0) + (1, 2, 3) = (-49, 27, 3). The bounds
  // corner is the upper right one with the same offset, (51, 27, 3).
  skin.anchorOffset = Vector3f(1, 2, 3);
  skin.setAnchor(7);
  EXPECT_EQ(Vector3f(-49, 27, 3), skin.origin);
  EXPECT_EQ(Vector3f(51, 27, 3), skin.getBoundsCorner());
  // Only 0 to 9 are accepted.
  EXPECT_THROW(skin.setAnchor(10), FatalError);
  EXPECT_THROW(skin.setAnchor(-1), FatalError);
}

TEST(Skin, PointsInsideIncludeTheLowerEdgesOnly) {
  Skin skin;
  skin.width = 100;
  skin.height = 50;
  // Each range includes its lower end and excludes its upper one, so skins side by side do not
  // both claim a shared edge. The z of 7 is ignored.
  EXPECT_TRUE(skin.isPointInside(-50, 0, 7));
  EXPECT_FALSE(skin.isPointInside(50, 0, 0));
  EXPECT_FALSE(skin.isPointInside(0, 25, 0));
  EXPECT_TRUE(skin.isPointInside(0, -25, 0));
}

TEST(Skin, OriginLeavesTheTranslationRow) {
  Skin skin;
  skin.origin = Vector3f(10, -4, 2);
  Matrix4f matrix = Matrix4f::translation(100, 200, 300);
  // Subtracts the origin: 100 - 10, 200 + 4, 300 - 2. The two warp functions of a plain Skin
  // return the point unchanged.
  skin.applyOrigin(matrix);
  EXPECT_EQ(Matrix4f::translation(90, 204, 298), matrix);
  EXPECT_EQ(Vector3f(3, 4, 5), skin.warpPoint(Vector3f(3, 4, 5)));
  EXPECT_EQ(Vector3f(3, 4, 5), skin.unwarpPointPrevious(Vector3f(3, 4, 5)));
}

// Gives the quad tests the recording device and its textures.
class QuadTest : public RenderTest {};

TEST_F(QuadTest, SourceRectangleGivesTextureCoordinatesAndSize) {
  Texture texture(128, 64, 0);  // simulated hardware: 256 × 256
  texture.sourceWidth = 128;    // as for an image of 128 × 64 on a texture of its own size
  texture.sourceHeight = 64;
  Quad quad;
  quad.pTexture = &texture;
  // Texture coordinates are divided by the source size, not by the 256 of the hardware texture: u
  // runs from 10/128 to 74/128, v from 20/64 to 52/64. The size is right minus left, 64, and
  // bottom minus top, 32.
  quad.setSourceRect(Rect{10, 20, 52, 74});  // left, top, bottom, right
  EXPECT_EQ((UVRect{0.078125f, 0.3125f, 0.578125f, 0.8125f}), quad.texCoords);
  EXPECT_EQ(64.0f, quad.width);
  EXPECT_EQ(32.0f, quad.height);

  // Vertices in strip order: top left, top right, bottom left, bottom right.
  const Vertex* v = quad.vertexBuffer.vertexData.get();
  EXPECT_EQ(-32.0f, v[0].x);
  EXPECT_EQ(16.0f, v[0].y);
  EXPECT_EQ(0.078125f, v[0].u);
  EXPECT_EQ(0.3125f, v[0].v);
  EXPECT_EQ(32.0f, v[3].x);
  EXPECT_EQ(-16.0f, v[3].y);
  EXPECT_EQ(0.578125f, v[3].u);
  EXPECT_EQ(0.8125f, v[3].v);
  EXPECT_EQ(0xffffffffu, v[2].color.argb);

  // A rectangle given right to left keeps its negative width; the height is made positive.
  quad.setSourceRect(Rect{74, 52, 20, 10});
  // 10 - 74 = -64 keeps its sign, while 20 - 52 = -32 becomes 32.
  EXPECT_EQ(-64.0f, quad.width);
  EXPECT_EQ(32.0f, quad.height);
}

TEST_F(QuadTest, PixelExactQuadsMapUnitsOntoSourcePixels) {
  Texture texture(128, 128, 0);
  texture.sourceWidth = 128;
  texture.sourceHeight = 128;
  Quad quad;
  quad.pTexture = &texture;
  quad.bPixelExact = true;
  quad.setSize(64, 32);
  const Vertex* v = quad.vertexBuffer.vertexData.get();
  // In this mode u is x less the texel offset, over sourceWidth: -32 / 128 = -0.25.
  EXPECT_EQ(-0.25f, v[0].u);
  EXPECT_EQ(0.25f, v[1].u);
  quad.texelOffset.x = -32;
  // The offset is a plain field, so the size is set again to refill the vertices. Now u runs from
  // 0 to (32 + 32) / 128 = 0.5.
  quad.setSize(64, 32);
  EXPECT_EQ(0.0f, v[0].u);
  EXPECT_EQ(0.5f, v[3].u);
  EXPECT_EQ(-16.0f / 128, v[0].v);  // v = -y / sourceHeight: the top row is above the origin
}

TEST_F(QuadTest, RedrawingWithAnotherTintTouchesOnlyVertexZero) {
  Texture texture(64, 64, 0);
  Quad& quad = static_cast<Quad&>(*texture.skins[0]);
  // Read after the texture has built its quad, so only writes caused by the two draws would show.
  const int writes = xaf->vertexBufferWrites;
  quad.draw(UColor(0xff102030));
  quad.draw(UColor(0x80405060));
  EXPECT_EQ(writes, xaf->vertexBufferWrites);
  // The tint reaches the device as the texture factor; vertex 0 merely notes the last colour, and
  // the others stay white.
  EXPECT_EQ(0x80405060u, quad.vertexBuffer.vertexData[0].color.argb);
  EXPECT_EQ(0xffffffffu, quad.vertexBuffer.vertexData[1].color.argb);
  ASSERT_EQ(2u, device->draws().size());
  EXPECT_EQ(0xff102030u, device->draws()[0].textureFactor);
  EXPECT_EQ(0x80405060u, device->draws()[1].textureFactor);
  EXPECT_EQ(D3DPT_TRIANGLESTRIP, device->draws()[1].type);
  EXPECT_EQ(2u, device->draws()[1].primitiveCount);
  EXPECT_EQ(texture.dxTexture.get(), device->draws()[1].texture);
}

TEST_F(QuadTest, TiledQuadLaysTilesOutInRowsAndDrawsEachWithItsTexture) {
  Texture left(256, 100, 0), right(64, 100, 0);
  Quad leftPiece, rightPiece;
  leftPiece.pTexture = &left;
  // Source rectangles list left, top, bottom, right, so the pieces are 256 and 44 wide and both
  // 100 high.
  leftPiece.setSourceRect(Rect{0, 0, 100, 256});
  rightPiece.pTexture = &right;
  rightPiece.setSourceRect(Rect{0, 0, 100, 44});

  TiledQuad tiled;
  tiled.columns = 2;
  tiled.rows = 1;
  tiled.tileCount = 2;
  tiled.tiles = {&leftPiece, &rightPiece};
  // Four vertices per tile, provided before layout fills them.
  tiled.vertexBuffer.resize(8);
  tiled.layout();
  EXPECT_EQ(300.0f, tiled.width);
  EXPECT_EQ(100.0f, tiled.height);
  const Vertex* v = tiled.vertexBuffer.vertexData.get();
  EXPECT_EQ(-150.0f, v[0].x);
  EXPECT_EQ(50.0f, v[0].y);
  EXPECT_EQ(106.0f, v[4].x);  // the second tile starts 256 units right of the first
  EXPECT_EQ(150.0f, v[7].x);
  EXPECT_EQ(-50.0f, v[7].y);
  EXPECT_EQ(rightPiece.texCoords.uMax, v[7].u);

  device->clearRecords();
  tiled.draw(UColor(0xff00ff00));
  // One draw per tile, as each has its own texture; the start vertex advances by 4 and the tint
  // goes to both.
  ASSERT_EQ(2u, device->draws().size());
  EXPECT_EQ(left.dxTexture.get(), device->draws()[0].texture);
  EXPECT_EQ(0u, device->draws()[0].startVertex);
  EXPECT_EQ(right.dxTexture.get(), device->draws()[1].texture);
  EXPECT_EQ(4u, device->draws()[1].startVertex);
  EXPECT_EQ(0xff00ff00u, device->draws()[1].textureFactor);
}

TEST_F(QuadTest, TiledQuadOfTwoRows) {
  // 2 × 2 tiles: widths 10 + 20, heights 30 (first row) + 40 (second row).
  Texture texture(64, 64, 0);
  Quad pieces[4];
  // Tiles are listed row by row. The total is 30 by 70, so the corners lie at ±15 and ±35, and the
  // second row starts at y = 35 - 30 = 5.
  const float sizes[4][2] = {{10, 30}, {20, 30}, {10, 40}, {20, 40}};
  TiledQuad tiled;
  tiled.columns = 2;
  tiled.rows = 2;
  tiled.tileCount = 4;
  for (int i = 0; i < 4; ++i) {
    pieces[i].pTexture = &texture;
    pieces[i].setSize(sizes[i][0], sizes[i][1]);
    tiled.tiles.push_back(&pieces[i]);
  }
  tiled.vertexBuffer.resize(16);
  tiled.layout();
  EXPECT_EQ(30.0f, tiled.width);
  EXPECT_EQ(70.0f, tiled.height);
  const Vertex* v = tiled.vertexBuffer.vertexData.get();
  EXPECT_EQ(-15.0f, v[8].x);  // tile 2: first column of the second row, below the first row's 30
  EXPECT_EQ(5.0f, v[8].y);
  // -15 + 10 = -5 on the left, 20 more on the right gives 15, and the bottom is 5 - 40 = -35.
  EXPECT_EQ(-5.0f, v[12].x);  // tile 3: after tile 2's width
  EXPECT_EQ(15.0f, v[13].x);
  EXPECT_EQ(-35.0f, v[15].y);
}

}  // namespace
