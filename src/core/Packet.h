#pragma once
// The engine's one serialisation stream. A packet is either being written or being read, and
// every value type has one do-operation that serves both directions: while writing it copies the
// variable into the stream, while reading it reads the stream into the same variable. A class
// describes its wire form once as a fixed sequence of do-operations, and the same sequence reads
// it back on the other machine. The stream holds nothing but what the operations write; all
// multi-byte values are little-endian.
//
// Writing is the program's own business: passing the capacity, a string of BUFFERSIZE UTF-8 bytes
// or more, and the other misuses listed below are fatal assertions. Reading takes bytes from
// outside and is never fatal: whatever does not follow the encoding marks the packet malformed,
// moves the cursor to the end, and yields zeros from then on. The reader checks isMalformed()
// when it is done and drops the packet.

#include <cstdint>
#include <memory>

#include "core/NetAddress.h"
#include "core/UString.h"
#include "core/Vector3f.h"

class Node;

// Fixed at construction; a packet derived from another copies its flags.
enum PacketFlags : std::uint32_t {
  // Properties and containers carrying property flag 1 are skipped, and only replicated children
  // are listed. Every packet the engine builds carries this flag exactly.
  PACKET_FILTER_1 = 1,
  // The same test against property flag 2.
  PACKET_FILTER_2 = 2,
  // Classes travel as their 32-bit class ID instead of their index, and objects are bracketed
  // with a marker.
  PACKET_DEBUG_LAYOUT = 4,
};

class Packet {
 public:
  // A negative capacity at construction means this many bytes.
  static constexpr std::int32_t DEFAULT_CAPACITY = 0x40000;
  // The UTF-8 byte count of every string in a packet stays below this.
  static constexpr std::int32_t BUFFERSIZE = 1024;

  // A writing packet with room for capacity bytes (DEFAULT_CAPACITY when negative).
  explicit Packet(std::uint32_t flags, std::int32_t capacity = -1);
  ~Packet();
  Packet(const Packet&) = delete;
  Packet& operator=(const Packet&) = delete;

  // ---- transport header: set by the transport or the recording reader, never by replication ----
  Node* node = nullptr;     // the peer this packet came from; null for packets built locally
  NetAddress address;       // that peer's address
  double time = 0.0;        // time stamp in seconds
  std::int32_t sequence = -1;    // transport sequence number; -1 when unset
  bool bMoreFragments = false;   // more fragments of the same transport packet follow

  // ---- state ----
  std::uint32_t getFlags() const { return flags; }
  bool isWriting() const { return bWriting; }
  // Bytes written so far while writing; the readable size while reading.
  std::int32_t getLength() const { return bWriting ? getOffset() : size; }
  std::int32_t getCapacity() const { return capacity; }
  // Bytes that may be read; equal to the capacity while writing.
  std::int32_t getSize() const { return size; }
  // The cursor's distance from the start of the buffer.
  std::int32_t getOffset() const { return static_cast<std::int32_t>(cursor - begin); }
  // True when n more bytes fit (writing) or remain (reading) after the cursor.
  bool hasRoom(std::int32_t n) const { return limit - cursor >= n; }
  // True when the cursor has reached the end of the readable bytes.
  bool isAtEnd() const { return cursor >= limit; }
  // The bytes of the buffer, for the transport's raw sends and receives.
  std::uint8_t* getData() { return begin; }
  const std::uint8_t* getData() const { return begin; }

  // ---- bad input ----
  // A read found bytes that do not follow the encoding (or a decoder above the packet did).
  bool isMalformed() const { return bMalformed; }
  // Marks the packet malformed and moves the cursor to the end, so every further read yields 0.
  void markMalformed();

  // ---- direction and reuse ----
  // Back to the start with the full capacity to fill; the direction stays.
  void clear();
  // Turns a written packet around: the bytes written become the readable size.
  void rewindToRead();
  // The first n bytes of the buffer were filled from outside (a datagram, a file); the packet
  // now reads them from the start.
  void setReceived(std::int32_t n);

  // ---- derived packets ----
  // Copies the direction and the transport header into other.
  void copyHeader(Packet& other) const;
  // A new packet holding the next n bytes at the cursor, which moves past them; it takes this
  // packet's header and direction. Null (and this packet malformed) when a reading packet has
  // fewer than n bytes left.
  std::unique_ptr<Packet> getSubPacket(std::int32_t n);
  // A new writing packet holding this packet's bytes followed by n bytes of other starting offset
  // bytes into it, with this packet's header. The transport builds fragments this way.
  std::unique_ptr<Packet> concatenate(const Packet& other, std::int32_t offset, std::int32_t n) const;
  // Appends this packet's bytes at other's cursor; an empty other first takes this packet's header
  // and becomes writing. False, with nothing appended, when other has no room for them.
  [[nodiscard]] bool appendTo(Packet& other) const;
  // CRC-32 (ISO-HDLC, zlib's crc32) over count bytes starting start bytes into the buffer; a
  // negative count means getLength() bytes.
  std::uint32_t crc32(std::int32_t start, std::int32_t count = -1) const;

  // ---- do-operations: each writes or reads the variable ----
  // n raw bytes.
  void doBytes(void* bytes, std::int32_t n);
  // Signed variable-length integer: sign and six low bits first, then 7-bit groups.
  void doInt(std::int32_t& value);
  // Unsigned variable-length integer in 7-bit groups, low group first; 0 to 2^31 - 1.
  void doUInt(std::int32_t& value);
  // A 16-bit float: sign, 5-bit exponent, 10-bit truncated mantissa; magnitudes clamped to
  // [0.000031, 130000], zero kept. Writing leaves the variable unchanged.
  void doFloat16(float& value);
  // x, y and z as three 16-bit floats.
  void doVector3(Vector3f& value);
  // A 4-byte IEEE single; writing rounds the variable itself to single precision, so both sides
  // hold the same value afterwards.
  void doFloat(double& value);
  // One bit (0 to 7) of a byte, as one packed bit.
  void doBit(std::uint8_t& byte, std::int32_t bit);
  // Bits 0 to n - 1 (n at most 8) of a byte, bit 0 first.
  void doBits(std::uint8_t& byte, std::int32_t n);
  // One packed bit; reads exactly false or true.
  void doBool(bool& value);
  // The IPv4 address (first octet in the high byte) in 4 bytes, then the port in 2.
  void doSockAddr(NetAddress& value);
  // The UTF-8 byte count, then the scrambled UTF-8 bytes. A text read with more than maxLength
  // characters (maxLength 0 or more) is malformed; writing does not check it.
  void doUString(UString& text, std::int32_t maxLength = -1);

  // ---- 16-bit float words ----
  static std::uint16_t encodeFloat16(float value);
  static float decodeFloat16(std::uint16_t word);

 private:
  // Moves to the next packed bit, taking a new bit byte when the current one is used up. False
  // when a reading packet has no byte left for it.
  bool nextBit();
  void writeVarUInt(std::uint32_t value);
  bool readVarUInt(std::uint32_t& value, int maxBytes, std::uint32_t maxValue);
  // Fatal unless n more bytes fit.
  void requireRoom(std::int32_t n) const;
  void resetBits();

  std::uint32_t flags;
  bool bWriting = true;
  bool bMalformed = false;
  std::uint8_t* bitByte = nullptr;  // the byte that receives packed bits; null when none
  std::uint8_t bitMask = 0;         // mask of the bit used last in bitByte; 0 when none
  std::int32_t bitIndex = 0;        // index of that bit
  std::int32_t capacity;
  std::int32_t size;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::uint8_t* begin = nullptr;
  std::uint8_t* cursor = nullptr;
  std::uint8_t* limit = nullptr;    // begin + size
};
