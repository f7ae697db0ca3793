/*
 * Tests how text labels and fading sprites change with time and what they draw. Each test builds
 * an object over the fixture's font or on its own, drives it with tick, whose second argument is
 * the step that ages it, and then reads its public fields or the draws that the device recorded.
 * The records are cleared before a render whose draws are looked up by index or counted. In these
 * coordinates y grows upwards, and each glyph is one draw, so "ab" makes two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "render/FadingSprite.h"
#include "render/FontQuad.h"
#include "render/MovingTextLabel.h"
#include "render/MultiLineLabel.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "render/TextSpan.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

namespace {

// Opaque, so an alpha read back from a label made with it shows the effect of the fade alone.
constexpr UColor LABEL_WHITE(0xFFFFFFFFu);

// Labels over the recording device, ticked by hand: 'a' to 'z' 4 wide and 16 high, spacing 1.
class TextLabelTest : public RenderTest {
 protected:
  // The 26 glyphs of the page are mapped from 'a' onwards, so beside mark-up and line breaks the
  // test texts keep to the letters a to z.
  void SetUp() override {
    RenderTest::SetUp();
    useTexts(texts);
    page = makeUniformPage(26, 4, 16);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), u'a');
    font->updateScale();
  }
  void TearDown() override {
    // The fixture's members outlive TearDown, so the font has to be destroyed by hand before the
    // base class takes down what its SetUp made.
    font.reset();
    RenderTest::TearDown();
  }

  // The label is handed the bare font pointer, so it has to be gone before TearDown destroys the
  // font; a label local to a test is.
  std::unique_ptr<TextLabel> label(const UString& text = u"ab") {
    return std::make_unique<TextLabel>(Vector3f(10.0f, 20.0f, 0.0f), text, font.get(), LABEL_WHITE);
  }
  std::size_t drawsOf(Renderable& r) {
    // Without this the count would include the draws of earlier renders.
    device->clearRecords();
    r.render();
    return device->draws().size();
  }

  FontTexts texts;
  std::unique_ptr<Texture> page;
  std::unique_ptr<FontQuad> font;
};

TEST_F(TextLabelTest, FadesInWithTruncatedAlpha) {
  auto l = label();
  l->fadeInTime = 1.0;
  // Half of the fade gives 0.5 × 255 = 127.5, which is cut to 127, not rounded to 128. The second
  // tick takes the age to 1.1, past the end of the fade, and the alpha stops at 255.
  l->tick(0.0, 0.5);
  EXPECT_EQ(127, l->color.getAlpha());
  l->tick(0.5, 0.6);
  EXPECT_EQ(255, l->color.getAlpha());
  // Without fades the alpha stays the creator's.
  auto plain = label();
  plain->color = UColor(0x80FFFFFFu);
  plain->tick(0.0, 0.5);
  EXPECT_EQ(0x80, plain->color.getAlpha());
}

TEST_F(TextLabelTest, ADelayedLabelIsNeitherDrawnNorAgedUntilItRunsOut) {
  auto l = label();
  l->bShadow = false;
  l->delay = 0.5;
  // 0.5 - 0.3 leaves a delay of 0.2, so the label has not started yet.
  l->tick(0.0, 0.3);
  EXPECT_EQ(0.0, l->age);
  EXPECT_EQ(0u, drawsOf(*l));
  // The tick in which the delay runs out ages the label by all of it.
  l->tick(0.3, 0.3);
  // Not 0.1, which is what the step leaves after the remaining delay of 0.2.
  EXPECT_DOUBLE_EQ(0.3, l->age);
  EXPECT_EQ(2u, drawsOf(*l));
}

TEST_F(TextLabelTest, AFinishedLabelIsDeletedOrStaysUnseen) {
  for (const bool bDelete : {true, false}) {
    auto l = label();
    l->bDeleteWhenDone = bDelete;
    l->lifetime = 1.0;
    // A label ends in two stages. The tick that passes the lifetime limits the age and stops the
    // drawing; bDeleted is set by the tick after it, and only if bDeleteWhenDone asks for it.
    l->tick(0.0, 2.0);
    EXPECT_EQ(1.0, l->age);  // limited to the lifetime
    EXPECT_FALSE(l->bDeleted);
    EXPECT_EQ(0u, drawsOf(*l));
    l->tick(2.0, 0.1);
    EXPECT_EQ(bDelete, l->bDeleted);
    EXPECT_EQ(0u, drawsOf(*l));
  }
  auto hidden = label();
  hidden->bHidden = true;
  EXPECT_EQ(0u, drawsOf(*hidden));
}

TEST_F(TextLabelTest, TheShadowIsBlackAtAlpha64FourUnitsBelow) {
  auto l = label();
  l->flags = TEXT_TOP | TEXT_LEFT;
  graphics->bTextShadows = true;
  device->clearRecords();
  l->render();
  // The shadow's two glyphs come before the text's two, so the text covers them: draws 0 and 1 are
  // the shadow, 2 and 3 the text. Alpha 64 is 0x40, and 20 - 4 = 16 lies lower on the screen.
  ASSERT_EQ(4u, device->draws().size());
  EXPECT_EQ(0x40000000u, device->draws()[0].textureFactor);
  EXPECT_EQ(Vector3f(10.0f, 16.0f, 0.0f), topLeftOf(device->draws()[0]));
  EXPECT_EQ(0xFFFFFFFFu, device->draws()[2].textureFactor);
  EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), topLeftOf(device->draws()[2]));
  // Half transparent text, a quarter as dark a shadow: 128 × 64 / 255.
  l->color = UColor(0x80FFFFFFu);
  device->clearRecords();
  l->render();
  // 128 × 64 / 255 is about 32.1, cut to 32, which is 0x20.
  EXPECT_EQ(0x20000000u, device->draws()[0].textureFactor);
  // Only the text while the device's shadows are off.
  graphics->bTextShadows = false;
  EXPECT_EQ(2u, drawsOf(*l));
}

// A plate is drawn first, 6 units wider than the text on each side and 3 taller, wherever the
// flags place the text ("ab": 9 wide, 16 high), at the text's alpha, rimmed when the label says so.
TEST_F(TextLabelTest, APlateLiesUnderItsTextWhereverTheFlagsPlaceIt) {
  struct Case {
    std::int32_t flags;
    float left, top;  // the first glyph's top-left corner: the text's own
  };
  // All three labels stand at (10, 20). Centred, the text starts at 10 - 4 = 6, half of the width
  // 9 being taken as 4, and its top is 20 + 8 = 28. Right and bottom aligned, it starts at 10 - 9
  // = 1 with its top at 20 + 16 = 36.
  const Case cases[] = {{TEXT_TOP | TEXT_LEFT, 10.0f, 20.0f},
                        {TEXT_HCENTRE | TEXT_VCENTRE, 6.0f, 28.0f},
                        {TEXT_RIGHT | TEXT_BOTTOM, 1.0f, 36.0f}};
  graphics->bTextShadows = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    auto l = label();
    l->flags = c.flags;
    l->plateColour = UColor(0xFFEEDDCCu);
    device->clearRecords();
    l->render();
    ASSERT_EQ(3u, device->draws().size()) << "the plate, then the two glyphs";
    const auto& plate = device->draws()[0];
    EXPECT_EQ(platform::D3DPT_TRIANGLESTRIP, plate.type);
    EXPECT_EQ(nullptr, plate.texture);
    EXPECT_EQ(0xFFEEDDCCu, plate.textureFactor);
    EXPECT_EQ(Vector3f(c.left, c.top, 0.0f), topLeftOf(device->draws()[1]));
    // The corners follow the order of the triangle strip: top left, top right, bottom left, bottom
    // right. In the first case they span x from 4 to 25 and y from 23 down to 1.
    const float corners[4][2] = {{c.left - 6.0f, c.top + 3.0f},
                                 {c.left + 9.0f + 6.0f, c.top + 3.0f},
                                 {c.left - 6.0f, c.top - 16.0f - 3.0f},
                                 {c.left + 9.0f + 6.0f, c.top - 16.0f - 3.0f}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(corners[i][0], plate.vertices[i].x);
      EXPECT_EQ(corners[i][1], plate.vertices[i].y);
    }
  }
  // A half-transparent label's plate and rim are half as opaque as their own colours.
  auto l = label();
  // The alphas multiply: 255 × 128 / 255 = 128 (0x80) for the plate, and 128 × 128 / 255, cut to
  // 64 (0x40), for the rim. Red, green and blue stay as they are. Shadows are still switched off
  // from above, so they add no draws to the count.
  l->color = UColor(0x80FFFFFFu);
  l->plateColour = UColor(0xFFEEDDCCu);
  l->plateRimColour = UColor(0x80102030u);
  device->clearRecords();
  l->render();
  ASSERT_EQ(4u, device->draws().size()) << "the plate, its rim, then the two glyphs";
  EXPECT_EQ(0x80EEDDCCu, device->draws()[0].textureFactor);
  EXPECT_EQ(platform::D3DPT_LINESTRIP, device->draws()[1].type);
  EXPECT_EQ(0x40102030u, device->draws()[1].textureFactor);
}

TEST_F(TextLabelTest, FitWidthSqueezesOnlyATooWideText) {
  auto l = label(u"abcd");  // 19 wide without the last spacing
  l->fitWidth(100);
  EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), l->scale);
  // A width equal to the text's still fits, so nothing is squeezed until the limit drops below 19.
  // Then x alone shrinks, and the matrix already holds the new scale without a tick or a render in
  // between.
  l->fitWidth(19);
  EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), l->scale);
  l->fitWidth(10);
  EXPECT_FLOAT_EQ(10.0f / 19.0f, l->scale.x);
  EXPECT_EQ(1.0f, l->scale.y);
  EXPECT_FLOAT_EQ(10.0f / 19.0f, l->xform.m[0][0]);
}

TEST_F(TextLabelTest, AMovingLabelDriftsFadesAndIsDeleted) {
  // The last two arguments are the velocity in units per second and the lifetime: after 0.5
  // seconds the label has moved by (5, 10).
  MovingTextLabel l(font.get(), Vector3f(0.0f, 0.0f, 0.0f), u"ab", LABEL_WHITE, Vector3f(10.0f, 20.0f, 0.0f), 1.0);
  EXPECT_FALSE(l.bShadow);
  EXPECT_EQ(0x84, l.flags);
  l.tick(0.0, 0.5);
  EXPECT_EQ(Vector3f(5.0f, 10.0f, 0.0f), l.position);
  EXPECT_EQ(5.0f, l.xform.m[3][0]);
  EXPECT_EQ(255, l.color.getAlpha());
  // The age is now 0.875, so (1 - 0.875) / 0.25 = 0.5 of the alpha is left, cut to 127. At an age
  // of exactly 1.0 the label is invisible but not yet deleted.
  l.tick(0.5, 0.375);  // half way through the quarter-second fade
  EXPECT_EQ(127, l.color.getAlpha());
  l.tick(0.875, 0.125);
  EXPECT_EQ(0, l.color.getAlpha());
  EXPECT_FALSE(l.bDeleted);
  l.tick(1.0, 0.1);
  EXPECT_TRUE(l.bDeleted);
}

TEST_F(TextLabelTest, AMultiLineLabelShowsEachRunAsAChildLabel) {
  // The width of 1000 passed below is far more than the text needs, so only the '|' starts a new
  // line.
  TextLabel prototype(Vector3f(100.0f, 50.0f, 0.0f), u"\x1E{ff0000}ab\x1E{000001}cd|ef", font.get(),
                      UColor(0xFF00FF00u));
  prototype.flags = TEXT_TOP | TEXT_LEFT;
  prototype.bShadow = false;
  prototype.lifetime = 1.0;
  MultiLineLabel multi(prototype, 1000);
  struct Child {
    UString text;
    UColor colour;
    Vector3f position;
  };
  std::vector<Child> children;
  for (BasicLink* c = multi.firstChild; c; c = c->next) {
    // The list is typed as plain links; the cast relies on every child here being a TextLabel.
    auto* child = static_cast<TextLabel*>(c);
    EXPECT_EQ(TEXT_TOP | TEXT_LEFT, child->flags);
    EXPECT_EQ(1.0, child->lifetime);
    children.push_back({child->text, child->color, child->position});
  }
  ASSERT_EQ(3u, children.size());
  EXPECT_EQ(u"ab", children[0].text);
  EXPECT_EQ(UColor(0xFFFF0000u), children[0].colour);
  // The default run takes the prototype's colour and starts after the first with its spacing.
  EXPECT_EQ(u"cd", children[1].text);
  EXPECT_EQ(UColor(0xFF00FF00u), children[1].colour);
  // Two glyphs advance by 2 × (4 + 1) = 10, so the spacing after the 'b' counts although the next
  // run has another colour.
  EXPECT_EQ(Vector3f(10.0f, 0.0f, 0.0f), children[1].position);
  EXPECT_EQ(u"ef", children[2].text);
  EXPECT_EQ(Vector3f(0.0f, -16.0f, 0.0f), children[2].position);
  EXPECT_EQ(32.0f, multi.height);

  // The children are placed in the label's space.
  device->clearRecords();
  multi.render();
  // Two draws for each child, in the children's order, so draw 2 is the 'c' at 100 + 10 and draw 4
  // the 'e' at 50 - 16.
  ASSERT_EQ(6u, device->draws().size());
  EXPECT_EQ(Vector3f(110.0f, 50.0f, 0.0f), topLeftOf(device->draws()[2]));
  EXPECT_EQ(Vector3f(100.0f, 34.0f, 0.0f), topLeftOf(device->draws()[4]));
  multi.setPosition(0.0f, 0.0f, 0.0f);
  device->clearRecords();
  multi.render();
  EXPECT_EQ(Vector3f(10.0f, 0.0f, 0.0f), topLeftOf(device->draws()[2]));

  // It ends after its last child.
  multi.tick(0.0, 1.0);
  EXPECT_NE(nullptr, multi.firstChild);
  EXPECT_FALSE(multi.bDeleted);
  multi.tick(1.0, 0.1);
  EXPECT_EQ(nullptr, multi.firstChild);
  EXPECT_TRUE(multi.bDeleted);
}

TEST_F(TextLabelTest, AMultiLineLabelPlacesItsLinesByThePrototypesFlags) {
  TextLabel prototype(Vector3f(0.0f, 0.0f, 0.0f), u"abcd|ab", font.get(), LABEL_WHITE);
  prototype.flags = TEXT_BOTTOM | TEXT_RIGHT;
  const MultiLineLabel right(prototype, 1000);
  const auto* first = static_cast<const TextLabel*>(right.firstChild);
  const auto* second = static_cast<const TextLabel*>(right.lastChild);
  // The two lines are 32 high together, so the bottom-aligned block starts at y 32 and its second
  // line at 16. Each line is aligned by its own width, the last spacing included: 4 × 5 = 20 and 2
  // × 5 = 10. Centring halves each of these offsets: x -10 and -5, with the block's top at 16.
  EXPECT_EQ(Vector3f(-20.0f, 32.0f, 0.0f), first->position);
  EXPECT_EQ(Vector3f(-10.0f, 16.0f, 0.0f), second->position);
  prototype.flags = TEXT_VCENTRE | TEXT_HCENTRE;
  const MultiLineLabel centred(prototype, 1000);
  EXPECT_EQ(Vector3f(-10.0f, 16.0f, 0.0f), static_cast<const TextLabel*>(centred.firstChild)->position);
  EXPECT_EQ(Vector3f(-5.0f, 0.0f, 0.0f), static_cast<const TextLabel*>(centred.lastChild)->position);
}

TEST_F(TextLabelTest, FadingSpriteFades) {
  // The fade-out is longer than the whole life, so the sprite is never at full alpha: 0.45 × 255 =
  // 114.75, cut to 114.
  FadingSprite longFade;
  longFade.lifetime = 1.0;
  longFade.fadeOutTime = 2.0;
  longFade.tick(0.0, 0.1);  // (1 - 0.1) / 2 of the way
  EXPECT_EQ(114, longFade.color.getAlpha());

  FadingSprite sprite;
  sprite.delay = 0.5;
  sprite.lifetime = 2.0;
  sprite.fadeInTime = 1.0;
  sprite.tick(0.0, 0.25);
  EXPECT_EQ(0.0, sprite.age);
  // Only 0.25 of the delay is left, yet the age grows by the whole step, as with a label.
  sprite.tick(0.25, 0.5);
  EXPECT_DOUBLE_EQ(0.5, sprite.age);
  EXPECT_EQ(127, sprite.color.getAlpha());
  sprite.tick(0.75, 1.0);
  EXPECT_EQ(255, sprite.color.getAlpha());
  sprite.tick(1.75, 1.0);  // not limited to the lifetime
  EXPECT_DOUBLE_EQ(2.5, sprite.age);
  EXPECT_FALSE(sprite.bDeleted);
  sprite.tick(2.75, 0.1);
  EXPECT_TRUE(sprite.bDeleted);
}

}  // namespace
