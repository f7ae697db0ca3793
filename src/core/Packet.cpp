/*
 * Moves values between variables and one byte buffer, with bWriting choosing the direction inside
 * the shared operations. The cursor runs from begin to limit; a writer's limit is the capacity, a
 * reader's the received or written length, so rewindToRead or setReceived must come before
 * reading. Lack of room is fatal for a writer, while a reader goes through markMalformed. Packed
 * bits gather in a byte reserved earlier in the stream, so reader and writer must make the same
 * calls in the same order.
 */
#include "core/Packet.h"

#include <zlib.h>

#include <cstring>
#include <limits>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/ResourceManager.h"
#include "core/RoleInterface.h"
#include "core/TextUtils.h"

// The text-literal form the assertion reports print.
#define TT(text) u##text

// The wire forms take floats as IEEE singles of 4 bytes.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

// Every string byte on the wire is XORed with this value, on every machine and in every stored
// packet alike.
constexpr std::uint8_t STRING_SCRAMBLE = 0x6B;

}  // namespace

// The bare name capacity is the parameter and this->capacity the resolved member: for -1 they are
// -1 and 0x40000. The member is declared before size, so it is set when size copies it. A capacity
// of 0 allocates nothing and leaves begin null, hence the n > 0 tests around the copies.
Packet::Packet(std::uint32_t flags, std::int32_t capacity)
    : flags(flags), capacity(capacity < 0 ? DEFAULT_CAPACITY : capacity), size(this->capacity) {
  if (this->capacity > 0) buffer = std::make_unique_for_overwrite<std::uint8_t[]>(this->capacity);
  begin = buffer.get();
  cursor = begin;
  limit = begin + size;
}

Packet::~Packet() = default;

void Packet::markMalformed() {
  bMalformed = true;
  cursor = limit;
}

// With a mask of 0, doBit's shift gives 0 again and the next bit takes a fresh byte. Without this,
// bits after a change of position would go on in a byte of the earlier pass.
void Packet::resetBits() {
  bitByte = nullptr;
  bitMask = 0;
  bitIndex = 0;
}

// A reading packet stays a reader and its size becomes the full capacity, so setReceived must set
// the real length once new bytes are in.
void Packet::clear() {
  cursor = begin;
  resetBits();
  size = capacity;
  limit = begin + size;
  bMalformed = false;
}

void Packet::rewindToRead() {
  XAF_ASSERT(bWriting);
  // Taken before the cursor moves back, since the cursor alone records how much was written.
  size = getOffset();
  limit = begin + size;
  cursor = begin;
  resetBits();
  bWriting = false;
  bMalformed = false;
}

// A count outside 0 to capacity is fatal even though it describes outside data, so the caller must
// bound it first.
void Packet::setReceived(std::int32_t n) {
  XAF_ASSERT(n >= 0 && n <= capacity);
  size = n;
  limit = begin + size;
  cursor = begin;
  resetBits();
  bWriting = false;
  bMalformed = false;
}

void Packet::requireRoom(std::int32_t n) const { XAF_ASSERT(hasRoom(n)); }

// ---- derived packets ----

void Packet::copyHeader(Packet& other) const {
  // The flags are fixed at construction, so deriving code passes them to the constructor. The
  // malformed mark, the missing-object fields and the offset recorders are not copied.
  other.bWriting = bWriting;
  other.node = node;
  other.address = address;
  other.time = time;
  other.sequence = sequence;
  other.bMoreFragments = bMoreFragments;
}

std::unique_ptr<Packet> Packet::getSubPacket(std::int32_t n) {
  if (bWriting) {
    XAF_ASSERT(n >= 0);
    requireRoom(n);
  } else if (n < 0 || !hasRoom(n)) {
    markMalformed();
    return nullptr;
  }
  // The new cursor stays at the start, so a reading sub-packet yields these n bytes. This packet's
  // bit state is kept: its next packed bit goes on in the byte it was already using.
  auto sub = std::make_unique<Packet>(flags, n);
  if (n > 0) std::memcpy(sub->begin, cursor, n);
  cursor += n;
  copyHeader(*sub);
  return sub;
}

std::unique_ptr<Packet> Packet::concatenate(const Packet& other, std::int32_t offset, std::int32_t n) const {
  // Subtracting n avoids overflow in offset + n. With 1000 bytes in other and offset 600, n may be
  // 400 but not 401.
  XAF_ASSERT(offset >= 0 && n >= 0 && offset <= other.getLength() - n);
  const std::int32_t length = getLength();
  auto joined = std::make_unique<Packet>(flags, length + n);
  if (length > 0) std::memcpy(joined->begin, begin, length);
  if (n > 0) std::memcpy(joined->begin + length, other.begin + offset, n);
  joined->cursor = joined->begin + length + n;
  copyHeader(*joined);
  // copyHeader may have brought over the reading direction. As a writer, the packet takes its
  // length from the cursor just placed at its end.
  joined->bWriting = true;
  return joined;
}

bool Packet::appendTo(Packet& other) const {
  const std::int32_t length = getLength();
  // An empty other may be a reader of size 0, whose limit would refuse the bytes, so its full
  // capacity is restored before the room test. It keeps the new header even if that test then
  // fails.
  if (other.getLength() == 0) {
    copyHeader(other);
    other.bWriting = true;
    other.size = other.capacity;
    other.limit = other.begin + other.size;
    other.cursor = other.begin;
    other.resetBits();
  }
  if (!other.hasRoom(length)) return false;
  if (length > 0) std::memcpy(other.cursor, begin, length);
  other.cursor += length;
  return true;
}

std::uint32_t Packet::crc32(std::int32_t start, std::int32_t count) const {
  if (count < 0) count = getLength();
  // The bound is size, which for a writer is the capacity and not the bytes written so far.
  XAF_ASSERT(start >= 0 && start <= size - count);
  return static_cast<std::uint32_t>(::crc32(0L, begin + start, static_cast<uInt>(count)));
}

// ---- bytes and integers ----

void Packet::doBytes(void* bytes, std::int32_t n) {
  XAF_ASSERT(n >= 0);
  if (bWriting) {
    requireRoom(n);
    if (n > 0) std::memcpy(cursor, bytes, n);
    cursor += n;
  } else if (hasRoom(n)) {
    if (n > 0) std::memcpy(bytes, cursor, n);
    cursor += n;
  } else {
    // A read that does not fit delivers no partial bytes. doUInt32 and doSockAddr rely on the
    // zeros, as they decode their local bytes even after a failure.
    if (n > 0) std::memset(bytes, 0, n);
    markMalformed();
  }
}

void Packet::doUInt32(std::uint32_t& value) {
  std::uint8_t bytes[4];
  if (bWriting) writeUInt32LE(bytes, value);
  doBytes(bytes, 4);
  if (!bWriting) value = readUInt32LE(bytes);
}

void Packet::writeVarUInt(std::uint32_t value) {
  // 32 bits in groups of 7 need at most 5 bytes. The exact count is worked out only near the end,
  // so that a short value can still fill the last bytes.
  if (!hasRoom(5)) {
    std::int32_t count = 1;
    for (std::uint32_t rest = value >> 7; rest != 0; rest >>= 7) ++count;
    requireRoom(count);
  }
  // 300 is written as AC 02: its low seven bits, 2C, with the continuation bit, then 300 >> 7 = 2.
  while (value >= 0x80) {
    *cursor++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *cursor++ = static_cast<std::uint8_t>(value);
}

// Fails when the bytes run out, when the last permitted byte still has its continuation bit, or
// when the value exceeds maxValue. For 5 bytes and 0x7FFFFFFF the fifth group may be at most 7.
// Padded forms are accepted: 80 00 reads as 0.
bool Packet::readVarUInt(std::uint32_t& value, int maxBytes, std::uint32_t maxValue) {
  std::uint32_t result = 0;
  for (int i = 0; i < maxBytes; ++i) {
    if (cursor >= limit) break;
    std::uint8_t byte = *cursor++;
    // The last group may not carry more bits than maxValue allows.
    if (i == maxBytes - 1 && (byte & 0x7F) > (maxValue >> (7 * i))) break;
    result |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) {
      if (result > maxValue) break;
      value = result;
      return true;
    }
  }
  value = 0;
  markMalformed();
  return false;
}

void Packet::doUIntSlow(std::int32_t& value) {
  if (bWriting) {
    // A negative value becomes a large unsigned one in doUInt's inline test, so it ends up here.
    XAF_ASSERT(value >= 0);
    writeVarUInt(static_cast<std::uint32_t>(value));
  } else {
    std::uint32_t result;
    readVarUInt(result, 5, 0x7FFFFFFF);
    value = static_cast<std::int32_t>(result);
  }
}

void Packet::doIntSlow(std::int32_t& value) {
  if (bWriting) {
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    XAF_ASSERT(value != INT32_MIN);
    const bool negative = value < 0;
    const std::uint32_t magnitude = static_cast<std::uint32_t>(negative ? -value : value);
    // -1000 is written as E8 0F: the low six bits of 1000 are 28, plus 40 for the sign and 80 for
    // more to come, and the rest is 1000 >> 6 = 15.
    const std::uint32_t rest = magnitude >> 6;
    if (cursor >= limit) requireRoom(1);
    *cursor++ = static_cast<std::uint8_t>((magnitude & 0x3F) | (negative ? 0x40 : 0) | (rest ? 0x80 : 0));
    if (rest) writeVarUInt(rest);
    return;
  }
  if (cursor >= limit) {
    value = 0;
    markMalformed();
    return;
  }
  const std::uint8_t first = *cursor++;
  std::uint32_t magnitude = first & 0x3F;
  if (first & 0x80) {
    std::uint32_t rest;
    // The magnitude stays within 31 bits: at most 25 bits above the first six.
    if (!readVarUInt(rest, 4, 0x7FFFFFFF >> 6)) {
      value = 0;
      return;
    }
    magnitude |= rest << 6;
  }
  value = (first & 0x40) ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
}

// ---- floats ----

// ---- packed bits ----

bool Packet::takeBitByte() {
  if (bWriting) {
    // The new byte must be zeroed because doBit only ORs in set bits and the buffer starts
    // uninitialised.
    if (cursor >= limit) requireRoom(1);
    *cursor = 0;
  } else if (cursor >= limit) {
    markMalformed();
    return false;
  }
  // The byte keeps its place while other values follow it: after a bool, an integer and a second
  // bool, the second bool is bit 1 of the byte before the integer.
  bitByte = cursor++;
  bitMask = 1;
  bitIndex = 0;
  return true;
}

void Packet::badBitNumber(std::int32_t bit) { XAF_ASSERT(bit >= 0 && bit < 8); }

// ---- addresses and text ----

void Packet::doSockAddr(NetAddress& value) {
  std::uint8_t bytes[6];
  if (bWriting) {
    writeUInt32LE(bytes, value.getAddress());
    writeUInt16LE(bytes + 4, value.getPort());
  }
  doBytes(bytes, 6);
  if (!bWriting) value.set(readUInt32LE(bytes), readUInt16LE(bytes + 4));
}

void Packet::doUString(UString& text, std::int32_t maxLength) {
  if (bWriting) {
    const std::string utf8 = toUtf8(text);
    const std::int64_t length = static_cast<std::int64_t>(utf8.size());
    XAF_ASSERT(length < BUFFERSIZE);
    writeVarUInt(static_cast<std::uint32_t>(length));
    requireRoom(static_cast<std::int32_t>(length));
    // XOR undoes itself, so the reader applies the same value: 41 becomes 2A and then 41 again.
    for (std::int64_t i = 0; i < length; ++i) cursor[i] = static_cast<std::uint8_t>(utf8[i]) ^ STRING_SCRAMBLE;
    cursor += length;
    return;
  }
  std::uint32_t length;
  if (!readVarUInt(length, 5, 0x7FFFFFFF)) {
    text.clear();
    return;
  }
  // The length is compared before it is cast, and staying below BUFFERSIZE keeps it within the
  // staging array.
  if (length >= static_cast<std::uint32_t>(BUFFERSIZE) || !hasRoom(static_cast<std::int32_t>(length))) {
    text.clear();
    markMalformed();
    return;
  }
  char staging[BUFFERSIZE];
  // Text ends at its first zero byte, but the cursor still passes the full length so that the next
  // value is read from the right place. Five bytes with a zero at index 2 give two bytes of text.
  std::uint32_t textLength = length;
  for (std::uint32_t i = 0; i < length; ++i) {
    staging[i] = static_cast<char>(cursor[i] ^ STRING_SCRAMBLE);
    if (staging[i] == 0 && textLength == length) textLength = i;
  }
  cursor += length;
  text = fromUtf8(std::string_view(staging, textLength));
  if (maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength)) {
    text.clear();
    markMalformed();
  }
}

// ---- classes, objects and resources ----

void Packet::doClassID(const RuntimeClass*& record) {
  RuntimeClassManager* manager = RuntimeClassManager::getInstance();
  if (flags & PACKET_DEBUG_LAYOUT) {
    if (bWriting) {
      XAF_ASSERT(record != nullptr);
      std::uint32_t classID = record->classID;
      doUInt32(classID);
      return;
    }
    std::uint32_t classID = 0;
    doUInt32(classID);
    record = bMalformed ? nullptr : manager->findByID(classID);
  } else {
    if (bWriting) {
      XAF_ASSERT(record != nullptr);
      std::int32_t index = record->index;
      XAF_ASSERT(index >= 0);
      doUInt(index);
      return;
    }
    std::int32_t index = 0;
    doUInt(index);
    // A failed read leaves index 0, which can be a real class, so the mark is tested before the
    // lookup.
    record = bMalformed ? nullptr : manager->findByIndex(index);
  }
  // A class that names nothing here comes from a peer built with other classes, or from noise.
  if (!record) markMalformed();
}

bool Packet::doPointer2(XafBase*& object) {
  if (bWriting) {
    std::int32_t objectUID = object ? object->objectUID : 0;
    XAF_ASSERT(objectUID >= 0);
    doUInt(objectUID);
    return object != nullptr;
  }
  std::int32_t objectUID = 0;
  doUInt(objectUID);
  // Null needs no lookup, so it can be read without a current role.
  if (objectUID == 0 || bMalformed) {
    object = nullptr;
    return false;
  }
  RoleInterface* role = coreServices().currentRole;
  XAF_ASSERT(role != nullptr);
  // A UID that names no object here is the peer's error, not ours: the packet is dropped.
  object = role->findObjectOrNull(objectUID);
  // The UID has been consumed, so reading goes on normally after it. clear, rewindToRead and
  // setReceived leave the count as it is.
  if (!object && bSkipMissingObjects) {
    missingObjects += 1;
  } else if (!object) {
    markMalformed();
  }
  return object != nullptr;
}

void Packet::doResourcePointer2(XafBase*& resource) {
  ResourceManager* resources = coreServices().resourceManager;
  UString s;
  if (bWriting) {
    if (resource) {
      XAF_ASSERT(resources != nullptr);
      s = resources->getName(resource);
      // The empty name stands for null, so a resource sent under it would be read back as null.
      XAF_ASSERT(s != TT(""));
    }
    doUString(s);
    return;
  }
  doUString(s);
  if (s.empty() || bMalformed) {
    resource = nullptr;
    return;
  }
  XAF_ASSERT(resources != nullptr);
  // A name that names no resource here is the peer's error: the packet is dropped.
  resource = resources->find(false, s);
  if (!resource) markMalformed();
}
