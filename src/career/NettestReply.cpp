/*
 * Turns the raw reply to the network test into a master-server address, lines to show, or a
 * problem text for the log. NettestReply::read picks the form of the reply; a binary one must pass
 * decodeNettestReply's length and digest checks before its ini text is parsed. Text from either
 * form goes through UploadReplyDisplay::printableLine before it reaches the lines.
 */
#include "career/NettestReply.h"

#include <algorithm>

#include "career/MasterServerCodec.h"
#include "career/UploadReplyDisplay.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "core/MemoryIniFile.h"
#include "core/TextScan.h"
#include "core/TextUtils.h"

namespace {

bool isBinaryReply(const ByteBuffer& reply) {
  // The length test comes first, so the four marker bytes are read only when they exist.
  return reply.length() >= 4 && readUInt32LE(reply.data()) == NettestReply::MARKER;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The message as one shown line: control characters dropped, cut at the limit but never between
// the two halves of a surrogate pair.
UString messageLine(std::u16string_view value) {
  UString line = UploadReplyDisplay::printableLine(value);
  if (line.size() > NettestReply::MESSAGE_LIMIT) {
    std::size_t cut = NettestReply::MESSAGE_LIMIT;
    // If the 255th unit is a high surrogate, its other half would fall past the cut, so the line
    // ends at 254 units.
    if (isHighSurrogate(line[cut - 1])) --cut;
    line.resize(cut);
  }
  return line;
}

}  // namespace

bool isPrintableReply(const ByteBuffer& reply) {
  const int count = std::min(4, reply.length());
  for (int i = 0; i < count; ++i)
    if (reply.data()[i] < 0x20 || reply.data()[i] > 0x7F) return false;
  return true;
}

std::optional<ByteBuffer> decodeNettestReply(const ByteBuffer& reply) {
  if (reply.length() < NettestReply::HEADER_SIZE || !isBinaryReply(reply)) return std::nullopt;
  const std::uint8_t* bytes = reply.data();
  const std::uint32_t stated = readUInt32LE(bytes + 4);
  // The header-size test above keeps this subtraction from going negative. A reply of 30 bytes
  // must state a payload of 6.
  if (stated != static_cast<std::uint32_t>(reply.length() - NettestReply::HEADER_SIZE)) return std::nullopt;
  const std::uint8_t* payload = bytes + NettestReply::HEADER_SIZE;
  MD5Digest stored;
  std::copy(bytes + 8, bytes + NettestReply::HEADER_SIZE, stored.begin());
  if (!md5Equal(md5Digest(payload, stated), stored)) return std::nullopt;
  return ByteBuffer(payload, static_cast<int>(stated));
}

std::optional<NetAddress> NettestReply::parseMasterServer(std::u16string_view value) {
  // Read wide, so that a number beyond an int is refused rather than wrapped into range.
  long long a = 0, b = 0, c = 0, d = 0, port = 0;
  if (scanString(value, u"%d.%d.%d.%d:%d", &a, &b, &c, &d, &port) != 5) return std::nullopt;
  for (long long part : {a, b, c, d})
    if (part < 0 || part > 255) return std::nullopt;
  if (port < 1 || port > 65535) return std::nullopt;
  const NetAddress address(static_cast<std::uint32_t>(a << 24 | b << 16 | c << 8 | d),
                           static_cast<std::uint16_t>(port));
  if (!MasterServerCodec::isReachablePeer(address)) return std::nullopt;
  return address;
}

NettestReply NettestReply::read(const ByteBuffer& reply) {
  NettestReply result;
  if (isBinaryReply(reply)) {
    const std::optional<ByteBuffer> payload = decodeNettestReply(reply);
    if (!payload) {
      // A reply with the marker that fails decoding is reported here and never tried as text.
      result.problem = DECODE_FAILED;
      return result;
    }
    MemoryIniFile ini(*payload);
    // A refused address leaves masterServer empty, yet the message below is still shown.
    if (ini.hasKey(u"", u"masterServer")) result.masterServer = parseMasterServer(ini.getString(u"", u"masterServer"));
    if (ini.hasKey(u"", u"message")) result.lines.push_back(messageLine(ini.getString(u"", u"message")));
  } else if (!reply.empty() && isPrintableReply(reply)) {
    // Only the first four bytes were tested, so later control characters are removed line by line.
    for (const UString& line : splitLines(reply.decodeText()))
      result.lines.push_back(UploadReplyDisplay::printableLine(line));
  } else {
    result.problem = UNPRINTABLE;
  }
  return result;
}
