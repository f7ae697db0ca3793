// Session recordings: the header, the schedule of the records, fast-forward, and files that are
// not what they should be.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "core/LittleEndian.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "net/NetInput.h"
#include "net/NetPlayback.h"
#include "net/NetRecorder.h"
#include "support/LogCapture.h"
#include "support/ReplicationWorld.h"

namespace {

using namespace reptest;

// One record to be written: its time stamp in seconds on the recording's own clock, and its
// payload, which may be empty.
struct Record {
  double time;
  Bytes bytes;
};

UString recordingPath(const char16_t* name) { return getUserDataFolder() + name; }

// A recording written by the engine's writer.
void writeRecording(const UString& path, const std::vector<Record>& records, std::uint32_t hostUID = 0x12345678,
                    double interval = 0.05, std::uint32_t seed = 99) {
  // The state of the seeded generator goes into the header, so a test can seed another generator
  // alike and compare the two.
  NetRandom random;
  random.seed(seed);
  NetRecorder recorder(path);
  // A failed ASSERT leaves only this helper, not the calling test, which would then go on without
  // a usable recording.
  ASSERT_TRUE(recorder.isOpen());
  recorder.writeHeader(hostUID, interval, random);
  for (const Record& record : records) {
    Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(record.bytes.size()));
    // The record is const, so doBytes is handed a mutable copy. An empty payload skips the call
    // and yields a record that consists of its header alone.
    Bytes copy = record.bytes;
    if (!copy.empty()) packet.doBytes(copy.data(), static_cast<std::int32_t>(copy.size()));
    packet.time = record.time;
    recorder.writePacket(packet);
  }
}

Bytes readFile(const UString& path) {
  std::string bytes = readFileBytes(path);
  return Bytes(bytes.begin(), bytes.end());
}

void writeFile(const UString& path, const Bytes& bytes) {
  // Truncating matters because the damage tests write to the same path again and again, and a
  // shorter variant must not keep the tail of the previous one.
  std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Playback : public testing::Test {
 protected:
  Playback() : network(clock) {}
  // Opens a recording and reads its header at once into the fields of the fixture, which the tests
  // then inspect. The header has to be consumed before the first readPacket.
  std::unique_ptr<NetPlayback> open(const UString& path) {
    auto playback = std::make_unique<NetPlayback>(path, network);
    playback->playbackHeader(hostUID, interval, random);
    return playback;
  }
  // The times (relative to 100) at which packets came out, polling every 10 ms up to the limit.
  std::vector<double> poll(NetPlayback& playback, double until) {
    std::vector<double> times;
    // The small tolerance keeps the last step in the loop despite the rounding error that builds
    // up from adding 0.01. Each step reads at most one packet, so two records due together would
    // come out one step apart.
    for (double t = 0.0; t <= until + 1e-9; t += 0.01) {
      clock.set(100.0 + t);
      // Rounding to hundredths removes the accumulated error, so the times can be compared exactly
      // with values such as 0.5.
      if (playback.readPacket()) times.push_back(std::round(t * 100.0) / 100.0);
    }
    return times;
  }

  // The clock is declared before the network because members are initialised in this order and the
  // network is constructed from the clock.
  ManualNetClock clock{100.0};
  XafNetwork network;
  std::uint32_t hostUID = 0;
  double interval = 0.0;
  NetRandom random;
};

TEST_F(Playback, TheHeaderRestoresTheRole) {
  const UString path = recordingPath(u"header.net");
  writeRecording(path, {{10.0, {}}}, 0xCAFEF00D, 0.1, 1234);
  const Bytes file = readFile(path);
  // The only record has no payload, so the file is exactly one header and one record header long.
  ASSERT_EQ(static_cast<std::size_t>(NetRecorder::HEADER_SIZE + NetRecorder::RECORD_HEADER_SIZE), file.size());
  // Building a string from a bare pointer stops at the first zero byte, so this also checks that
  // the text is terminated inside its field. The version text starts at offset 32.
  EXPECT_EQ("QX7Pellavin", std::string(reinterpret_cast<const char*>(file.data())));
  EXPECT_EQ("3.85", std::string(reinterpret_cast<const char*>(file.data() + 32)));
  EXPECT_EQ(2500, readInt32LE(file.data() + 60));

  auto playback = open(path);
  EXPECT_FALSE(playback->bFinished);
  EXPECT_EQ(0xCAFEF00Du, hostUID);
  EXPECT_DOUBLE_EQ(0.1, interval);
  NetRandom expected;
  expected.seed(1234);
  EXPECT_TRUE(expected == random);
}

// Only the distance from the first record counts: stamps 10.0, 10.5 and 12.0 come out 0, 0.5 and 2
// seconds after playback begins.
TEST_F(Playback, RecordsKeepTheirDistanceFromTheFirst) {
  const UString path = recordingPath(u"schedule.net");
  writeRecording(path, {{10.0, {1}}, {10.5, {2}}, {12.0, {3}}});
  auto playback = open(path);
  EXPECT_EQ((std::vector<double>{0.0, 0.5, 2.0}), poll(*playback, 3.0));
  EXPECT_TRUE(playback->bFinished) << "finished with the third";
}

TEST_F(Playback, TheFirstRecordIsDueAtOnceWhicheverClockIsAhead) {
  // The player's clock stands at 100: a recording from before it and one from after it.
  for (double first : {10.0, 250.0}) {
    SCOPED_TRACE(first);
    // The previous pass left the clock near 103, so it is set back before the next recording is
    // opened.
    clock.set(100.0);
    const UString path = recordingPath(u"either.net");
    writeRecording(path, {{first, {1}}, {first + 0.5, {2}}, {first + 2.0, {3}}});
    auto playback = open(path);
    EXPECT_EQ((std::vector<double>{0.0, 0.5, 2.0}), poll(*playback, 3.0));
  }
}

TEST_F(Playback, F11MakesTheNextRecordDueAtOnce) {
  const UString path = recordingPath(u"forward.net");
  writeRecording(path, {{10.0, {1}}, {10.5, {2}}, {12.0, {3}}});
  struct F11 : NetInput {
    int getModifierState() const override { return 0; }
    bool isKeyDown(int code) const override { return bHeld && code == KEY_F11; }
    bool wasKeyDown(int) const override { return false; }
    bool bHeld = true;
  } keys;
  // The input is set before the first read, because holding the key during that read is what
  // brings the second record forward.
  network.setInput(&keys);
  auto playback = open(path);
  ASSERT_NE(nullptr, playback->readPacket());
  // The key is released and the clock stays at 100, so the second record can only come out because
  // the schedule has already moved.
  keys.bHeld = false;
  ASSERT_NE(nullptr, playback->readPacket()) << "the second record is due at once";
  // The third record was due 2.0 seconds after the first. Skipping the 0.5 seconds before the
  // second moves it to 1.5.
  EXPECT_EQ((std::vector<double>{1.5}), poll(*playback, 3.0)) << "later records come earlier by the time skipped";
}

TEST_F(Playback, FilesThatAreNotThisGamesRecordingsAreNotPlayed) {
  const UString good = recordingPath(u"good.net");
  writeRecording(good, {{10.0, {1}}});
  const Bytes original = readFile(good);
  // Each case damages a fresh copy of one good file, so a refusal can be traced to a single
  // change. For example, setting byte 34 turns the version text at offset 32 from 3.85 into 3.95.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"another game", [](Bytes& b) { b[0] = 'X'; }},
      {"another version", [](Bytes& b) { b[34] = '9'; }},
      {"a random state of another size", [](Bytes& b) { writeInt32LE(b.data() + 60, 2499); }},
      {"a tick interval of 0", [](Bytes& b) { std::memset(b.data() + 52, 0, 8); }},
      {"a tick interval that is no number",
       [](Bytes& b) {
         // NaN makes every ordered comparison false, so a check for an interval of 0 or less would
         // not catch it.
         const double nan = std::numeric_limits<double>::quiet_NaN();
         std::memcpy(b.data() + 52, &nan, 8);
       }},
      {"a cut header", [](Bytes& b) { b.resize(100); }},
      {"an empty file", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = original;
    c.damage(bytes);
    const UString path = recordingPath(u"damaged.net");
    writeFile(path, bytes);
    // The file holds the UID 0x12345678, so a header copied out before being refused would show up
    // as a value other than 7.
    hostUID = 7;
    interval = 0.05;
    auto playback = open(path);
    EXPECT_TRUE(playback->bFinished) << c.what;
    EXPECT_EQ(nullptr, playback->readPacket()) << c.what;
    EXPECT_EQ(7u, hostUID) << c.what << ": the role keeps its fields";
    EXPECT_DOUBLE_EQ(0.05, interval) << c.what;
  }
  auto missing = open(recordingPath(u"missing.net"));
  EXPECT_TRUE(missing->bFinished);
  EXPECT_EQ(nullptr, missing->readPacket());
}

TEST_F(Playback, DamagedEndsFinishThePlayback) {
  const UString good = recordingPath(u"ends.net");
  writeRecording(good, {{10.0, {1, 2, 3}}, {10.1, {4, 5, 6}}});
  const Bytes original = readFile(good);
  // Offset of the second record: the file header, then the first record's header and its 3 payload
  // bytes. The length field follows the 8-byte time stamp, hence the + 8 in the cases below.
  const std::size_t secondRecord = NetRecorder::HEADER_SIZE + NetRecorder::RECORD_HEADER_SIZE + 3;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int packets;  // packets that still come out
    const char* logged;
  } cases[] = {
      {"cut inside the second record", [&](Bytes& b) { b.pop_back(); }, 1, "ends inside a record"},
      {"cut right after a time stamp", [&](Bytes& b) { b.resize(secondRecord + 8); }, 1, "ends after a time stamp"},
      {"a negative length", [&](Bytes& b) { writeInt32LE(b.data() + secondRecord + 8, -1); }, 1, "-1 bytes is outside"},
      {"a length beyond the largest packet",
       [&](Bytes& b) { writeInt32LE(b.data() + secondRecord + 8, Packet::DEFAULT_CAPACITY + 1); }, 1,
       "262145 bytes is outside the largest packet (262144 bytes)"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a message logged by an earlier case from satisfying this
    // one.
    LogCapture log;
    Bytes bytes = original;
    c.damage(bytes);
    const UString path = recordingPath(u"damaged-end.net");
    writeFile(path, bytes);
    clock.set(100.0);
    auto playback = open(path);
    // Polling for one second goes well past the second record, due at 0.1, so a count of 1 means
    // it was dropped and not merely late.
    EXPECT_EQ(c.packets, static_cast<int>(poll(*playback, 1.0).size())) << c.what;
    EXPECT_TRUE(playback->bFinished) << c.what;
    bool found = false;
    for (const std::string& line : log.texts()) found = found || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << c.what;
  }
}

TEST_F(Playback, ARoleTakesOneDueRecordPerNetworkTick) {
  // Two records at the same time, each spawning a thing under its own UID.
  RuntimeClassManager::getInstance()->buildClassArray();
  auto spawn = [](std::int32_t uid) {
    Packet packet(PACKET_FILTER_1, 16);
    std::uint8_t code = 1;
    packet.doBits(code, 2);
    std::int32_t index = Thing::staticClass().index;
    packet.doUInt(index);
    packet.doUInt(uid);
    // Only the bytes actually written are taken, not the full capacity of 16.
    return Bytes(packet.getData(), packet.getData() + packet.getLength());
  };
  const UString path = recordingPath(u"same-time.net");
  writeRecording(path, {{5.0, spawn(40)}, {5.0, spawn(41)}}, 0x55, 0.05);

  Client role(network, NetRole::GAME_PLAYBACK, BUILD, VERSION, u"Viewer", 0.05);
  role.startPlayback(path);
  EXPECT_EQ(0x55u, role.hostUID);
  EXPECT_EQ(1, role.countNodes()) << "a playback reports one node";
  std::vector<int> objectsAfterNetTicks;
  // The limit of 20 frames ends the loop if network ticks fail to occur. Frames without a network
  // tick are not recorded.
  for (int frame = 0; frame < 20 && objectsAfterNetTicks.size() < 3; ++frame) {
    clock.advance(FRAME);
    role.tick(clock.getTime(), FRAME);
    if (role.bNetTick) objectsAfterNetTicks.push_back(role.countObjects());
  }
  // Both records are due on the first network tick, yet it takes only one, giving 1 object. The
  // second tick takes the other, and the third finds nothing left, so the count stays at 2.
  EXPECT_EQ((std::vector<int>{1, 2, 2}), objectsAfterNetTicks);
  EXPECT_EQ(NetRole::QUIT_PLAYBACK_FINISHED, role.quitReason);
  EXPECT_NE(nullptr, role.findObjectOrNull(40));
  EXPECT_NE(nullptr, role.findObjectOrNull(41));
}

// Starting a playback without a file does not fail by itself. The role reports the end through its
// quit reason, and one frame is enough because the first tick is already a network tick.
TEST_F(Playback, AMissingRecordingFinishesOnTheFirstNetworkTick) {
  Client role(network, NetRole::GAME_PLAYBACK, BUILD, VERSION, u"Viewer", 0.05);
  role.startPlayback(recordingPath(u"nothing-here.net"));
  clock.advance(FRAME);
  role.tick(clock.getTime(), FRAME);
  EXPECT_TRUE(role.bNetTick);
  EXPECT_EQ(NetRole::QUIT_PLAYBACK_FINISHED, role.quitReason);
}

}  // namespace
