/*
 * Turns texture skins into a font and draws, measures and aligns text with it. Loading assigns
 * skins to code points through a code-page table, after which composites can be assembled from the
 * loaded glyphs and the cache created from the resulting height. Metrics are held raw, and
 * updateScale derives the scaled ones. Drawing works out an offset in raw units, scales it, draws
 * accents one by one and then the base glyphs, either singly or as cached strips. Texts flagged
 * TEXT_GDI go to a system font instead.
 */
#include "render/FontQuad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CodePageTable.h"
#include "core/ErrorManager.h"
#include "core/ResourceManager.h"
#include "core/SourceData.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/FontGDI.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/TextAlignFlags.h"
#include "render/Texture.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_CLASS_NO_FACTORY(FontQuad, XafBase)

namespace {

// Keys of the language table the font reads. The key list of the language folder numbers them;
// this folder comes before it and cannot include its generated enumeration.
constexpr int LANGUAGECODEPAGE = 3;
constexpr int LANGUAGECOMPOSITECHARS = 5;

constexpr std::int32_t TOP_LEFT_ANCHOR = 7;
constexpr char16_t SPACE_INDEX = 0x20;
// Table positions from here on belong to the extra pages, whose glyphs may not raise the font's
// height.
constexpr std::uint16_t FIRST_EXTRA_SYMBOL = 256;
// Texts shorter than this are drawn glyph by glyph: a strip would save too little.
constexpr std::size_t MIN_CACHED_LENGTH = 4;

// A language table must be loaded before any code page or composite setting is asked for.
const char16_t* languageText(int key) {
  XAF_ASSERT(xaf->pLanguage != nullptr);
  return xaf->pLanguage->getText(key);
}

// One accented letter to assemble. The tables give a yOffset of 0 to the marks that hang below a
// letter, ogonek and cedilla, and AUTO to those above it, which setCompositeChar then places by
// the letter's height line.
struct Composite {
  char16_t composite, base, accent;
  std::int32_t yOffset;
};

constexpr std::int32_t AUTO = FontQuad::AUTOMATIC_ACCENT_OFFSET;
constexpr char16_t OGONEK = 0x02DB, ACUTE = 0x00B4, DOT_ABOVE = 0x02D9;
constexpr char16_t GRAVE = 0x0060, CIRCUMFLEX = 0x02C6, TILDE = 0x02DC, DIAERESIS = 0x00A8, RING = 0x00B0,
                   CEDILLA = 0x00B8;
// The dotless base of ì, í, î and ï: the font pages keep it on the otherwise unused U+007F.
constexpr char16_t DOTLESS_I = 0x007F;

constexpr Composite COMPOSITES_1250[] = {
    {0x0104, u'A', OGONEK, 0},   {0x0106, u'C', ACUTE, AUTO},     {0x0118, u'E', OGONEK, 0},
    {0x0143, u'N', ACUTE, AUTO}, {0x00D3, u'O', ACUTE, AUTO},     {0x015A, u'S', ACUTE, AUTO},
    {0x0179, u'Z', ACUTE, AUTO}, {0x017B, u'Z', DOT_ABOVE, AUTO}, {0x0105, u'a', OGONEK, 0},
    {0x0107, u'c', ACUTE, AUTO}, {0x0119, u'e', OGONEK, 0},       {0x0144, u'n', ACUTE, AUTO},
    {0x00F3, u'o', ACUTE, AUTO}, {0x015B, u's', ACUTE, AUTO},     {0x017A, u'z', ACUTE, AUTO},
};

constexpr Composite COMPOSITES_1252[] = {
    {0x0178, u'Y', DIAERESIS, AUTO},
    {0x00C0, u'A', GRAVE, AUTO},
    {0x00C1, u'A', ACUTE, AUTO},
    {0x00C2, u'A', CIRCUMFLEX, AUTO},
    {0x00C3, u'A', TILDE, AUTO},
    {0x00C4, u'A', DIAERESIS, AUTO},
    {0x00C5, u'A', RING, AUTO},
    {0x00C7, u'C', CEDILLA, 0},
    {0x00C8, u'E', GRAVE, AUTO},
    {0x00C9, u'E', ACUTE, AUTO},
    {0x00CA, u'E', CIRCUMFLEX, AUTO},
    {0x00CB, u'E', DIAERESIS, AUTO},
    {0x00CC, u'I', GRAVE, AUTO},
    {0x00CD, u'I', ACUTE, AUTO},
    {0x00CE, u'I', CIRCUMFLEX, AUTO},
    {0x00CF, u'I', DIAERESIS, AUTO},
    {0x00D1, u'N', TILDE, AUTO},
    {0x00D2, u'O', GRAVE, AUTO},
    {0x00D3, u'O', ACUTE, AUTO},
    {0x00D4, u'O', CIRCUMFLEX, AUTO},
    {0x00D5, u'O', TILDE, AUTO},
    {0x00D6, u'O', DIAERESIS, AUTO},
    {0x00D9, u'U', GRAVE, AUTO},
    {0x00DA, u'U', ACUTE, AUTO},
    {0x00DB, u'U', CIRCUMFLEX, AUTO},
    {0x00DC, u'U', DIAERESIS, AUTO},
    {0x00DD, u'Y', ACUTE, AUTO},
    {0x00E0, u'a', GRAVE, AUTO},
    {0x00E1, u'a', ACUTE, AUTO},
    {0x00E2, u'a', CIRCUMFLEX, AUTO},
    {0x00E3, u'a', TILDE, AUTO},
    {0x00E4, u'a', DIAERESIS, AUTO},
    {0x00E5, u'a', RING, AUTO},
    {0x00E7, u'c', CEDILLA, 0},
    {0x00E8, u'e', GRAVE, AUTO},
    {0x00E9, u'e', ACUTE, AUTO},
    {0x00EA, u'e', CIRCUMFLEX, AUTO},
    {0x00EB, u'e', DIAERESIS, AUTO},
    {0x00EC, DOTLESS_I, GRAVE, AUTO},
    {0x00ED, DOTLESS_I, ACUTE, AUTO},
    {0x00EE, DOTLESS_I, CIRCUMFLEX, AUTO},
    {0x00EF, DOTLESS_I, DIAERESIS, AUTO},
    {0x00F1, u'n', TILDE, AUTO},
    {0x00F2, u'o', GRAVE, AUTO},
    {0x00F3, u'o', ACUTE, AUTO},
    {0x00F4, u'o', CIRCUMFLEX, AUTO},
    {0x00F5, u'o', TILDE, AUTO},
    {0x00F6, u'o', DIAERESIS, AUTO},
    {0x00F9, u'u', GRAVE, AUTO},
    {0x00FA, u'u', ACUTE, AUTO},
    {0x00FB, u'u', CIRCUMFLEX, AUTO},
    {0x00FC, u'u', DIAERESIS, AUTO},
    {0x00FD, u'y', ACUTE, AUTO},
    {0x00FF, u'y', DIAERESIS, AUTO},
};
static_assert(std::size(COMPOSITES_1250) == 15);
static_assert(std::size(COMPOSITES_1252) == 54);

}  // namespace

FontQuad::FontQuad() = default;

// The font owns just these two helpers. Glyph skins belong to their textures, so those must stay
// alive as long as the font draws.
FontQuad::~FontQuad() {
  delete pGDIFont;
  pGDIFont = nullptr;
  delete pFontCache;
  pFontCache = nullptr;
}

void FontQuad::onPresentationRestored() { updateScale(); }

// ---- glyphs ---------------------------------------------------------------------------------------

FontSymbol& FontQuad::getSymbol(char16_t codePoint) {
  // A page of 256 symbols is created on the first access, even when the caller only looks. U+0105
  // is entry 5 of page 1. Pages are not moved afterwards, so references to symbols stay usable
  // when other pages are added.
  std::unique_ptr<FontSymbol[]>& page = symbolPages[codePoint >> 8];
  if (!page) page = std::make_unique<FontSymbol[]>(256);
  return page[codePoint & 0xFF];
}

// Maps a position in the texture pages to a Unicode code point. The identity table needs no
// language; otherwise the language names the code page, which is looked up among the built-in
// tables first and then, for Korean and Japanese, read from a resource.
std::vector<std::uint16_t> FontQuad::codePointTable(bool bIdentityTable) {
  std::vector<std::uint16_t> table;
  if (bIdentityTable) {
    table.resize(CodePageTable::BUILT_IN_ENTRIES);
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>(i);
    return table;
  }
  const UString codePage = languageText(LANGUAGECODEPAGE);
  if (const CodePageTable::Table* builtIn = CodePageTable::findBuiltIn(codePage))
    return std::vector<std::uint16_t>(builtIn->begin(), builtIn->end());
  if (codePage == u"Korean" || codePage == u"Japanese") {
    const UString resourceName = formatString(u"%s.codepointLUT", codePage);
    SourceData* data = findDataBlock(resourceName);
    data->load();
    // The table is an asset: a damaged one ends the program by its name, never with a read past
    // its end.
    std::string problem;
    if (!CodePageTable::readFile(data->data.data(), static_cast<std::size_t>(data->data.length()), table, problem))
      XAF_FATAL(formatString(u"The code-point table '%s' is damaged: %hs.", resourceName, problem.c_str()));
    return table;
  }
  ErrorManager::error(u"No LUT for codepage '%s'.", codePage);
}

void FontQuad::addSourceTexture(Texture* _pTexture, std::uint16_t firstSymbol, bool bIdentityTable) {
  XAF_ASSERT(_pTexture != nullptr);
  // CONTINUE carries on where the previous page stopped: after a first page of 100 skins starting
  // at 0, the next page starts at 100.
  if (firstSymbol != CONTINUE) nextSymbolToLoad = firstSymbol;
  const std::vector<std::uint16_t> table = codePointTable(bIdentityTable);
  const std::size_t codepage2unicodeEntries = table.size();
  // The whole page is checked before any symbol changes, so the table lookups in the loop stay in
  // range.
  XAF_ASSERT(nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries);

  for (const std::unique_ptr<Skin>& skin : _pTexture->skins) {
    const std::uint16_t k = nextSymbolToLoad;
    // The space gets no glyph and is therefore advanced by spaceWidth, but its skin still uses up
    // a position, which keeps the following ones aligned with the table.
    if (k != SPACE_INDEX) {
      FontSymbol* sym = &getSymbol(table[k]);
      // A code point can be loaded once only; a second skin for it, from this page or a later one,
      // stops here.
      XAF_ASSERT(sym->pBaseQuad == NULL);
      sym->pBaseQuad = skin.get();
      skin->setAnchor(TOP_LEFT_ANCHOR);
      sym->spacing = letterSpacing;
      // Base glyphs set the height and extras must fit into it, so base pages have to come first.
      // With base glyphs 20 and 24 high the height is 24, and an extra of 25 fails.
      if (k < FIRST_EXTRA_SYMBOL)
        fontHeightRaw = std::max(fontHeightRaw, static_cast<std::int32_t>(skin->height));
      else
        XAF_ASSERT(sym->pBaseQuad->height <= fontHeightRaw);
    }
    ++nextSymbolToLoad;
  }
}

void FontQuad::addAllSourceTextures(const UString& pageName) {
  name = pageName;
  const auto addPages = [this](const char16_t* format, std::uint16_t firstSymbol) {
    // Numbering starts at 1 and ends at the first gap: with pages 1, 2 and 4 present, page 4 is
    // not loaded.
    for (int n = 1;; ++n) {
      Texture* page = findOptionalTexture(formatString(format, name, n));
      if (!page) break;
      addSourceTexture(page, n == 1 ? firstSymbol : CONTINUE);
    }
  };
  addPages(u"%s%d", 0);
  addPages(u"%sExtra%d", FIRST_EXTRA_SYMBOL);
}

// Makes a symbol that borrows the skins of two others, so both must be loaded beforehand. It takes
// the base's spacing and, having the base's skin, also its advance; the accent adds no width.
void FontQuad::setCompositeChar(char16_t composite, char16_t base, char16_t accent, std::int32_t yOffset) {
  Skin* baseQuad = getSymbol(base).pBaseQuad;
  Skin* accentQuad = getSymbol(accent).pBaseQuad;
  const std::int32_t baseSpacing = getSymbol(base).spacing;
  FontSymbol* sym = &getSymbol(composite);
  sym->pBaseQuad = baseQuad;
  sym->pAccentQuad = accentQuad;
  XAF_ASSERT(sym->pAccentQuad != NULL);
  // A composite without a base glyph still gets its accent; it is centred over an empty width.
  const float baseWidth = baseQuad ? baseQuad->width : 0.0f;
  // Centres the accent: a base 10 wide and an accent 5 wide give 3. An accent wider than its base
  // starts left of it, as 4 and 9 give -2.
  sym->accentOffsetX = static_cast<std::int32_t>((baseWidth + 1.0f - accentQuad->width) * 0.5f);
  if (yOffset == AUTOMATIC_ACCENT_OFFSET) {
    const bool lowerCase = (base >= u'a' && base <= u'z') || base == DOTLESS_I;
    const std::int32_t line = lowerCase ? fontLowercaseLineRaw : fontUppercaseLineRaw;
    // Accents hang from their top-left corner and y grows upwards. An accent 8 high with the line
    // at 10 gets -1, so it covers 1 to 9 below the cell's top and ends one unit above the letter.
    yOffset = static_cast<std::int32_t>(accentQuad->height - static_cast<float>(line) + 1.0f);
  }
  sym->accentOffsetY = yOffset;
  sym->spacing = baseSpacing;
}

// Has to run after the glyph pages are loaded and the upper-case and lower-case lines are set,
// because the automatic offsets are computed from those lines right here. A missing accent glyph
// is fatal, while other code pages add nothing.
void FontQuad::setupCompositeChars() {
  if (UString(languageText(LANGUAGECOMPOSITECHARS)) != u"Yes") return;
  const UString codePage = languageText(LANGUAGECODEPAGE);
  const auto apply = [this](const auto& composites) {
    for (const Composite& c : composites) setCompositeChar(c.composite, c.base, c.accent, c.yOffset);
  };
  if (codePage == u"1250") apply(COMPOSITES_1250);
  if (codePage == u"1252") apply(COMPOSITES_1252);
}

void FontQuad::enableScreenScaling() {
  // Only the platform of code 0 scales its fonts with the display; here they keep scale 1.
  if (xaf->platformCode == 0) bScreenScaling = true;
}

void FontQuad::createFontCache() {
  // The baseline is the height of the first of these glyphs that exists, which treats it as
  // standing on the baseline and reaching up to the cell's top. With none of them loaded the
  // previous value stays.
  for (char16_t c : {u'A', u'a', u'0'}) {
    if (const Skin* glyph = getSymbol(c).pBaseQuad) {
      fontBaselineRaw = static_cast<std::int32_t>(glyph->height);
      break;
    }
  }
  // A repeated call replaces the cache, so entries obtained from the old one become invalid. The
  // row height is fixed here, which is why all glyphs must be loaded first. At hq2x 2 and a raw
  // height of 24, rows are 49 texels high, one more than the text uses.
  delete pFontCache;
  pFontCache =
      new FontCache(xaf->hq2x * fontHeightRaw + 1, bWhiteCacheBackground, formatString(u"%s%dpx", name, fontHeightRaw));
  updateScale();
}

// Starts from the raw metrics each time, so repeated calls do not pile up rounding. A raw height
// of 25 at scale 0.75 becomes 18. Without graphics the scale is 1.
void FontQuad::updateScale() {
  fontScale = Vector3f(1.0f, 1.0f, 1.0f);
  if (bScreenScaling && xaf->pXafGraphics) fontScale = xaf->pXafGraphics->displayScale;
  const auto scaled = [this](std::int32_t raw) {
    return static_cast<std::int32_t>(static_cast<float>(raw) * fontScale.y);
  };
  fontHeight = scaled(fontHeightRaw);
  fontBaseline = scaled(fontBaselineRaw);
  fontUppercaseLine = scaled(fontUppercaseLineRaw);
  fontLowercaseLine = scaled(fontLowercaseLineRaw);
}

// ---- measuring ------------------------------------------------------------------------------------

std::int32_t FontQuad::advanceOf(const FontSymbol& symbol) const {
  // Fractions of a glyph's width are dropped, and any character without a glyph, not just the
  // space, takes spaceWidth.
  return symbol.pBaseQuad ? static_cast<std::int32_t>(symbol.pBaseQuad->width) : spaceWidth;
}

// On entry maxWidthInOut holds the width limit in raw units; on return it holds the number of
// characters that fit. Callers must set it again before each call.
FontQuad::RawSize FontQuad::measureRaw(bool bTrailingSpacing, std::int32_t* maxWidthInOut, std::int32_t flags,
                                       const UString& text) {
  // A system font ignores the limit and reports every character as fitting.
  if (flags & TEXT_GDI) {
    const FontGDI::RawSize gdi = getGDIFont()->measureRaw(text);
    if (maxWidthInOut) *maxWidthInOut = static_cast<std::int32_t>(text.length());
    return RawSize{gdi.width, gdi.height};
  }
  RawSize size{0, fontHeightRaw};
  for (std::size_t i = 0; i < text.length(); ++i) {
    const FontSymbol& symbol = getSymbol(text[i]);
    std::int32_t advance = advanceOf(symbol);
    // Three glyphs 8 wide with spacing 1 measure 26, or 27 with trailing spacing.
    if (bTrailingSpacing || i + 1 < text.length()) advance += symbol.spacing;
    size.width += advance;
    // A text exactly as wide as the limit still fits. With the glyphs above and a limit of 20, the
    // widths run 9, 18, 26: the third is taken back, leaving width 18 and a count of 2.
    if (maxWidthInOut && size.width > *maxWidthInOut) {
      *maxWidthInOut = static_cast<std::int32_t>(i);
      size.width -= advance;
      return size;
    }
  }
  if (maxWidthInOut) *maxWidthInOut = static_cast<std::int32_t>(text.length());
  return size;
}

FontQuad::TextSize FontQuad::getTextExtent(bool bTrailingSpacing, std::int32_t* maxWidthInOut, std::int32_t flags,
                                           const UString& text) {
  if (flags & TEXT_GDI) {
    const FontGDI::TextSize gdi = getGDIFont()->getTextExtent(text);
    if (maxWidthInOut) *maxWidthInOut = static_cast<std::int32_t>(text.length());
    return TextSize{gdi.width, gdi.height};
  }
  // The limit arrives in screen units and is compared in raw ones: 150 at an x scale of 0.75
  // becomes 200.
  if (maxWidthInOut) *maxWidthInOut = static_cast<std::int32_t>(static_cast<float>(*maxWidthInOut) / fontScale.x);
  const RawSize raw = measureRaw(bTrailingSpacing, maxWidthInOut, 0, text);
  return TextSize{static_cast<float>(raw.width) * fontScale.x, static_cast<float>(raw.height) * fontScale.y};
}

FontQuad::RawSize FontQuad::measureMarkedRaw(const UString& text) {
  RawSize size;
  std::size_t start = 0;
  while (start < text.length()) {
    // When no mark is left, find returns the largest possible value, which min turns into the end
    // of the text.
    const std::size_t mark = std::min(text.find(MARKUP, start), text.length());
    if (mark > start) {
      // Trailing spacing is kept because another piece may follow directly; the last piece
      // therefore contributes its spacing too.
      const RawSize piece = measureRaw(true, nullptr, 0, text.substr(start, mark - start));
      size.width += piece.width;
      size.height = std::max(size.height, piece.height);
    }
    // A mark-up cut short by the end of the text is dropped with what is left of it.
    start = mark < text.length() ? std::min(text.length(), mark + 1 + MARKUP_LENGTH) : mark;
  }
  return size;
}

FontQuad::TextSize FontQuad::getMarkedTextExtent(const UString& text) {
  const RawSize raw = measureMarkedRaw(text);
  return TextSize{static_cast<float>(raw.width) * fontScale.x, static_cast<float>(raw.height) * fontScale.y};
}

// ---- drawing --------------------------------------------------------------------------------------

Vector3f FontQuad::alignmentOffset(std::int32_t flags, std::int32_t width) const {
  float x = 0.0f, y = 0.0f;
  // Halves are whole numbers: a width of 25 moves the text 12 to the left before scaling. Flags
  // add up, so a caller should pass at most one for each axis.
  if (flags & TEXT_HCENTRE) x -= static_cast<float>(width / 2);
  if (flags & TEXT_RIGHT) x -= static_cast<float>(width);
  if (flags & TEXT_VCENTRE) y += static_cast<float>(fontHeightRaw / 2);
  if (flags & TEXT_BOTTOM) y += static_cast<float>(fontHeightRaw);
  if (flags & TEXT_CAPITALCENTRE) y += static_cast<float>((fontUppercaseLineRaw + fontBaselineRaw) / 2);
  if (flags & TEXT_BASELINE) y += static_cast<float>(fontBaselineRaw);
  return Vector3f(x * fontScale.x, y * fontScale.y, 0.0f);
}

// Shifts the offset so that the text starts on a whole viewport pixel; the renderable itself is
// not moved.
void FontQuad::snapToScreen(const Renderable& renderable, Vector3f& offset) {
  const XafGraphics* g = xaf->pXafGraphics;
  // Also guards the divisions below against a zero size.
  if (!g || g->screenWidth <= 0 || g->screenHeight <= 0 || g->viewportWidth <= 0 || g->viewportHeight <= 0) return;
  Vector3f origin = renderable.position + offset;
  // Pixels are counted from the camera, so its position has to be taken off before rounding.
  if (const Context* context = Context::getCurrent(); context && context->pCamera)
    origin = origin - context->pCamera->position;
  const float toPixelsX = static_cast<float>(g->viewportWidth) / static_cast<float>(g->screenWidth);
  const float toPixelsY = static_cast<float>(g->viewportHeight) / static_cast<float>(g->screenHeight);
  // A viewport of 800 over a screen of 640 gives 1.25 pixels per unit: 10.5 becomes 13.125, is cut
  // to 13 and returns as 10.4, so the offset changes by -0.1. Negative positions are cut towards
  // zero as well.
  const float snappedX = std::trunc(origin.x * toPixelsX) / toPixelsX;
  const float snappedY = std::trunc(origin.y * toPixelsY) / toPixelsY;
  offset.x += snappedX - origin.x;
  offset.y += snappedY - origin.y;
}

void FontQuad::drawText(Renderable& renderable, std::int32_t flags, const UString& text) {
  if (text.empty()) return;
  if (flags & TEXT_GDI) return getGDIFont()->drawText(renderable, flags, text);

  // The spacing after the last character is left out, or centred and right-aligned text would sit
  // slightly off.
  const RawSize size = measureRaw(false, nullptr, flags, text);
  Vector3f offset = alignmentOffset(flags, size.width);
  if (bScreenScaling) snapToScreen(renderable, offset);

  Renderable t;
  t.color = renderable.color;
  t.bSkipVisibility = true;
  t.setPlacement(nullptr, &offset, nullptr, &fontScale, &renderable.xform);

  const XafGraphics* g = xaf->pXafGraphics;
  // All conditions must hold for strips to be used; when there are no graphics settings, their
  // switch counts as on.
  const bool cached = bUseFontCache && (!g || g->bEnableFontCache) && !(flags & TEXT_NOCACHE) &&
                      text.length() >= MIN_CACHED_LENGTH && pFontCache;
  // Accents are drawn separately in both modes, since cached rows contain base glyphs only. This
  // has to come before the loops below, which move t away from the start of the text.
  drawAccents(t, text);
  Vector3f at = offset;
  if (cached) {
    // Drawing the chain from its first piece stamps every row with the same frame, so the pieces
    // of one text age together.
    for (FontCacheEntry* piece = getCachedText(text); piece; piece = piece->pNextPiece) {
      piece->draw(t);
      at.x += piece->pQuad->width * fontScale.x;
      t.setPosition(at);
    }
    return;
  }
  for (char16_t c : text) {
    const FontSymbol& symbol = getSymbol(c);
    if (symbol.pBaseQuad) {
      t.setPlacement(symbol.pBaseQuad, &at, nullptr, nullptr);
      t.render();
    }
    at.x += static_cast<float>(symbol.spacing + advanceOf(symbol)) * fontScale.x;
  }
}

// Walks the text a second time for the accents alone. Positions stay in raw units because the
// transform taken from t already includes the font's scale.
void FontQuad::drawAccents(Renderable& t, const UString& text) {
  Renderable accent;
  accent.color = t.color;
  accent.bSkipVisibility = true;
  accent.setPostXform(t.xform);
  std::int32_t x = 0;
  for (char16_t c : text) {
    const FontSymbol& symbol = getSymbol(c);
    if (symbol.pAccentQuad) {
      const Vector3f at(static_cast<float>(x + symbol.accentOffsetX), static_cast<float>(symbol.accentOffsetY), 0.0f);
      accent.setPlacement(symbol.pAccentQuad, &at, nullptr, nullptr);
      accent.render();
    }
    // Must match the advance in drawText, or accents would drift away from their letters.
    x += symbol.spacing + advanceOf(symbol);
  }
}

void FontQuad::drawTextAt(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) {
  Renderable at;
  at.color = color;
  at.setPosition(x, y, z);
  drawText(at, flags, text);
}

void FontQuad::drawShadowedText(Renderable& renderable, std::int32_t flags, const Vector3f& shadowOffset,
                                UColor shadowColour, const UString& text) {
  // The shadow goes first so that the text covers it. The caller's renderable is borrowed for it,
  // and its colour and position are put back before the text itself is drawn.
  if (xaf->pXafGraphics && xaf->pXafGraphics->bTextShadows) {
    const Vector3f position = renderable.position;
    const UColor color = renderable.color;
    renderable.color = shadowColour;
    renderable.setPosition(position + shadowOffset);
    drawText(renderable, flags, text);
    renderable.color = color;
    renderable.setPosition(position);
  }
  drawText(renderable, flags, text);
}

void FontQuad::drawShadowedTextAt(float x, float y, float z, UColor color, const Vector3f& shadowOffset,
                                  UColor shadowColour, const UString& text) {
  Renderable at;
  at.color = color;
  at.setPosition(x, y, z);
  drawShadowedText(at, TEXT_HCENTRE | TEXT_BOTTOM, shadowOffset, shadowColour, text);
}

// Made at the first request with the scaled height of that moment, so the font's metrics must be
// set up before any text is drawn or measured with TEXT_GDI.
FontGDI* FontQuad::getGDIFont() {
  if (!pGDIFont) pGDIFont = new FontGDI(fontHeight, Vector3f(0.75f, 1.0f, 1.0f), u"Impact");
  return pGDIFont;
}

// A miss composes the text at once. An empty text would give null, but drawText asks only for
// texts of at least MIN_CACHED_LENGTH characters.
FontCacheEntry* FontQuad::getCachedText(const UString& text) {
  if (FontCacheEntry* entry = pFontCache->findText(text)) return entry;
  return pFontCache->addFromFontQuad(*this, text);
}
