// 500 texts of 24 characters per frame in a bitmap font on the headless engine (the recording
// graphics device): drawn from the font cache's strips and glyph by glyph. Goal: the cached frame
// costs at most a third of the glyph-by-glyph one.
//
// The font is a page of 95 glyphs of 6 × 12 pixels for ' ' to '~' under code page 1252; the texts
// are the same every frame, as a menu or a score table draws them.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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
    char pattern[] = "/tmp/bench_fonts-XXXXXX";
    folder = ::mkdtemp(pattern);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const UString staticPath = fromUtf8(folder + "/bench.cfg.static");
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    // Without a window the engine's graphics service runs on the recording device.
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    engine->pLanguage = &texts;
    device = dynamic_cast<platform::RecordingGraphicsDevice*>(engine->pXafGraphics->dxDevice.get());
    engine->pXafGraphics->dxDevice->BeginScene();

    page = makeUniformPage(95, 6, 12);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), 0x20);
    font->createFontCache();
    for (int i = 0; i < kTexts; ++i) lines.push_back(formatString(u"Player %03d  score %07d", i, i * 7919));
  }
  ~Fixture() {
    font.reset();
    page.reset();
    engine->pLanguage = nullptr;
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  void frame(std::int32_t flags) {
    ++engine->frameNumber;
    Renderable at;
    for (int i = 0; i < kTexts; ++i) {
      at.setPosition(-380.0f + static_cast<float>(i % 4) * 190.0f, 230.0f - static_cast<float>(i / 4) * 3.0f, 0.0f);
      font->drawText(at, flags, lines[static_cast<std::size_t>(i)]);
    }
    if (device) device->clearRecords();
  }

  std::string folder;
  FakeClock clock;
  FontTexts texts;
  std::unique_ptr<Xaf> engine;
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
