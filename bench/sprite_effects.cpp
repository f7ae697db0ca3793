// 2,000 live sprite effects ticked and drawn once per frame inside a context, on the headless engine
// (the recording graphics device, whose records are cleared between frames outside the timing).
// Goal: 2 ms a frame at most, the 1 µs per sprite that the particle bursts were held to.
//
// BM_SpriteEffectsMix holds them in the mix a busy screen would: 700 feathers, 500 broken eggs,
// 400 pieces of clothing, 200 splats, 150 bonus notices with their texts, 40 shockwave rings and
// 10 big flares with their streaks. BM_SpriteEffectsOfOneKind holds 2,000 of one kind, by kind.
// Each effect is kept alive for the run: lives and rates are stretched, and the pieces that would
// fall off the screen are drawn regardless of where they are.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/GlyphPages.h"
#include "BenchEngine.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "effects/BigFlare.h"
#include "effects/BonusPopup.h"
#include "effects/EggBreak.h"
#include "effects/EggSplat.h"
#include "effects/FallingClothing.h"
#include "effects/Feather.h"
#include "effects/ShockwaveRing.h"
#include "platform/RecordingGraphicsDevice.h"
#include "platform/VorbisEncoder.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "runtime/Sound.h"
#include "runtime/Xaf.h"

namespace {

constexpr int kEffects = 2000;
constexpr double kSlow = 1e-7;  // a rate at which nothing ends during the run

enum Kind : int { FEATHER, EGG_BREAK, CLOTHING, SPLAT, NOTICE, RING, FLARE, KINDS };
constexpr std::array<const char*, KINDS> kKindNames = {"feather", "eggBreak", "clothing", "splat",
                                                       "notice",  "ring",     "flare"};
// The mix of a busy screen, by kind; it adds up to kEffects.
constexpr std::array<int, KINDS> kMix = {700, 500, 400, 200, 150, 40, 10};

struct Fixture {
  Fixture() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    device = bench.startInFrame();
    Xaf& engine = *bench.engine;
    engineTable = std::exchange(engine.pLanguage, &texts);
    bench.addTexture(u"hud", 5, 50, 26);  // a plate narrower than the game's: a texture is at most 256 wide
    bench.addTexture(u"feather", 8, 32, 32);
    bench.addTexture(u"eggBreak", 6, 40, 24);
    bench.addTexture(u"splatWhite", 1, 128, 128);
    bench.addTexture(u"splatYolk", 1, 64, 64);
    bench.addTexture(u"ring2", 1, 128, 32);
    bench.addTexture(u"flareBig", 1, 128, 128);
    bench.addTexture(u"energyPull", 1, 64, 24);
    cloth = bench.addTexture(u"cloth", 1, 48, 48);
    page = makeUniformPage(95, 6, 12);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(page.get(), 0x20);
    font->createFontCache();
    engine.pResourceManager->addResource(font.get(), u"fontSmall");
    // The splat's two sounds: one short tone read from the scratch folder.
    const std::string tone = bench.folder + "/tone.ogg";
    const std::vector<std::uint8_t> bytes = platform::VorbisEncoder::encodeTone(22050, 1, 2205);
    std::ofstream(tone, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine.pFileManager->bUseWad = false;
    for (const char16_t* name : {u"eggSplat", u"glassSqueak"}) {
      sounds.push_back(std::make_unique<Sound>(0, 3, fromUtf8(tone)));
      engine.pResourceManager->addResource(sounds.back().get(), name);
    }
  }
  ~Fixture() {
    sounds.clear();
    font.reset();
    page.reset();
    bench.engine->pLanguage = engineTable;
  }

  BenchEngine bench{"sprite_effects"};
  platform::RecordingGraphicsDevice* device = nullptr;
  FontTexts texts;
  TextTable* engineTable = nullptr;
  Texture* cloth = nullptr;
  std::unique_ptr<Texture> page;
  std::unique_ptr<FontQuad> font;
  std::vector<std::unique_ptr<Sound>> sounds;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

// The i-th effect of a kind, spread over the screen and kept alive for the run.
XafBase* makeEffect(Kind kind, int i) {
  const Vector3f at(static_cast<float>(i % 40) * 20.0f - 390.0f, static_cast<float>(i / 40 % 24) * 20.0f - 230.0f,
                    0.0f);
  switch (kind) {
    case FEATHER: {
      auto* feather = new Feather(at, 0.5f * static_cast<float>(i), 40.0f);
      feather->lifetime = 1.0 / kSlow;
      return feather;
    }
    case EGG_BREAK: {
      auto* egg = new EggBreak(at);
      egg->speed = static_cast<float>(kSlow);
      return egg;
    }
    case CLOTHING: {
      auto* piece = new FallingClothing(*fixture().cloth->skins[0], at);
      piece->bSkipVisibility = true;
      return piece;
    }
    case SPLAT: {
      auto* splat = new EggSplat(at, 1.0f);
      splat->white.bSkipVisibility = true;
      return splat;
    }
    case NOTICE: {
      auto* notice = new BonusPopup(UColor(0xff40c0ffu), i % 2 ? 1 : -1, i % 3 == 0, u"Pecking order", u"12,500");
      notice->anchor = Vector3f(i % 2 ? 400.0f : -400.0f, at.y, 0.0f);
      return notice;
    }
    case RING:
      return new ShockwaveRing(at, UColor(0xff00c0ffu), 800.0f, 0.25, kSlow);
    case FLARE:
      return new BigFlare(at, 6.0);
    default:
      return nullptr;
  }
}

// Frames of a context holding the effects: ticked and drawn.
void runFrames(benchmark::State& state, const std::array<int, KINDS>& counts) {
  Fixture& f = fixture();
  Context context;
  int made = 0;
  for (int kind = 0; kind < KINDS; ++kind)
    for (int i = 0; i < counts[static_cast<std::size_t>(kind)]; ++i, ++made)
      context.addChild(makeEffect(static_cast<Kind>(kind), i));
  f.device->clearRecords();
  for (auto _ : state) {
    context.tick(0.0, 0.0);
    context.render();
    state.PauseTiming();
    f.device->clearRecords();
    state.ResumeTiming();
  }
  if (context.countChildren() != made) state.SkipWithError("an effect ended during the benchmark");
  state.SetItemsProcessed(state.iterations() * made);
}

void BM_SpriteEffectsMix(benchmark::State& state) { runFrames(state, kMix); }
BENCHMARK(BM_SpriteEffectsMix)->Unit(benchmark::kMicrosecond);

void BM_SpriteEffectsOfOneKind(benchmark::State& state) {
  const auto kind = static_cast<std::size_t>(state.range(0));
  state.SetLabel(kKindNames[kind]);
  std::array<int, KINDS> counts{};
  counts[kind] = kEffects;
  runFrames(state, counts);
}
BENCHMARK(BM_SpriteEffectsOfOneKind)->DenseRange(0, KINDS - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
