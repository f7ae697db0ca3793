// 500 texts of 24 characters per frame in a bitmap font on the headless engine (the recording
// graphics device): drawn from the font cache's strips and glyph by glyph. Goal: the cached frame
// costs at most a third of the glyph-by-glyph one.
//
// The font is a page of 95 glyphs of 6 × 12 pixels for ' ' to '~' under code page 1252; the texts
// are the same every frame, as a menu or a score table draws them.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/GlyphPages.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/FontCache.h"
#include "render/FontQuad.h"
#include "render/Renderable.h"
#include "render/TextAlignFlags.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr int kTexts = 500;

struct Fixture {
  Fixture() {
    Xaf& engine = bench.start();
    // In place of the engine's own table, which comes back for the shut-down.
    engineTable = std::exchange(engine.pLanguage, &texts);
    device = bench.recordingDevice();
    engine.pXafGraphics->dxDevice->BeginScene();

    page = makeUniformPage(95, 6, 12);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), 0x20);
    font->createFontCache();
    for (int i = 0; i < kTexts; ++i) lines.push_back(formatString(u"Player %03d  score %07d", i, i * 7919));
  }
  ~Fixture() {
    font.reset();
    page.reset();
    bench.engine->pLanguage = engineTable;
  }

  void frame(std::int32_t flags) {
    ++bench.engine->frameNumber;
    Renderable at;
    for (int i = 0; i < kTexts; ++i) {
      at.setPosition(-380.0f + static_cast<float>(i % 4) * 190.0f, 230.0f - static_cast<float>(i / 4) * 3.0f, 0.0f);
      font->drawText(at, flags, lines[static_cast<std::size_t>(i)]);
    }
    if (device) device->clearRecords();
  }

  BenchEngine bench{"fonts"};
  FontTexts texts;
  TextTable* engineTable = nullptr;  // the engine's own, while texts stand in for it
  platform::RecordingGraphicsDevice* device = nullptr;
  std::unique_ptr<Texture> page;
  std::unique_ptr<FontQuad> font;
  std::vector<UString> lines;
};

void BM_TextsFromTheCache(benchmark::State& state) {
  Fixture fixture;
  fixture.frame(0);  // fills the cache
  for (auto _ : state) fixture.frame(0);
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsFromTheCache)->Unit(benchmark::kMicrosecond);

void BM_TextsGlyphByGlyph(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) fixture.frame(TEXT_NOCACHE);
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_TextsGlyphByGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
