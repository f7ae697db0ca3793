// Network-test replies of outside bytes, read as the connection-test page reads them: nothing
// crashes or reads out of bounds, a payload comes back only from a reply whose header holds, every
// shown line is free of control characters, the message is cut at its limit, and a master server
// is only ever a reachable numeric address.

#include <cstdint>

#include "career/MasterServerCodec.h"
#include "career/NettestReply.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  const ByteBuffer reply(data, static_cast<int>(size));
  const std::optional<ByteBuffer> payload = decodeNettestReply(reply);
  if (payload) check(payload->length() + NettestReply::HEADER_SIZE == reply.length());
  // The payload's ini parse, the address check and the message, as the page runs them.
  const NettestReply result = NettestReply::read(reply);
  check(!result.problem || (!result.masterServer && result.lines.empty()));
  if (result.masterServer) check(payload && MasterServerCodec::isReachablePeer(*result.masterServer));
  for (const UString& line : result.lines)
    for (char16_t c : line) check(c >= 0x20);
  if (payload)
    check(result.lines.size() <= 1 && (result.lines.empty() || result.lines[0].size() <= NettestReply::MESSAGE_LIMIT));
  return 0;
}
