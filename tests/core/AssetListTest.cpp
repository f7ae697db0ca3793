// The asset list's rows: what a well-formed row gives, and malformed rows refused with their file
// and line.

#include <gtest/gtest.h>

#include <string>

#include "core/AssetList.h"

namespace {

// The row carries two kinds of keys: ones with a field of their own, such as flags, skins, roles
// and layout, and ones only its recipe uses, which land in params. The second row ends in "\r\n",
// so the parser has to accept a carriage return before the line feed without making it part of the
// recipe's name.
TEST(AssetList, ReadsEveryFieldOfARow) {
  AssetList list;
  std::string error;
  ASSERT_TRUE(
      list.parse("# comment\n\n"
                 "texture main gfx/bossclothes_gloves.tga names=bossClothesGloves,bossClothesGloves_0 "
                 "flags=2 skins=3 roles=left,right layout=frames recipe=svg svg=art/g.svg frames=4\n"
                 "sound main sfx/(eggsplat,dopplered).ogg names=eggSplat flags=1 voices=3 length=0.5 "
                 "recipe=placeholder\r\n",
                 "enemies.list", "enemies", error))
      << error;
  ASSERT_EQ(2u, list.getRows().size());
  const AssetRow& texture = list.getRows()[0];
  EXPECT_EQ(3, texture.line);
  EXPECT_EQ("enemies", texture.group);
  EXPECT_EQ("gfx/bossclothes_gloves.tga", texture.path);
  EXPECT_EQ((std::vector<std::string>{"bossClothesGloves", "bossClothesGloves_0"}), texture.names);
  EXPECT_EQ(2, texture.flags);
  EXPECT_EQ(3, texture.skins);
  EXPECT_EQ((std::vector<std::string>{"left", "right"}), texture.roles);
  EXPECT_EQ(AssetRow::Layout::FRAMES, texture.layout);
  EXPECT_EQ("svg", texture.recipe);
  // The map holds what is left once the row's own keys are taken out; recipe itself is a field and
  // must not turn up here. Values stay text, so frames=4 is the string "4".
  EXPECT_EQ((std::map<std::string, std::string>{{"svg", "art/g.svg"}, {"frames", "4"}}), texture.params);
  const AssetRow& sound = list.getRows()[1];
  // A comma separates items in names= and roles=, but in a path it is an ordinary character, as
  // are the parentheses.
  EXPECT_EQ("sfx/(eggsplat,dopplered).ogg", sound.path);
  EXPECT_EQ(3, sound.voices);
  // For a sound, flags=1 is what makes it loop; the refused rows below show that 0 and 1 are the
  // values a sound may have.
  EXPECT_TRUE(sound.loops());
  // The length is in seconds and the loop is counted in frames at 44100 a second: 0.5 × 44100 =
  // 22050.
  EXPECT_EQ(22050, sound.loopFrames());
}

// Each case is a row with a fault placed after a good row, so a parser that stopped at the first
// row, or reported the wrong line, would fail here. Some cases rest on a default: roles=x,y
// without a skins key is already "more roles than skins", so a row that leaves skins out has fewer
// than two.
TEST(AssetList, RefusesMalformedRowsWithFileAndLine) {
  // The bad rows use other paths and names than this one, so a refusal cannot come from a clash
  // with it.
  const std::string good = "texture main gfx/a.tga names=a flags=0 recipe=placeholder\n";
  const struct {
    std::string row;
    // A fragment of the expected message, not the whole text, so the wording around it may change
    // without touching the table.
    std::string problem;
  } cases[] = {
      {"texture main gfx/b.tga", "needs a kind"},
      {"picture main gfx/b.tga names=b flags=0 recipe=placeholder", "unknown kind"},
      {"texture attic gfx/b.tga names=b flags=0 recipe=placeholder", "unknown archive"},
      {"texture main ../b.tga names=b flags=0 recipe=placeholder", "cannot be an archive entry"},
      {"texture main gfx//b.tga names=b flags=0 recipe=placeholder", "cannot be an archive entry"},
      {"texture main gfx/" + std::string(70, 'b') + ".tga names=b flags=0 recipe=placeholder",
       "cannot be an archive entry"},
      {"texture main gfx/b.tga names=b flags=0 recipe", "is not key=value"},
      {"texture main gfx/b.tga names=b flags=0 flags=2 recipe=placeholder", "given twice"},
      {"texture main gfx/b.tga names=b flags=x recipe=placeholder", "bad value for flags"},
      {"texture main gfx/b.tga names=b flags=0 skins=0 recipe=placeholder", "bad value for skins"},
      {"texture main gfx/b.tga names=b,,c flags=0 recipe=placeholder", "bad value for names"},
      {"texture main gfx/b.tga names=b flags=0 layout=spiral recipe=placeholder", "bad value for layout"},
      {"texture main gfx/b.tga flags=0 recipe=placeholder", "missing key names"},
      {"texture main gfx/b.tga names=b recipe=placeholder", "missing key flags"},
      {"texture main gfx/b.tga names=b flags=0", "missing key recipe"},
      {"texture main gfx/b.TGA names=b flags=0 recipe=placeholder", "ends in \".tga\""},
      {"texture main gfx/b.png names=b flags=0 recipe=placeholder", "ends in \".tga\""},
      {"texture main gfx/b.jpg names=b flags=0 layout=strip recipe=placeholder", "cannot be a JPEG"},
      {"texture main gfx/b.tga names=b flags=0 voices=2 recipe=placeholder", "does not belong"},
      {"texture main gfx/b.tga names=b flags=0 roles=x,y recipe=placeholder", "more roles than skins"},
      {"texture 1252 gfx/b.tga names=b flags=0 recipe=placeholder", "does not belong in the archive"},
      {"fontpage main gfx/b.tga names=b flags=14 recipe=placeholder", "does not belong in the archive"},
      {"sound main sfx/b.ogg names=b flags=0 length=1 recipe=placeholder", "missing key voices"},
      {"sound main sfx/b.ogg names=b flags=0 voices=1 recipe=placeholder", "missing key length"},
      {"sound main sfx/b.ogg names=b flags=2 voices=1 length=1 recipe=placeholder", "flags are 0 or 1"},
      {"sound main sfx/b.ogg names=b flags=0 voices=1 length=-1 recipe=placeholder", "bad value for length"},
      {"sound main sfx/b.wav names=b flags=0 voices=1 length=1 recipe=placeholder", "ends in \".ogg\""},
      {"sound main sfx/b.ogg names=b flags=0 voices=1 length=1 skins=2 recipe=placeholder", "does not belong"},
      {"stream main sfx/b.ogg names=b flags=0 length=1 recipe=placeholder", "every stream loops"},
      {"stream language sfx/b.ogg names=b flags=1 length=1 recipe=placeholder", "belong in the archive main"},
      {"data Korean gfx/b.bin names=b flags=0 recipe=placeholder", "does not belong"},
      {"texture main gfx/b-1.tga names=b flags=0 series=yes recipe=placeholder", "a series is of font pages"},
      {"fontpage 1252 gfx/f-2.tga names=f flags=14 series=yes recipe=font", "its first path ending in \"-1.tga\""},
      {"fontpage 1252 gfx/f-1.tga names=f flags=14 series=no recipe=font", "bad value for series"},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, so rows kept from an earlier parse cannot influence the next
    // one.
    AssetList list;
    std::string error;
    EXPECT_FALSE(list.parse(good + "\n" + c.row + "\n", "ships.list", "ships", error)) << c.row;
    // Position 0 means the message starts with the file and line; a match further in would not be
    // enough.
    EXPECT_EQ(0u, error.find("ships.list:3: ")) << c.row << " → " << error;
    EXPECT_NE(std::string::npos, error.find(c.problem)) << c.row << " → " << error;
  }
}

// Uniqueness is not part of parse: both parses succeed, and checkUnique then compares the rows
// gathered from the two files. Rows of later files must therefore be parsed into the same list
// before the check is worth calling.
TEST(AssetList, RefusesAPathOrANameListedTwice) {
  const struct {
    std::string second;
    std::string problem;
  } cases[] = {
      {"texture main gfx/a.tga names=b flags=0 recipe=placeholder", "path gfx/a.tga is already listed at a.list:1"},
      {"texture main gfx/b.tga names=a flags=0 recipe=placeholder", "name a is already listed at a.list:1"},
  };
  for (const auto& c : cases) {
    AssetList list;
    std::string error;
    ASSERT_TRUE(list.parse("texture main gfx/a.tga names=a flags=0 recipe=placeholder\n", "a.list", "a", error));
    // The second parse adds to the list and keeps the rows of the first, each with the name of the
    // file it came from.
    ASSERT_TRUE(list.parse(c.second + "\n", "b.list", "b", error));
    EXPECT_FALSE(list.checkUnique(error));
    // The complaint is placed at the later row, b.list:1, and names the earlier one, a.list:1, as
    // the place of the first listing.
    EXPECT_EQ("b.list:1: " + c.problem, error);
  }
  // The same path in two archives, and a font page's name in two code pages, are distinct.
  AssetList list;
  std::string error;
  // Neither the path nor the name alone is the key here: 1252 and 1250 both list gfx/f-1.tga and
  // fTex1, and the check lets them stand because the archives differ.
  ASSERT_TRUE(
      list.parse("fontpage 1252 gfx/f-1.tga names=fTex1 flags=14 recipe=placeholder\n"
                 "fontpage 1250 gfx/f-1.tga names=fTex1 flags=14 recipe=placeholder\n",
                 "fonts.list", "fonts", error));
  EXPECT_TRUE(list.checkUnique(error)) << error;
}

TEST(AssetList, ASeriesOfFontPagesNumbersItsPages) {
  AssetList list;
  std::string error;
  ASSERT_TRUE(
      list.parse("fontpage Korean gfx/font/Korean/extra-font-large-1.tga names=e1 flags=10 series=yes recipe=font\n",
                 "fonts.list", "fonts", error))
      << error;
  const AssetRow& row = list.getRows().front();
  EXPECT_TRUE(row.bSeries);
  // The row lists only page 1, and pagePath puts the asked number in place of the 1 before ".tga":
  // "-1.tga" becomes "-12.tga" for page 12. That is why a series row must have a first path ending
  // in "-1.tga", as the refused rows above show.
  EXPECT_EQ("gfx/font/Korean/extra-font-large-12.tga", row.pagePath(12));
}

// The archive main adds nothing to the base name, a code page adds its own name, and language adds
// a version suffix as well. A scale of 2 appends ".hq2x" last, so Japanese gives ".Japanese.hq2x"
// and main just ".hq2x".
TEST(AssetList, NamesTheArchivesBesideTheProgram) {
  EXPECT_EQ("QX7Pellavin.dat", AssetList::archiveFileName("main", 1));
  EXPECT_EQ("QX7Pellavin.dat.language.v2", AssetList::archiveFileName("language", 1));
  EXPECT_EQ("QX7Pellavin.dat.1250", AssetList::archiveFileName("1250", 1));
  EXPECT_EQ("QX7Pellavin.dat.Japanese.hq2x", AssetList::archiveFileName("Japanese", 2));
  EXPECT_EQ("QX7Pellavin.dat.hq2x", AssetList::archiveFileName("main", 2));
}

}  // namespace
