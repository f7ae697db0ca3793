#pragma once
// The engine's one serialisation stream. A packet is either being written or being read, and
// every value type has one do-operation that serves both directions: while writing it copies the
// variable into the stream, while reading it reads the stream into the same variable. A class
// describes its wire form once as a fixed sequence of do-operations, and the same sequence reads
// it back on the other machine. The stream holds nothing but what the operations write; all
// multi-byte values are little-endian.
//
// Writing is the program's own business: passing the capacity, a string of BUFFERSIZE UTF-8 bytes
// or more, an unregistered object, a resource without a name and the other misuses listed below
// are fatal assertions. Reading takes bytes from outside and is never fatal: whatever does not
// follow the encoding marks the packet malformed, moves the cursor to the end, and yields zeros
// (and null pointers) from then on. That includes an object UID, class or resource name that
// names nothing here. The reader checks isMalformed() when it is done and drops the packet.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/LittleEndian.h"
#include "core/NetAddress.h"
#include "core/PacketSender.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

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

// An engine object that reports XafBase's class; it is not registered as a class of its own.
class Packet : public XafBase {
 public:
  // A negative capacity at construction means this many bytes.
  static constexpr std::int32_t DEFAULT_CAPACITY = 0x40000;
  // The UTF-8 byte count of every string in a packet stays below this.
  static constexpr std::int32_t BUFFERSIZE = 1024;

  // A writing packet with room for capacity bytes (DEFAULT_CAPACITY when negative).
  explicit Packet(std::uint32_t flags, std::int32_t capacity = -1);
  ~Packet() override;

  // ---- transport header: set by the transport or the recording reader, never by replication ----
  PacketSender* node = nullptr;  // the peer this packet came from; null for packets built locally
  NetAddress address;            // that peer's address
  double time = 0.0;             // time stamp in seconds
  std::int32_t sequence = -1;    // transport sequence number; -1 when unset
  bool bMoreFragments = false;   // more fragments of the same transport packet follow
  // While set, reading an object UID that names nothing here yields null and counts it in
  // missingObjects instead of marking the packet malformed: for a call whose target may have
  // been deleted while it travelled.
  bool bSkipMissingObjects = false;
  std::int32_t missingObjects = 0;
  // While set, a writing packet notes here the offset of every 16-bit float it writes, so that a
  // comparison of two worlds' bytes can tell those values apart (the tests compare worlds so).
  std::vector<std::int32_t>* float16Offsets = nullptr;
  // The same for every single-precision float (doFloat).
  std::vector<std::int32_t>* float32Offsets = nullptr;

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
  // A 32-bit word as its four bytes, low byte first.
  void doUInt32(std::uint32_t& value);
  // Signed variable-length integer: sign and six low bits first, then 7-bit groups.
  void doInt(std::int32_t& value);
  // Reads one signed variable-length integer from a packet being read (0 once it is malformed).
  static std::int32_t readInt(Packet& packet) {
    std::int32_t value = 0;
    packet.doInt(value);
    return value;
  }
  // Unsigned variable-length integer in 7-bit groups, low group first; 0 to 2^31 - 1.
  void doUInt(std::int32_t& value);
  // A 16-bit float: sign, 5-bit exponent, 10-bit truncated mantissa; magnitudes clamped to
  // [0.000031, 130000], zero kept. Writing leaves the variable unchanged.
  void doFloat16(float& value);
  // x, y and z as three 16-bit floats.
  void doVector3(Vector3f& value);
  // x and y as two 16-bit floats; z is not sent and becomes 0 on both ends.
  void doPlanar(Vector3f& value);
  // The two above for an argument of a remote call: writing also rounds the variable to what the
  // receivers read, so the sender runs with the same numbers.
  void doFloat16Rounded(float& value) {
    if (bWriting) value = roundFloat16(value);
    doFloat16(value);
  }
  void doPlanarRounded(Vector3f& value) {
    doFloat16Rounded(value.x);
    doFloat16Rounded(value.y);
    value.z = 0.0f;
  }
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
  // A class as its index in the sorted class array (as its 32-bit ID with PACKET_DEBUG_LAYOUT).
  void doClassID(const RuntimeClass*& record);
  // An object as its objectUID, 0 for null; reading looks the UID up in the current role.
  // Returns whether the pointer is not null.
  virtual bool doPointer2(XafBase*& object);
  // A resource as its registered name, the empty name for null; reading finds it by name.
  void doResourcePointer2(XafBase*& resource);
  // doPointer2 and doResourcePointer2 for a member of a more derived type: an object of another
  // type read from a peer makes the packet malformed and reads as null.
  template <typename T>
  bool doPointer(T*& object);
  template <typename T>
  void doResourcePointer(T*& resource);
  // doPointer for a member that names a pinned object of the session's frame (XafBase::bPinned):
  // an empty member takes the object read and pins it, when the object has no parent yet or one
  // that is pinned or a root; a member set already keeps its object. Anything else a peer names,
  // and anything within an object held apart (XafBase::isHeldApart), makes the packet malformed.
  template <typename T>
  void doPinnedPointer(T*& member);

  // ---- 16-bit float words ----
  static std::uint16_t encodeFloat16(float value);
  static float decodeFloat16(std::uint16_t word);
  // The value as a 16-bit float carries it: a sender stores this in the argument it also runs
  // with, so that its machine and the receivers run with the same number.
  static float roundFloat16(float value) { return decodeFloat16(encodeFloat16(value)); }

 private:
  // The do-operations above are inline for their common case (below the class); these take the
  // rest: varints that need more than one byte, the end of the buffer, a new bit byte.
  void doIntSlow(std::int32_t& value);
  void doUIntSlow(std::int32_t& value);
  // Takes the byte at the cursor as the new bit byte. False when a reading packet has none left.
  bool takeBitByte();
  void writeVarUInt(std::uint32_t value);
  bool readVarUInt(std::uint32_t& value, int maxBytes, std::uint32_t maxValue);
  // Fatal unless n more bytes fit; called where the inline check found too little room.
  [[gnu::cold]] void requireRoom(std::int32_t n) const;
  [[gnu::cold]] static void badBitNumber(std::int32_t bit);
  void resetBits();
  // Stores a pointer read as XafBase into a T member; another type makes the packet malformed.
  template <typename T>
  void storeTyped(XafBase* read, T*& target);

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
  std::uint8_t* limit = nullptr;  // begin + size
};

// ---- inline definitions of the common cases ----

inline void Packet::doUInt(std::int32_t& value) {
  // One and two bytes (values below 16384) inline.
  if (bWriting) {
    if (static_cast<std::uint32_t>(value) < 0x4000 && limit - cursor >= 2) [[likely]] {
      if (value < 0x80) {
        *cursor++ = static_cast<std::uint8_t>(value);
      } else {
        cursor[0] = static_cast<std::uint8_t>(value | 0x80);
        cursor[1] = static_cast<std::uint8_t>(value >> 7);
        cursor += 2;
      }
      return;
    }
  } else if (limit - cursor >= 2 && cursor[0] < 0x80) [[likely]] {
    value = *cursor++;
    return;
  } else if (limit - cursor >= 2 && cursor[1] < 0x80) {
    value = (cursor[0] & 0x7F) | cursor[1] << 7;
    cursor += 2;
    return;
  }
  doUIntSlow(value);
}

inline void Packet::doInt(std::int32_t& value) {
  if (bWriting) {
    if (value > -64 && value < 64 && cursor < limit) [[likely]] {
      *cursor++ = static_cast<std::uint8_t>(value < 0 ? (-value | 0x40) : value);
      return;
    }
  } else if (cursor < limit && *cursor < 0x80) [[likely]] {
    const std::uint8_t byte = *cursor++;
    value = (byte & 0x40) ? -static_cast<std::int32_t>(byte & 0x3F) : byte;
    return;
  }
  doIntSlow(value);
}

inline std::uint16_t Packet::encodeFloat16(float value) {
  // The magnitudes are clamped to [0.000031, 130000]; the small end is the single nearest 3.1e-5.
  constexpr float smallest = 0.000031f;
  constexpr float largest = 130000.0f;
  // Both zeros, and NaN, are the word 0.
  if (value == 0.0f || value != value) return 0;
  if (value > 0.0f) {
    if (value < smallest)
      value = smallest;
    else if (value > largest)
      value = largest;
  } else {
    if (value < -largest)
      value = -largest;
    else if (value > -smallest)
      value = -smallest;
  }
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint32_t sign = bits >> 31;
  const std::uint32_t exponent = (((bits >> 23) & 0xFF) - 112) & 31;
  const std::uint32_t mantissa = (bits >> 13) & 0x3FF;
  return static_cast<std::uint16_t>(sign << 15 | exponent << 10 | mantissa);
}

inline float Packet::decodeFloat16(std::uint16_t word) {
  if (word == 0) return 0.0f;
  const std::uint32_t sign = word >> 15;
  const std::uint32_t exponent = (word >> 10) & 31;
  const std::uint32_t mantissa = word & 0x3FF;
  const std::uint32_t bits = sign << 31 | (exponent + 112) << 23 | mantissa << 13;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void Packet::doFloat16(float& value) {
  if (bWriting) {
    if (limit - cursor < 2) [[unlikely]]
      requireRoom(2);
    if (float16Offsets) [[unlikely]]
      float16Offsets->push_back(getOffset());
    writeUInt16LE(cursor, encodeFloat16(value));
    cursor += 2;
  } else if (limit - cursor >= 2) [[likely]] {
    value = decodeFloat16(readUInt16LE(cursor));
    cursor += 2;
  } else {
    value = 0.0f;
    markMalformed();
  }
}

inline void Packet::doVector3(Vector3f& value) {
  doFloat16(value.x);
  doFloat16(value.y);
  doFloat16(value.z);
}

inline void Packet::doPlanar(Vector3f& value) {
  doFloat16(value.x);
  doFloat16(value.y);
  value.z = 0.0f;
}

inline void Packet::doFloat(double& value) {
  if (bWriting) {
    if (limit - cursor < 4) [[unlikely]]
      requireRoom(4);
    if (float32Offsets) [[unlikely]]
      float32Offsets->push_back(getOffset());
    const float single = static_cast<float>(value);
    value = single;
    writeUInt32LE(cursor, std::bit_cast<std::uint32_t>(single));
    cursor += 4;
  } else if (limit - cursor >= 4) [[likely]] {
    value = std::bit_cast<float>(readUInt32LE(cursor));
    cursor += 4;
  } else {
    value = 0.0;
    markMalformed();
  }
}

inline void Packet::doBit(std::uint8_t& byte, std::int32_t bit) {
  if (static_cast<std::uint32_t>(bit) >= 8) [[unlikely]]
    badBitNumber(bit);
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
  bitMask = static_cast<std::uint8_t>(bitMask << 1);
  ++bitIndex;
  if (bitMask == 0 && !takeBitByte()) [[unlikely]] {
    byte = static_cast<std::uint8_t>(byte & ~mask);
    return;
  }
  if (bWriting) {
    if (byte & mask) *bitByte = static_cast<std::uint8_t>(*bitByte | bitMask);
  } else {
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((*bitByte & bitMask) ? mask : 0));
  }
}

inline void Packet::doBits(std::uint8_t& byte, std::int32_t n) {
  if (static_cast<std::uint32_t>(n) > 8) [[unlikely]]
    badBitNumber(n);
  for (std::int32_t bit = 0; bit < n; ++bit) doBit(byte, bit);
}

inline void Packet::doBool(bool& value) {
  // Only the writer looks at the variable: a reader's may not hold a valid bool yet.
  std::uint8_t byte = bWriting && value ? 1 : 0;
  doBit(byte, 0);
  if (!bWriting) value = byte != 0;
}

template <typename T>
void Packet::storeTyped(XafBase* read, T*& target) {
  T* typed = dynamic_cast<T*>(read);
  if (read && !typed) markMalformed();
  target = typed;
}

template <typename T>
bool Packet::doPointer(T*& object) {
  XafBase* base = object;
  const bool bNotNull = doPointer2(base);
  if (!bWriting) storeTyped(base, object);
  return bNotNull && object;
}

template <typename T>
void Packet::doPinnedPointer(T*& member) {
  if (bWriting) {
    doPointer(member);
    return;
  }
  T* read = nullptr;
  doPointer(read);
  const XafBase* above = read ? read->getParentObject() : nullptr;
  const bool bTaken = !member && (!above || above->bPinned || above->objectUID == 1);
  if ((read != member && !bTaken) || (read && read->isWithinHeldApart())) {
    markMalformed();
    return;
  }
  member = read;
  if (member) member->bPinned = true;
}

template <typename T>
void Packet::doResourcePointer(T*& resource) {
  XafBase* base = resource;
  doResourcePointer2(base);
  if (!bWriting) storeTyped(base, resource);
}
