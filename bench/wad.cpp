// Mounting an archive of 200 compressed entries (about 50 MiB on disk) and reading every entry
// through the file manager, against reading the same entries from the file and inflating them
// with zlib directly. The engine's path should cost at most 15% more than the direct one.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "core/WadWriter.h"

namespace {

constexpr int kEntries = 200;
// Unpacked, the entries come to 200 × 448 KiB = 87.5 MiB per pass. Both benchmarks count unpacked
// bytes, so their throughput figures compare directly.
constexpr std::size_t kEntryBytes = 448 * 1024;

// The archive, built once: entries of bytes drawn from 16 values, which deflate halves.
struct Archive {
  Archive() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/bench_wad-XXXXXX";
    folder = ::mkdtemp(pattern);
    path = folder + "/main.dat";
    WadWriter writer;
    // The fixed seed gives the same archive on every run. It must not be zero, since shifts and
    // xors would then yield zero forever.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::vector<std::uint8_t> bytes(kEntryBytes);
    for (int i = 0; i < kEntries; ++i) {
      for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The low four bits pick a letter from A to P, so a state ending in hex 3 gives D. Four
        // random bits in each eight-bit byte are why deflate saves about half.
        byte = static_cast<std::uint8_t>('A' + (state & 15));
      }
      UString name = formatString(u"gfx/entry%03d.tga", i);
      names.push_back(name);
      writer.add(name, bytes.data(), bytes.size(), WadWriter::Compression::ZLIB);
    }
    writer.layout();
    for (const auto& [name, entry] : writer.getEntries()) {
      // Index i means the same entry in these three vectors, but they follow the writer's order
      // while names follows the order of adding.
      offsets.push_back(entry.offset);
      sizes.push_back(entry.size);
      storedSizes.push_back(entry.storedSize);
      archiveBytes = entry.offset + entry.storedSize;
    }
    writer.write(fromUtf8(path));
  }
  ~Archive() { std::filesystem::remove_all(folder); }

  std::string folder;
  std::string path;
  std::vector<UString> names;
  std::vector<std::int32_t> offsets, sizes, storedSizes;
  std::int64_t archiveBytes = 0;
};

const Archive& archive() {
  // Built on the first call, which both benchmarks make before their timed loop, and removed from
  // disk at exit.
  static const Archive built;
  return built;
}

void BM_MountAndReadEveryEntry(benchmark::State& state) {
  const Archive& wad = archive();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    FileManager files;
    // The manager lives for one iteration, so mounting is timed each pass, and the global pointer
    // is cleared before the manager is destroyed.
    coreServices().fileManager = &files;
    files.useWad(fromUtf8(wad.path));
    for (const UString& name : wad.names) {
      SourceData data(0, name);
      bytes += data.data.length();
      benchmark::DoNotOptimize(data.data.data());
    }
    coreServices().fileManager = nullptr;
  }
  state.SetBytesProcessed(bytes);
  state.counters["archive_MiB"] = static_cast<double>(wad.archiveBytes) / (1 << 20);
}
BENCHMARK(BM_MountAndReadEveryEntry)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReadAndUncompressDirectly(benchmark::State& state) {
  const Archive& wad = archive();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(wad.path.c_str(), "rb");
    for (std::size_t i = 0; i < wad.offsets.size(); ++i) {
      std::vector<Bytef> stored(static_cast<std::size_t>(wad.storedSizes[i]));
      std::fseek(file, wad.offsets[i], SEEK_SET);
      std::size_t got = std::fread(stored.data(), 1, stored.size(), file);
      // Left uninitialised so that the baseline doesn't pay for zeroing 448 KiB that inflating
      // overwrites.
      auto inflated = std::make_unique_for_overwrite<Bytef[]>(static_cast<std::size_t>(wad.sizes[i]));
      // Goes in as the buffer's capacity and comes back as the number of bytes inflated.
      uLongf inflatedSize = static_cast<uLongf>(wad.sizes[i]);
      uncompress(inflated.get(), &inflatedSize, stored.data(), static_cast<uLong>(got));
      bytes += static_cast<std::int64_t>(inflatedSize);
      benchmark::DoNotOptimize(inflated.get());
    }
    std::fclose(file);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadAndUncompressDirectly)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
