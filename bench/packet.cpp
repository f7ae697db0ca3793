// Writing a packet of 10,000 mixed fields and reading it back, as replication does every network
// tick. The "per_field" counter is the time for one field written and read.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/Packet.h"

namespace {

// Record::serialize serves both directions: the same Packet calls write a record's fields and,
// after rewindToRead, fill another record from them. The mixed-field benchmarks prepare their
// records before the timed loop, then make a whole round trip through a new Packet in each
// iteration. They report an error if the packet ends up malformed or not at its end. The CRC-32
// benchmark is separate and times only the checksum of a filled packet.
constexpr int FIELDS = 10000;

// One object's worth of replicated fields; a packet holds 1,000 of them.
struct Record {
  std::int32_t id = 0;
  std::int32_t health = 0;
  std::int32_t score = 0;
  std::int32_t delta = 0;
  float speed = 0;
  float angle = 0;
  Vector3f position;
  double timeStamp = 0;
  bool bAlive = false;
  std::uint8_t weapon = 0;

  // Ten fields.
  void serialize(Packet& p) {
    p.doUInt(id);
    p.doUInt(health);
    p.doInt(score);
    p.doInt(delta);
    p.doFloat16(speed);
    p.doFloat16(angle);
    p.doVector3(position);
    p.doFloat(timeStamp);
    p.doBool(bAlive);
    // Three bits hold 0 to 7, the range makeRecords keeps to with i % 8.
    p.doBits(weapon, 3);
  }
};

std::array<Record, FIELDS / 10> makeRecords() {
  std::array<Record, FIELDS / 10> records;
  for (int i = 0; i < FIELDS / 10; ++i) {
    Record& r = records[i];
    r.id = 2 + i;
    r.health = i % 100;
    r.score = i * 37;
    // Runs from -3 to 3, so the signed path also gets negative values.
    r.delta = (i % 7) - 3;
    r.speed = 0.5f + i;
    r.angle = 0.01f * i;
    r.position = Vector3f(i * 1.5f, -i * 0.5f, 0);
    r.timeStamp = i * 0.05;
    r.bAlive = i % 3 != 0;
    r.weapon = static_cast<std::uint8_t>(i % 8);
  }
  return records;
}

void setCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * FIELDS);
  // The rate is fields times iterations over time, and kInvert turns it into seconds per field: an
  // iteration of 100 µs would show 10 ns.
  state.counters["per_field"] =
      benchmark::Counter(FIELDS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteThenReadMixedFields(benchmark::State& state) {
  auto records = makeRecords();
  std::array<Record, FIELDS / 10> copies{};
  for (auto _ : state) {
    Packet out(PACKET_FILTER_1);
    for (Record& r : records) r.serialize(out);
    out.rewindToRead();
    for (Record& r : copies) r.serialize(out);
    benchmark::DoNotOptimize(copies.data());
    if (out.isMalformed() || !out.isAtEnd()) state.SkipWithError("the packet did not read back");
  }
  setCounters(state);
}
BENCHMARK(BM_WriteThenReadMixedFields);

// The same with one short text every hundred fields, as names and chat lines appear.
void BM_WriteThenReadMixedFieldsWithText(benchmark::State& state) {
  auto records = makeRecords();
  std::array<Record, FIELDS / 10> copies{};
  UString name = u"Player 1";
  UString back;
  for (auto _ : state) {
    Packet out(PACKET_FILTER_1);
    for (int i = 0; i < FIELDS / 10; ++i) {
      records[i].serialize(out);
      // Records 0, 10, 20 and so on are followed by a text, 100 per packet; the reading loop must
      // use the same condition or its fields would shift. These texts are not counted in FIELDS.
      if (i % 10 == 0) out.doUString(name, 16);
    }
    out.rewindToRead();
    for (int i = 0; i < FIELDS / 10; ++i) {
      copies[i].serialize(out);
      if (i % 10 == 0) out.doUString(back, 16);
    }
    benchmark::DoNotOptimize(copies.data());
    if (out.isMalformed() || !out.isAtEnd()) state.SkipWithError("the packet did not read back");
  }
  setCounters(state);
}
BENCHMARK(BM_WriteThenReadMixedFieldsWithText);

void BM_Crc32Of64KiB(benchmark::State& state) {
  Packet p(PACKET_FILTER_1, 65536);
  std::uint8_t byte = 0x5A;
  // Filled before the timed loop, so the byte-by-byte writes don't count.
  for (int i = 0; i < 65536; ++i) p.doBytes(&byte, 1);
  for (auto _ : state) benchmark::DoNotOptimize(p.crc32(0));
  state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_Crc32Of64KiB);

}  // namespace
