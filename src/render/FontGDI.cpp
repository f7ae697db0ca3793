#include "render/FontGDI.h"

#include <utility>
#include <vector>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "platform/SystemFont.h"
#include "render/FontCache.h"
#include "render/FontCacheEntry.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"
#include "runtime/EngineBuildSteps.h"
#include "runtime/Xaf.h"

XAF_REGISTER_CLASS_NO_FACTORY(FontGDI, XafBase)

namespace {

// The longest face name a font request carries, with its terminating zero.
constexpr std::size_t LF_FACESIZE = 32;

}  // namespace

std::int32_t FontGDI::hq2x() { return xaf ? xaf->hq2x : 1; }

FontGDI::FontGDI(std::int32_t heightPixels, const Vector3f& scale, const UString& faceName)
    : heightPixels(heightPixels),
      rawHeight(static_cast<std::int32_t>(static_cast<float>(heightPixels) / scale.y)),
      fontBaselineRaw(rawHeight * 80 / 100),
      fontUppercaseLineRaw(rawHeight * 20 / 100),
      fontLowercaseLineRaw(rawHeight * 34 / 100),
      fontScale(scale) {
  XAF_LOG(formatString(u"Creating GDI font (height=%d pixels, raw=%d).", heightPixels, rawHeight));
  XAF_LOG(formatString(u"fontBaselineRaw=%d, fontUppercaseLineRaw=%d, fontLowercaseLineRaw=%d", fontBaselineRaw,
                       fontUppercaseLineRaw, fontLowercaseLineRaw));

  const UString& fontName = faceName;
  XAF_ASSERT(fontName.length() < LF_FACESIZE - 1);
  hFont = platform::SystemFont::create(toUtf8(fontName), hq2x() * rawHeight);
  XAF_ASSERT(hFont != NULL);

  pFontCache = new FontCache(hq2x() * rawHeight + 1, true, formatString(u"%s%dpx", faceName, heightPixels));
}

FontGDI::~FontGDI() {
  delete pFontCache;
  pFontCache = nullptr;
  hFont.reset();
}

FontGDI::RawSize FontGDI::measureRaw(const UString& text, std::int32_t* leftOverhang,
                                     std::int32_t* rightOverhang) const {
  if (leftOverhang) *leftOverhang = 1;
  if (rightOverhang) *rightOverhang = 1;
  if (text.empty()) return RawSize{0, rawHeight};

  const platform::TextExtent extent = hFont->getTextExtent(text);
  const std::int32_t a = hFont->getCharWidths(platform::SystemFont::firstCharacter(text)).a;
  const std::int32_t c = hFont->getCharWidths(platform::SystemFont::lastCharacter(text)).c;
  if (leftOverhang && a < 0) *leftOverhang += -a;
  if (rightOverhang && c < 0) *rightOverhang += -c;
  return RawSize{extent.cx / hq2x(), extent.cy / hq2x()};
}

FontGDI::TextSize FontGDI::getTextExtent(const UString& text) const {
  const RawSize raw = measureRaw(text);
  return TextSize{static_cast<float>(raw.width) * fontScale.x, static_cast<float>(raw.height) * fontScale.y};
}

FontCacheEntry* FontGDI::getCacheEntry(const UString& text) {
  if (FontCacheEntry* entry = pFontCache->findText(text)) return entry;
  return createCacheEntry(text);
}

FontCacheEntry* FontGDI::createCacheEntry(const UString& text) {
  std::int32_t left = 0, right = 0;
  const RawSize raw = measureRaw(text, &left, &right);
  const std::int32_t w = hq2x() * raw.width;
  const std::int32_t h = hq2x() * raw.height;
  if (w == 0) return nullptr;

  // The text is drawn `left` columns in, past the first character's overhang; the bitmap is wider
  // than the measured width by both overhangs so that the last character keeps all its ink.
  const std::int32_t bitmapWidth = w + left + right;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmapWidth) * h, 0);
  hFont->drawText(text, left, 0, pixels.data(), bitmapWidth, h);
  return pFontCache->addFromGDI(pixels.data(), text, bitmapWidth, h);
}

void FontGDI::drawText(Renderable& renderable, std::int32_t flags, const UString& text) {
  if (text.empty()) return;
  const RawSize size = measureRaw(text);
  std::int32_t x = 0, y = 0;
  if (flags & TEXT_RIGHT) x = -size.width;
  if (flags & TEXT_HCENTRE) x -= size.width / 2;
  if (flags & TEXT_VCENTRE) y += rawHeight / 2;
  if (flags & TEXT_BOTTOM) y += rawHeight;
  if (flags & TEXT_CAPITALCENTRE) y += (fontUppercaseLineRaw + fontBaselineRaw) / 2;
  if (flags & TEXT_BASELINE) y += fontBaselineRaw;

  // Each piece is anchored at its top-left corner and y grows upwards: a positive y offset lifts
  // the text onto the anchor line.
  Renderable line;
  line.color = renderable.color;
  line.bSkipVisibility = true;
  Vector3f position(static_cast<float>(x) * fontScale.x, static_cast<float>(y) * fontScale.y, 0.0f);
  line.setPlacement(nullptr, &position, nullptr, &fontScale, &renderable.xform);
  for (FontCacheEntry* piece = getCacheEntry(text); piece; piece = piece->pNextPiece) {
    piece->draw(line);
    position.x += piece->pQuad->width * fontScale.x;
    line.setPosition(position);
  }
}

void FontGDI::drawTextAt(float x, float y, float z, UColor color, std::int32_t flags, const UString& text) {
  Renderable at;
  at.color = color;
  at.setPosition(x, y, z);
  drawText(at, flags, text);
}

// ---- the engine's debug font ----------------------------------------------------------------------
// The console's and the debug overlay's font, made after the audio service and deleted at shut-down
// step 4. The engine never includes this folder: the font fills the engine's build step from here.
namespace {

void buildDebugFont(Xaf& engine) { engine.pDebugFont = new FontGDI(12, Vector3f(1.0f, 1.0f, 1.0f), u"Arial"); }

void releaseDebugFont(Xaf& engine) { delete std::exchange(engine.pDebugFont, nullptr); }

const EngineBuildStepSeam::Filler debugFontStep(EngineBuildSteps::DEBUG_FONT, {&buildDebugFont, &releaseDebugFont});

}  // namespace
