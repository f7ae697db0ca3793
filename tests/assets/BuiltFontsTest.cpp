// The built font archives loaded into the engine's own fonts, the way the loader sets them up:
// every code page's pages and table pass the fonts' assertions (pages that fit the table, one glyph
// per code point, extra glyphs no taller than the main ones), the 1252 fonts compose their accented
// letters from the accent glyphs, and Polish gets its letters from its own pages. The texts of
// each written language fit the room their widgets and narrator lines give them in these fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/SourceData.h"
#include "core/TextFormat.h"
#include "generated/TextKeyTable.h"
#include "language/Language.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

namespace {

class BuiltFontsTest : public RenderTest {
 protected:
  void TearDown() override {
    fonts.clear();
    resources.clear();
    RenderTest::TearDown();
  }

  // Mounts the code page's archive and registers its pages and table as the loader does.
  void mount(const std::string& codePage) {
    const UString wad = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(codePage, 1));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(wad))) << toUtf8(wad) << " is not built (the assets target)";
    engine->pFileManager->bUseWad = true;
    engine->pFileManager->useWad(wad);
    texts.set(fromUtf8(codePage), codePage == "1252");
    useTexts(texts);
    const struct {
      const char* texName;
      const char* fileName;
    } fontFiles[] = {{"fontTinyTex", "font-tiny"},
                     {"fontSmallTex", "font-small"},
                     {"fontSmallOutlineTex", "font-small-outline"},
                     {"fontMediumTex", "font-medium"},
                     {"fontLargeTex", "font-large"}};
    const UString folder = u"gfx/font/" + fromUtf8(codePage) + u"/";
    for (const auto& font : fontFiles) {
      for (const bool bExtra : {false, true})
        for (int n = 1;; ++n) {
          const UString path = formatString(bExtra ? u"%sextra-%hs-%d.tga" : u"%s%hs-%d.tga", folder, font.fileName, n);
          if (!engine->pFileManager->exists(path)) break;
          auto texture = std::make_unique<Texture>(bExtra ? 10 : 14, path);
          engine->pResourceManager->addResource(texture.get(),
                                                formatString(bExtra ? u"%hsExtra%d" : u"%hs%d", font.texName, n));
          resources.push_back(std::move(texture));
        }
    }
    const UString table = folder + fromUtf8(codePage) + u".codepointLUT.bin";
    if (engine->pFileManager->exists(table)) {
      auto block = std::make_unique<SourceData>(0, table);
      engine->pResourceManager->addResource(block.get(), fromUtf8(codePage) + u".codepointLUT");
      resources.push_back(std::move(block));
    }
  }

  // A font set up from the registered pages, as the loader's font steps do.
  FontQuad& makeFont(const char* texName, int spacing, int capTop, int lowercaseTop) {
    fonts.push_back(std::make_unique<FontQuad>());
    FontQuad& font = *fonts.back();
    font.letterSpacing = spacing;
    font.fontUppercaseLineRaw = capTop;
    font.fontLowercaseLineRaw = lowercaseTop;
    font.addAllSourceTextures(fromUtf8(texName));
    font.setupCompositeChars();
    font.createFontCache();
    return font;
  }

  void makeAllFonts() {
    auto tiny = std::make_unique<FontQuad>();
    tiny->addSourceTexture(findTexture(u"fontTinyTex1"), 0x21);
    tiny->createFontCache();
    fonts.push_back(std::move(tiny));
    makeFont("fontSmallTex", 1, 2, 4);
    makeFont("fontSmallOutlineTex", -1, 3, 5);
    makeFont("fontMediumTex", 0, 3, 5);
    makeFont("fontLargeTex", 1, 5, 11);
  }

  // The texts of a row in the fonts the loader makes for its code page (mounted), on the logical
  // screen of 800 x 480 that every menu is laid out in: a caption inside its frame needs no squeezing
  // (the frame's width less its height, 46), a value clears the arrows of its choice, and hints,
  // titles, descriptions and the lines of the story stay inside the screen.
  void expectInterfaceTextsFit(int row) {
    SCOPED_TRACE(toUtf8(UString(table.texts[row][LANGUAGEISOCODE])));
    FontQuad& small = *fonts[1];
    FontQuad& medium = *fonts[3];
    FontQuad& large = *fonts[4];
    const auto width = [](FontQuad& font, const UString& text) {
      return font.getTextExtent(false, nullptr, 0, text).width;
    };
    const auto keyOf = [](int key) { return toUtf8(UString(TEXTKEYNAMES[key].keyString)); };
    constexpr float SCREEN = 800.0f - 2 * 10.0f;  // a margin of 10 at either edge
    constexpr float FRAME_HEIGHT = 46.0f;
    const auto fits = [&](FontQuad& font, float room, std::initializer_list<TextKey> keys) {
      for (const TextKey key : keys)
        EXPECT_LE(width(font, table.texts[row][key]), room)
            << keyOf(key) << " \"" << toUtf8(table.texts[row][key]) << "\"";
    };

    // Buttons of the bottom bars and of the message boxes, 160 wide.
    fits(medium, 160 - FRAME_HEIGHT,
         {BACK, NEXT, CANCEL, HELP, QUIT, FINISH, DONE, YES, NO, OK, ADDPLAYER, DELETEPLAYER, WEBSITE});
    // Buttons of the default width, 256.
    fits(medium, 256 - FRAME_HEIGHT,
         {STARTGAME,
          HIGHSCORES,
          OPTIONSDOTS,
          GAMEPLAY,
          GRAPHICS,
          SOUND,
          CONTROLS,
          CONTROLS1DOTS,
          CONTROLS2DOTS,
          NETWORKWIZARDDOTS,
          HIGHSCOREOPTIONSDOTS,
          UPLOADSCORES,
          WORLDWIDESCORES,
          RESETSCORES,
          DOCUMENTATION,
          ONLINEHELP,
          MEDALS,
          STATISTICS,
          UNLOCKABLES,
          UPLOADCAREER,
          WORLDWIDECAREERS,
          TRYAGAIN,
          STARTANYWAY,
          RESUME,
          QUITGAME,
          MUTEAUDIO});
    // Key names in the binding rows, 192 wide.
    for (int key = DIK_UNKNOWN; key < DIK_JOYUP; ++key)
      EXPECT_LE(width(medium, table.texts[row][key]), 192 - FRAME_HEIGHT) << keyOf(key);
    // The country selector: "<code> (<name>)" between the arrows of a 512-wide choice.
    const float arrow = width(medium, UString(1, char16_t{8}));
    for (int key = COUNTRYNONE; key <= COUNTRYZW; ++key) {
      const UString code = key == COUNTRYNONE ? UString(u"--") : UString(TEXTKEYNAMES[key].keyString).substr(7);
      const UString value = formatString(u"%s (%s)", code, table.texts[row][key]);
      EXPECT_LE(width(medium, value) / 2, 256 - 15 - arrow - 5) << toUtf8(value);
    }
    // Screen titles in the large font.
    fits(large, SCREEN,
         {STARTGAME, HIGHSCORES, OPTIONS, PLAYERS, NETWORKWIZARD, FPSTESTTITLE, NETCONFIGTITLE, HIGHSCOREOPTIONS,
          HELPTITLE, ERRORREPORTTITLE, NETOPTIONSTITLE, SOLOTITLE, CAREERMEDALS, CAREERSTATISTICS, CAREERUNLOCKABLES,
          ADVANCEDOPTIONS, PAUSED});
    // Medal names, and every hint at the bottom of the screen, in the small font.
    for (int key = MEDALWAVE30MULTIKILL; key <= MEDALWINDIFFICULTY2; ++key)
      EXPECT_LE(width(medium, table.texts[row][key]), SCREEN) << keyOf(key);
    for (const auto& name : TEXTKEYNAMES) {
      const UString keyString = name.keyString;
      if (!keyString.ends_with(u"HINT") && name.key != FEATURELOCKED) continue;
      if (name.key >= SOLOTITLE && name.key <= SOLONEWGAMEHINT2) continue;  // labels beside the radios, below
      EXPECT_LE(width(small, table.texts[row][name.key]), SCREEN) << toUtf8(keyString);
    }
    // The descriptions beside the game modes start 170 left of the centre; the mission hints of the
    // solo screen 270 left of it.
    fits(small, 400 - 10 + 170,
         {LOCALGAMETEXT, DOUBLEGAMETEXT, LANGAMETEXT, INTERNETPRIVATEGAMETEXT, INTERNETGAMETEXT, PLAYBACKGAMETEXT});
    fits(small, 400 - 10 + 270,
         {SOLOCONTINUEGAMEHINT1, SOLOCONTINUEGAMEHINT2, SOLOCONTINUEGAMEHINTDISABLED, SOLONEWGAMEHINT1,
          SOLONEWGAMEHINT2});

    // The story: every piece of a cutscene line on one narrator line of the large font, and the lines
    // of the intro roll in the medium font; the credits' headings and lines on their halves of it.
    for (int key = CUTSCENEARRIVINGATSOL1; key <= CUTSCENEWIN1X23; ++key) {
      const UString text = table.texts[row][key];
      for (std::size_t start = 0, end; start <= text.size(); start = end + 1) {
        end = std::min(text.find(u'|', start), text.size());
        EXPECT_LE(width(large, text.substr(start, end - start)), SCREEN) << keyOf(key) << " \"" << toUtf8(text) << "\"";
      }
    }
    for (int key = INTRO11; key <= INTRO65; ++key)
      EXPECT_LE(width(medium, table.texts[row][key]), SCREEN) << keyOf(key);
    fits(medium, SCREEN, {QUORRELINDCAPS, COPYRIGHT});
    for (int key = CREDITS1A1; key <= CREDITS10B44; ++key)
      EXPECT_LE(width(medium, table.texts[row][key]), SCREEN / 2) << keyOf(key);
  }

  FontTexts texts;
  const UString mask;
  Language::InputNames inputNames;
  const Language table{mask, inputNames, &Language::fillCompiledIn};
  std::vector<std::unique_ptr<XafBase>> resources;
  std::vector<std::unique_ptr<FontQuad>> fonts;
};

TEST_F(BuiltFontsTest, EveryCodePageLoadsIntoTheFonts) {
  for (const std::string codePage : {"1252", "1250", "Japanese", "Korean"}) {
    SCOPED_TRACE(codePage);
    mount(codePage);
    makeAllFonts();
    for (const auto& font : fonts) {
      EXPECT_GT(font->fontHeightRaw, 0);
      EXPECT_NE(nullptr, font->getSymbol(u'A').pBaseQuad);
      EXPECT_EQ(font->fontBaselineRaw, static_cast<int>(font->getSymbol(u'A').pBaseQuad->height));
    }
    EXPECT_NE(nullptr, fonts[1]->getSymbol(0x0005).pBaseQuad) << "the up arrow's icon";
    TearDown();
    SetUp();
  }
}

TEST_F(BuiltFontsTest, WesternFontsComposeAccentsAndPolishHasItsLetters) {
  mount("1252");
  makeAllFonts();
  FontQuad& small = *fonts[1];
  const FontSymbol& eAcute = small.getSymbol(0x00E9);
  EXPECT_EQ(small.getSymbol(u'e').pBaseQuad, eAcute.pBaseQuad);
  EXPECT_EQ(small.getSymbol(0x00B4).pBaseQuad, eAcute.pAccentQuad);
  // The accent sits over the lower-case letters, clear of the cell's top.
  EXPECT_EQ(static_cast<int>(eAcute.pAccentQuad->height) - 4 + 1, eAcute.accentOffsetY);
  EXPECT_EQ(small.getSymbol(0x007F).pBaseQuad, small.getSymbol(0x00EF).pBaseQuad) << "ï on the dotless i";
  EXPECT_EQ(small.measureRaw(false, nullptr, 0, u"e").width, small.measureRaw(false, nullptr, 0, u"\u00E9").width);
  TearDown();
  SetUp();

  mount("1250");
  makeAllFonts();
  for (const char16_t letter : {0x0105, 0x0119, 0x015B, 0x017C, 0x0141, 0x00D3})
    EXPECT_NE(nullptr, fonts[4]->getSymbol(letter).pBaseQuad) << std::hex << int(letter);
  EXPECT_EQ(nullptr, fonts[4]->getSymbol(0x0105).pAccentQuad) << "Polish composes nothing";
}

// English and the longer French, Italian and Spanish in the 1252 fonts.
TEST_F(BuiltFontsTest, WesternInterfaceTextsFitTheirWidgets) {
  mount("1252");
  makeAllFonts();
  for (const int row : {0, 1, 3, 4}) expectInterfaceTextsFit(row);
}

// Polish in the 1250 fonts, Korean in the Korean ones.
TEST_F(BuiltFontsTest, PolishAndKoreanInterfaceTextsFitTheirWidgets) {
  mount("1250");
  makeAllFonts();
  expectInterfaceTextsFit(7);
  TearDown();
  SetUp();
  mount("Korean");
  makeAllFonts();
  expectInterfaceTextsFit(6);
}

TEST_F(BuiltFontsTest, JapaneseInterfaceTextsFitTheirWidgets) {
  mount("Japanese");
  makeAllFonts();
  expectInterfaceTextsFit(5);
}

}  // namespace
