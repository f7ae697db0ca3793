// The two GUI themes over fixture frame textures registered under the theme names: which texture
// and which of its skins each style cuts the three frames from, the margins the frames are cut
// with, the metrics, and the fatal ends of an unknown style or a missing texture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/ResourceManager.h"
#include "frontend/GUItheme.h"
#include "frontend/GUIthemeMinimal.h"
#include "frontend/GUIthemeStandard.h"
#include "frontend/ThemedWidget.h"
#include "render/FontQuad.h"
#include "render/Global.h"
#include "render/NinePatchFrame.h"
#include "render/Texture.h"
#include "support/FatalText.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/RenderTestSupport.h"

namespace {

// Builds one small sheet of three skins, registers it under each texture name listed here, then
// applies styles of both themes to bare widgets and inspects the resulting frames. Each name gets
// its own Texture object, so the address of a frame's source skin reveals which name the theme
// looked up, although the pixels are identical. The fixture owns the textures and fonts, and the
// tests share expectFrames for checking skins and borders together. The last test swaps the
// resource manager for an empty one to reach the missing-texture error.
const char16_t* const THEME_TEXTURES[] = {
    u"gui-invisible",          u"gui-standard-generic",      u"gui-standard-thickframe",
    u"gui-standard-thinframe", u"gui-standard-groove",       u"gui-standard-panel-bevelinner",
    u"gui-standard-editbox",   u"gui-standard-button",       u"gui-standard-button-nogroove",
    u"gui-standard-tab",       u"gui-standard-tab-selected", u"gui-minimal-generic",
};

// Sides run left, top, right, bottom in every initializer below; the defaulted comparison lets one
// EXPECT_EQ check all four.
struct Margins {
  int left, top, right, bottom;
  bool operator==(const Margins&) const = default;
};

Margins marginsOf(const ThemedWidget& widget) {
  return {widget.marginLeft, widget.marginTop, widget.marginRight, widget.marginBottom};
}

// Same side order as marginsOf, so a frame's borders compare directly with a widget's margins.
Margins bordersOf(const NinePatchFrame& frame) {
  return {frame.borderLeft, frame.borderTop, frame.borderRight, frame.borderBottom};
}

class GUIthemeTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A 48 × 24 sheet of three 16 × 24 skins, loaded once per theme name.
    std::vector<std::uint32_t> pixels(48 * 24, 0xff808080u);
    testsupport::writeFile(folder.path() / "frame.tga", imagetest::makeTga(48, 24, pixels));
    // The skins sit side by side: 0, 16 and 32 plus a width of 16 fill the 48 columns. The largest
    // margins used, 10, 5, 5, 10, take 15 of the 16 columns and 15 of the 24 rows, so a middle
    // remains to cut.
    testsupport::writeFile(
        folder.path() / "frame.tga.ini",
        "[Skin 0]\nleft=0\ntop=0\nwidth=16\nheight=24\n[Skin 1]\nleft=16\ntop=0\nwidth=16\nheight=24\n"
        "[Skin 2]\nleft=32\ntop=0\nwidth=16\nheight=24\n");
    for (const char16_t* name : THEME_TEXTURES) {
      // One object per name, never a shared one: with a shared texture a style that picked the
      // wrong name would still pass.
      textures[name] = std::make_unique<Texture>(0, folder / "frame.tga");
      registerTextureAs(*engine->pResourceManager, *textures[name], name);
    }
  }

  // Members outlive TearDown, so without the explicit clear the textures would be destroyed only
  // after the base class had torn down.
  void TearDown() override {
    textures.clear();
    RenderTest::TearDown();
  }

  // The frames came from the named texture's skins 1, 2 and 0, cut with the margins.
  void expectFrames(const ThemedWidget& widget, const char16_t* name, Margins margins) {
    const std::string what = toUtf8(name);
    // A failed ASSERT leaves only this helper, which is enough to keep the dereferences below off
    // a null frame; the calling test carries on.
    ASSERT_NE(nullptr, widget.frame1) << what;
    ASSERT_NE(nullptr, widget.frame2) << what;
    ASSERT_NE(nullptr, widget.frame3) << what;
    // at() throws for a name that is not in THEME_TEXTURES, so a new style's texture has to be
    // added there first.
    const Texture& texture = *textures.at(name);
    EXPECT_EQ(texture.skins[1].get(), widget.frame1->pSource) << what;
    EXPECT_EQ(texture.skins[2].get(), widget.frame2->pSource) << what;
    EXPECT_EQ(texture.skins[0].get(), widget.frame3->pSource) << what;
    for (const NinePatchFrame* frame : {widget.frame1, widget.frame2, widget.frame3})
      EXPECT_EQ(margins, bordersOf(*frame)) << what;
  }

  testsupport::TempFolder folder;
  std::map<std::u16string, std::unique_ptr<Texture>> textures;
  // Stand without any glyphs loaded: the tests only hand over their addresses and compare them.
  FontQuad fontSmall, fontTiny;
};

TEST_F(GUIthemeTest, EachThemeStartsWithItsOwnMetricsMarginsAndFont) {
  GUIthemeStandard standard(&fontSmall);
  EXPECT_EQ(20, standard.firstMetric);
  EXPECT_EQ(3, standard.secondMetric);
  EXPECT_EQ(1, standard.thirdMetric);
  EXPECT_EQ((Margins{5, 5, 5, 5}),
            (Margins{standard.marginLeft, standard.marginTop, standard.marginRight, standard.marginBottom}));
  EXPECT_EQ(&fontSmall, standard.font);

  GUIthemeMinimal minimal(&fontTiny);
  EXPECT_EQ(10, minimal.firstMetric);
  EXPECT_EQ(1, minimal.secondMetric);
  EXPECT_EQ(0, minimal.thirdMetric);
  EXPECT_EQ((Margins{3, 3, 3, 3}),
            (Margins{minimal.marginLeft, minimal.marginTop, minimal.marginRight, minimal.marginBottom}));
  EXPECT_EQ(&fontTiny, minimal.font);
}

TEST_F(GUIthemeTest, TheGameGlobalsMakeBothThemesThroughTheirSeamsWithTheLoadedFonts) {
  Global globals;
  // Set before the makers run, since those take no arguments and the themes must still come out
  // holding these fonts.
  globals.fontSmall = &fontSmall;
  globals.fontTiny = &fontTiny;
  ASSERT_NE(nullptr, GuiThemeStandardSeam::get());
  ASSERT_NE(nullptr, GuiThemeMinimalSeam::get());
  // The globals own what the seams make and delete it with themselves.
  globals.themeStandard = GuiThemeStandardSeam::get()();
  globals.themeMinimal = GuiThemeMinimalSeam::get()();
  // The cast yields null for another type, so exchanged seams would fail here.
  auto* standard = dynamic_cast<GUIthemeStandard*>(globals.themeStandard);
  auto* minimal = dynamic_cast<GUIthemeMinimal*>(globals.themeMinimal);
  ASSERT_NE(nullptr, standard);
  ASSERT_NE(nullptr, minimal);
  EXPECT_EQ(&fontSmall, standard->font);
  EXPECT_EQ(&fontTiny, minimal->font);
}

TEST_F(GUIthemeTest, EveryStyleCutsItsFramesFromItsTexture) {
  GUIthemeStandard standard(&fontSmall);
  GUIthemeMinimal minimal(&fontTiny);
  // Four different values, so that two exchanged sides cannot go unnoticed.
  const Margins own{1, 2, 3, 4};
  // Standard styles 10 and 11 overwrite the widget's margins with these; the minimal theme leaves
  // them alone for the same style numbers.
  const Margins tab{10, 5, 5, 10};
  struct Case {
    GUItheme* theme;
    int style;
    const char16_t* texture;
    Margins margins;  // of the widget and its frames afterwards
  } cases[] = {
      {&standard, 1, u"gui-invisible", own},
      {&standard, 2, u"gui-standard-generic", own},
      {&standard, 3, u"gui-standard-thickframe", own},
      {&standard, 4, u"gui-standard-thinframe", own},
      {&standard, 5, u"gui-standard-groove", own},
      {&standard, 6, u"gui-standard-panel-bevelinner", own},
      {&standard, 7, u"gui-standard-editbox", own},
      {&standard, 8, u"gui-standard-button", own},
      {&standard, 9, u"gui-standard-button-nogroove", own},
      {&standard, 10, u"gui-standard-tab", tab},
      {&standard, 11, u"gui-standard-tab-selected", tab},
      {&minimal, 1, u"gui-invisible", own},
      {&minimal, 2, u"gui-minimal-generic", own},
      {&minimal, 10, u"gui-minimal-generic", own},
      {&minimal, 11, u"gui-minimal-generic", own},
  };
  for (const Case& c : cases) {
    // A fresh widget per case, because the tab styles would otherwise pass their margins on to the
    // next one.
    ThemedWidget widget;
    widget.marginLeft = own.left;
    widget.marginTop = own.top;
    widget.marginRight = own.right;
    widget.marginBottom = own.bottom;
    c.theme->setStyle(&widget, c.style);
    // For standard style 10 the widget goes in with 1, 2, 3, 4 and comes out with 10, 5, 5, 10,
    // and its frames must be cut with the new values.
    EXPECT_EQ(c.margins, marginsOf(widget)) << c.style;
    expectFrames(widget, c.texture, c.margins);
  }
}

TEST_F(GUIthemeTest, StyleZeroChangesNothingAndANewStyleReplacesTheFrames) {
  GUIthemeStandard standard(&fontSmall);
  GUIthemeMinimal minimal(&fontTiny);
  // The casts give both list elements one type, without which the loop's list could not be
  // deduced.
  for (GUItheme* theme : {static_cast<GUItheme*>(&standard), static_cast<GUItheme*>(&minimal)}) {
    ThemedWidget widget;
    widget.marginLeft = 7;
    theme->setStyle(&widget, 0);
    EXPECT_EQ((Margins{7, 0, 0, 0}), marginsOf(widget));
    EXPECT_EQ(nullptr, widget.frame1);
    EXPECT_EQ(nullptr, widget.frame2);
    EXPECT_EQ(nullptr, widget.frame3);

    theme->setStyle(&widget, 2);
    const NinePatchFrame* first = widget.frame1;
    theme->setStyle(&widget, 0);
    EXPECT_EQ(first, widget.frame1) << "style 0 keeps the frames";
    theme->setStyle(&widget, 1);  // the old frames are deleted (the sanitizer sees a leak otherwise)
    expectFrames(widget, u"gui-invisible", {7, 0, 0, 0});
  }
}

// The metric belongs to the theme, not the widget: style 3 raises it from 1 to 2 and style 4 does
// not put it back, so the order of the calls matters.
TEST_F(GUIthemeTest, TheThickFrameSetsTheThirdMetricForGood) {
  GUIthemeStandard standard(&fontSmall);
  ThemedWidget widget;
  standard.setStyle(&widget, 2);
  EXPECT_EQ(1, standard.thirdMetric);
  standard.setStyle(&widget, 3);
  EXPECT_EQ(2, standard.thirdMetric);
  standard.setStyle(&widget, 4);
  EXPECT_EQ(2, standard.thirdMetric);

  GUIthemeMinimal minimal(&fontTiny);
  minimal.setStyle(&widget, 3);
  EXPECT_EQ(0, minimal.thirdMetric);
}

TEST_F(GUIthemeTest, AnUnknownStyleOrAMissingTextureEndsTheProgram) {
  GUIthemeStandard standard(&fontSmall);
  GUIthemeMinimal minimal(&fontTiny);
  ThemedWidget widget;
  // 12 is one past the highest style in the table above, -1 is below the style 0 that does
  // nothing.
  for (int style : {12, -1}) {
    const std::string standardText = fatalText([&] { standard.setStyle(&widget, style); });
    // The expected text stops before the line number, so edits to the theme's source do not break
    // the match.
    EXPECT_NE(std::string::npos, standardText.find("Error: Unhandled style\n Function: GUIthemeStandard::setStyle()\n"
                                                   " File: GUIthemeStandard.cpp\n Line: "))
        << standardText;
    const std::string minimalText = fatalText([&] { minimal.setStyle(&widget, style); });
    EXPECT_NE(std::string::npos, minimalText.find("Error: Unhandled style\n Function: GUIthemeMinimal::setStyle()\n"
                                                  " File: GUIthemeMinimal.cpp\n Line: "))
        << minimalText;
  }
  // None of the four failed calls left a frame behind.
  EXPECT_EQ(nullptr, widget.frame1);

  // Nothing loaded: the theme's texture is missing.
  ResourceManager nothingLoaded;
  // Kept for restoring, as nothingLoaded is a local and the services must not point to it after
  // the test.
  ResourceManager* const loaded = coreServices().resourceManager;
  coreServices().resourceManager = &nothingLoaded;
  // Style 5 finds its texture in the fixture's manager, so only the swap can make it missing.
  const std::string missing = fatalText([&] { standard.setStyle(&widget, 5); });
  coreServices().resourceManager = loaded;
  EXPECT_NE(std::string::npos, missing.find("Could not find resource 'gui-standard-groove'.")) << missing;
}

}  // namespace
