// Loading 100 textures of 512 × 512 from an archive (the preload record read, the image decoded
// from its entry and uploaded to the device on first use), against decoding the same images from
// memory alone. The goal: loading costs at most 1.3 times the decoding; the rest is the archive
// read and the upload. TGA (the sheets with alpha) and JPEG (the backgrounds) are measured apart.
//
// The engine runs headless on the recording device, whose textures live in memory, so the upload
// measured is the copy into the device's managed copy: for 100 textures kept alive, 100 MiB of
// fresh memory. The "AndRelease" variants free each texture right after its upload, so the memory
// is reused and what remains is the loading path itself.

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include "BenchEngine.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "core/TextUtils.h"
#include "core/WadWriter.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/MemoryImageFile.h"
#include "render/PreloadRecord.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr int kImages = 100;
constexpr int kSide = 512;

// Pixels with smooth shapes and some noise, different for each image.
std::vector<std::uint32_t> makePixels(int seed) {
  std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
  std::uint32_t noise = 0x9E3779B9u * (seed + 1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const std::uint32_t r = (x + seed * 7) & 0xff, g = (y * 2 + seed) & 0xff, b = ((x ^ y) + (noise & 15)) & 0xff;
      const std::uint32_t a = (x / 64 + y / 64 + seed) % 3 == 0 ? 0 : 0xff;
      pixels[std::size_t(y) * kSide + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return pixels;
}

std::vector<std::uint8_t> encodeTga(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> bytes(18 + pixels.size() * 4, 0);
  bytes[2] = 2;
  bytes[12] = kSide & 0xff, bytes[13] = kSide >> 8, bytes[14] = kSide & 0xff, bytes[15] = kSide >> 8;
  bytes[16] = 32;
  bytes[17] = 0x08;
  std::size_t at = 18;
  for (int row = kSide - 1; row >= 0; --row)
    for (int x = 0; x < kSide; ++x, at += 4) {
      const std::uint32_t pixel = pixels[std::size_t(row) * kSide + x];
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(pixel >> (8 * i));
    }
  return bytes;
}

std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint32_t>& pixels) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = kSide;
  info.image_height = kSide;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(kSide * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < kSide; ++x) {
      const std::uint32_t pixel = pixels[std::size_t(info.next_scanline) * kSide + x];
      row[x * 3] = static_cast<JSAMPLE>(pixel >> 16);
      row[x * 3 + 1] = static_cast<JSAMPLE>(pixel >> 8);
      row[x * 3 + 2] = static_cast<JSAMPLE>(pixel);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// The images in memory and in one archive with their preload records, and a headless engine
// with the archive mounted.
struct Fixture {
  Fixture() {
    WadWriter writer;
    for (int i = 0; i < kImages; ++i) {
      const std::vector<std::uint32_t> pixels = makePixels(i);
      for (const char* extension : {"tga", "jpg"}) {
        const UString name = formatString(u"gfx/image%03d.%hs", i, extension);
        std::vector<std::uint8_t> bytes = extension[0] == 't' ? encodeTga(pixels) : encodeJpeg(pixels);
        const ByteBuffer record =
            PreloadRecord::fromImageBytes(name, bytes.data(), static_cast<int>(bytes.size()), nullptr).toBytes();
        writer.add(name, bytes.data(), bytes.size(), WadWriter::Compression::STORED);
        writer.add(PreloadRecord::recordName(name), record.data(), static_cast<std::size_t>(record.length()),
                   WadWriter::Compression::STORED);
        (extension[0] == 't' ? tgaNames : jpgNames).push_back(name);
        (extension[0] == 't' ? tgaBytes : jpgBytes).push_back(std::move(bytes));
      }
    }
    archivePath = fromUtf8(bench.folder + "/main.dat");
    writer.write(archivePath);

    Xaf& engine = bench.start();
    XafGraphicsSetup setup;
    setup.config = engine.pConfig;
    setup.createDevice = [this]() -> std::unique_ptr<platform::GraphicsDevice> {
      auto made = std::make_unique<platform::RecordingGraphicsDevice>();
      device = made.get();
      return made;
    };
    setup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(setup);
    engine.pXafGraphics = graphics.get();
    engine.pFileManager->useWad(archivePath);
  }
  ~Fixture() {
    bench.engine->pXafGraphics = nullptr;
    graphics.reset();
  }

  BenchEngine bench{"textures"};
  UString archivePath;
  std::vector<UString> tgaNames, jpgNames;
  std::vector<std::vector<std::uint8_t>> tgaBytes, jpgBytes;
  std::unique_ptr<XafGraphics> graphics;
  platform::RecordingGraphicsDevice* device = nullptr;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

// Each texture built from its record, then used: decoded from its entry and uploaded. The
// textures are kept until all are loaded, or released one by one with bReleaseEach.
void loadFromArchive(benchmark::State& state, const std::vector<UString>& names, bool bReleaseEach) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::vector<std::unique_ptr<Texture>> textures;
    textures.reserve(names.size());
    for (const UString& name : names) {
      textures.push_back(std::make_unique<Texture>(Texture::TEXTURE_LARGE, name));
      textures.back()->use();
      benchmark::DoNotOptimize(textures.back()->dxTexture.get());
      if (bReleaseEach) textures.pop_back();
    }
    f.device->clearRecords();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void decodeAlone(benchmark::State& state, const std::vector<UString>& names,
                 const std::vector<std::vector<std::uint8_t>>& files) {
  for (auto _ : state) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      MemoryImageFile image(0, names[i], files[i].data(), static_cast<int>(files[i].size()));
      benchmark::DoNotOptimize(image.getPixels());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}

void BM_LoadTgaTexturesFromArchive(benchmark::State& state) { loadFromArchive(state, fixture().tgaNames, false); }
void BM_LoadAndReleaseTgaTextures(benchmark::State& state) { loadFromArchive(state, fixture().tgaNames, true); }
void BM_DecodeTgaImages(benchmark::State& state) { decodeAlone(state, fixture().tgaNames, fixture().tgaBytes); }
void BM_LoadJpgTexturesFromArchive(benchmark::State& state) { loadFromArchive(state, fixture().jpgNames, false); }
void BM_LoadAndReleaseJpgTextures(benchmark::State& state) { loadFromArchive(state, fixture().jpgNames, true); }
void BM_DecodeJpgImages(benchmark::State& state) { decodeAlone(state, fixture().jpgNames, fixture().jpgBytes); }

BENCHMARK(BM_LoadTgaTexturesFromArchive)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadAndReleaseTgaTextures)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeTgaImages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadJpgTexturesFromArchive)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadAndReleaseJpgTextures)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeJpgImages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
