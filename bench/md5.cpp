// MD5 throughput over a 256 MiB block, the scale of the largest archives the engine checks.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/Md5.h"

namespace {

// One block is filled with pseudo-random bytes on first use, and every iteration then digests the
// whole of it.
constexpr std::size_t kBlockBytes = std::size_t{256} << 20;

// The static local is built by the first call and kept, so later entries into the benchmark reuse
// the block.
const std::vector<std::uint8_t>& testBlock() {
  static const std::vector<std::uint8_t> block = [] {
    std::vector<std::uint8_t> bytes(kBlockBytes);
    // This xorshift generator needs a non-zero seed: from zero every step yields zero again.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::uint8_t& byte : bytes) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      byte = static_cast<std::uint8_t>(state);
    }
    return bytes;
  }();
  return block;
}

void BM_Md5Digest256MiB(benchmark::State& state) {
  const std::vector<std::uint8_t>& block = testBlock();
  for (auto _ : state) {
    MD5Digest digest = md5Digest(block.data(), block.size());
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBlockBytes));
}
BENCHMARK(BM_Md5Digest256MiB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
