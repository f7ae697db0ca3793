// The font pages and the code-point tables of the wide code pages (recipe "font"). The code page
// is the row's archive; the font and the part come from the path:
//   fontpage  gfx/font/<code page>/<font>-1.tga        the main pages: every byte of an 8-bit code
//                                                      page, ASCII and the icons of a wide one
//   fontpage  gfx/font/<code page>/extra-<font>-1.tga  the extra pages of a wide code page: every
//                                                      character above U+007F of texts=<file>
//   data      gfx/font/<code page>/<code page>.codepointLUT.bin
//                                                      the table of a wide code page, for the
//                                                      characters of texts=<file> (none without)
// Page rows are series (series=yes) when their glyphs may need more than one page. texts= names
// the language file relative to the asset root, fallback= the English one whose texts stand in
// for the keys a language file leaves out; the pages and table are made again when they change.

#include <memory>
#include <string>

#include "FontPageMaker.h"
#include "GlyphFace.h"
#include "Recipe.h"
#include "core/CodePageTable.h"
#include "font/FontPlan.h"

namespace fontbuild {

namespace {

std::unique_ptr<GlyphFace> openFace(RecipeContext& context, std::string_view family, std::string_view style) {
  const GlyphFace::Location location = GlyphFace::locate(std::string(family), std::string(style));
  // Read through the context, so the font file is a source of the row.
  return std::make_unique<GlyphFace>(context.readSource(location.path), location.index,
                                     std::string(family) + " " + std::string(style));
}

std::string readText(RecipeContext& context, const std::string& path) {
  if (path.empty()) return {};
  const std::vector<std::uint8_t> bytes = context.readSource(path);
  return std::string(bytes.begin(), bytes.end());
}

// The characters above U+007F of the row's texts: texts=<language file>, with
// fallback=<English file> for the keys it leaves out while it is not complete.
std::vector<char16_t> textCharacters(RecipeContext& context) {
  const std::string path = context.param("texts", "");
  const std::string text = readText(context, path);
  const std::string fallback = readText(context, context.param("fallback", ""));
  if (path.empty()) return {};
  try {
    return collectCharacters(text, fallback);
  } catch (const RecipeError& problem) {
    throw RecipeError(path + ": " + problem.what());
  }
}

void makeTable(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  if (!isWideCodePage(row.archive) || row.path != "gfx/font/" + row.archive + "/" + row.archive + ".codepointLUT.bin")
    throw RecipeError("the font recipe makes the code-point tables of the wide code pages only");
  context.writeBytes(CodePageTable::writeFile(wideTable(textCharacters(context))));
}

void makePages(RecipeContext& context) {
  const AssetRow& row = context.getRow();
  const std::string folder = "gfx/font/" + row.archive + "/";
  constexpr std::string_view FIRST_PAGE = "-1.tga", EXTRA = "extra-";
  if (!row.path.starts_with(folder) || !row.path.ends_with(FIRST_PAGE))
    throw RecipeError("a font page's path is " + folder + "[extra-]<font>-1.tga");
  std::string fontName = row.path.substr(folder.size(), row.path.size() - folder.size() - FIRST_PAGE.size());
  const bool bExtra = fontName.starts_with(EXTRA);
  if (bExtra) fontName.erase(0, EXTRA.size());
  const FontStyle* style = findFontStyle(fontName);
  if (!style) throw RecipeError("no font " + fontName);
  if (bExtra && !isWideCodePage(row.archive)) throw RecipeError("extra pages are for the wide code pages only");

  std::unique_ptr<GlyphFace> latin = openFace(context, LATIN_FAMILY, style->style);
  FontPageMaker main(*style, *latin);
  main.addMainSymbols(mainSymbols(row.archive, *style));
  std::vector<FontPage> pages;
  if (bExtra) {
    const std::vector<char16_t> characters = textCharacters(context);
    if (characters.empty()) throw RecipeError("the texts hold no character above U+007F for the extra pages");
    std::unique_ptr<GlyphFace> cjk = openFace(context, CJK_FAMILY, CJK_STYLE);
    FontPageMaker extra(*style, *latin);
    extra.addExtraCharacters(characters, *cjk, main.tallestCell());
    pages = extra.makePages(context.getScale());
  } else {
    pages = main.makePages(context.getScale());
  }
  if (pages.size() > 1 && !row.bSeries)
    throw RecipeError("the glyphs need " + std::to_string(pages.size()) + " pages, and the row is no series");
  for (std::size_t n = 0; n < pages.size(); ++n)
    context.writeImage(pages[n].image, pages[n].skins, static_cast<int>(n) + 1);
}

class FontRecipe : public Recipe {
 public:
  void run(RecipeContext& context) override {
    switch (context.getRow().kind) {
      case AssetRow::Kind::FONTPAGE:
        return makePages(context);
      case AssetRow::Kind::DATA:
        return makeTable(context);
      default:
        throw RecipeError("the font recipe makes font pages and code-point tables");
    }
  }
};

const RecipeRegistration registration("font", std::make_unique<FontRecipe>());

}  // namespace

}  // namespace fontbuild
