#pragma once
// The web service's reply to the network test and what the connection-test page takes from it.
// A reply has one of three forms, decided in this order:
//   binary       the marker 0x01020304, the payload length n, the MD5 digest of the payload and
//                the payload (all integers little-endian): an ini text whose unnamed section may
//                name the master server ("masterServer=A.B.C.D:PORT") and a line to show
//                ("message=...");
//   text         not empty, and its first bytes (up to four) printable ASCII: shown line by line;
//   unprintable  anything else, the empty reply included.
//
//   const NettestReply result = NettestReply::read(uploader->reply);
//   if (result.masterServer) options.masterServer = *result.masterServer;
//   for (const UString& line : result.lines) viewer->addMessage(line);
//   if (result.problem) XAF_LOG(result.problem);

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/NetAddress.h"
#include "core/UString.h"

// True when each of the first min(4, length) bytes lies in 0x20..0x7F; the empty reply is printable.
bool isPrintableReply(const ByteBuffer& reply);
// A copy of a binary reply's payload, or nothing when the reply is shorter than its header, lacks
// the marker, states another length than it has, or its payload does not match the digest.
std::optional<ByteBuffer> decodeNettestReply(const ByteBuffer& reply);

struct NettestReply {
  static constexpr std::uint32_t MARKER = 0x01020304;
  static constexpr int HEADER_SIZE = 24;  // marker, length, digest
  // The longest message shown, in UTF-16 code units.
  static constexpr std::size_t MESSAGE_LIMIT = 255;
  static constexpr char16_t DECODE_FAILED[] = u"Could not decode reply!";
  static constexpr char16_t UNPRINTABLE[] = u"Received unprintable reply!";

  // What the page takes from a reply.
  static NettestReply read(const ByteBuffer& reply);
  // The master server of a "masterServer" value: all five numbers of "%d.%d.%d.%d:%d", each
  // address byte 0..255 and the port 1..65535, taken as numbers (a host name is never looked up),
  // and an address a probe may go to (not 0.0.0.0, the broadcast address or a multicast one).
  static std::optional<NetAddress> parseMasterServer(std::u16string_view value);

  // The master server the reply names; nothing leaves the configured one cleared.
  std::optional<NetAddress> masterServer;
  // The lines to show, in order, without control characters.
  std::vector<UString> lines;
  // For the log when the reply could not be used: DECODE_FAILED, UNPRINTABLE or null.
  const char16_t* problem = nullptr;
};
