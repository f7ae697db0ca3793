/*
 * Writes a session to disk as one fixed header followed by a record per packet. writeHeader has to
 * come before the first writePacket, because records are simply appended and NetPlayback reads the
 * header from the start of the file. The generator state in the header must date from before the
 * first recorded packet is executed, or the replayed draws differ.
 */
#include "net/NetRecorder.h"

#include <cstring>

#include "core/FileStream.h"
#include "core/FixedUTF8String.h"
#include "core/LittleEndian.h"
#include "core/Packet.h"
#include "core/PlatformUtils.h"
#include "net/NetRandom.h"

NetRecorder::NetRecorder(const UString& path) : file(std::make_unique<FileStream>(path, FileStream::MODE_WRITE)) {}

NetRecorder::~NetRecorder() = default;

bool NetRecorder::isOpen() const { return file->isOpen(); }

void NetRecorder::writeHeader(std::uint32_t hostUID, double tickInterval, const NetRandom& random) {
  std::uint8_t header[HEADER_SIZE];
  writeZeroFilledField<NAME_SIZE>(header, GAME_NAME);
  writeZeroFilledField<VERSION_SIZE>(header + NAME_SIZE, GAME_VERSION);
  writeUInt32LE(header + 48, hostUID);
  writeDoubleLE(header + 52, tickInterval);
  writeInt32LE(header + 60, NetRandom::STORED_SIZE);
  std::uint8_t state[NetRandom::STORED_SIZE];
  random.store(state);
  std::memcpy(header + 64, state, sizeof state);
  file->write(header, HEADER_SIZE);
  file->flush();
}

void NetRecorder::writePacket(const Packet& packet) {
  if (!file->isOpen()) return;
  std::uint8_t record[RECORD_HEADER_SIZE];
  writeDoubleLE(record, packet.time);
  writeInt32LE(record + 8, packet.getLength());
  file->write(record, RECORD_HEADER_SIZE);
  // An empty packet still leaves its time and a length of 0, which readPacket accepts.
  if (packet.getLength() > 0) file->write(packet.getData(), packet.getLength());
  // A recording is most wanted after a crash: every record reaches the file at once.
  file->flush();
}
