/*
 * Builds the binary answer to a network test: the caller makes a payload, wraps it with encode,
 * and can test an address beforehand with isMasterAddress, which neither of the other two calls.
 */
#include "NettestReply.h"

#include <algorithm>
#include <charconv>

#include "core/LittleEndian.h"
#include "core/Md5.h"

namespace webservice {

std::string NettestReply::payload(const std::optional<std::string>& masterServer, std::string_view message) {
  if (masterServer) return "masterServer=" + *masterServer + "\r\n";
  std::string line = "message=";
  for (char c : message)
    if (c != '\r' && c != '\n') line.push_back(c);
  return line + "\r\n";
}

std::string NettestReply::encode(std::string_view payload) {
  std::string reply(HEADER_SIZE, '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(reply.data());
  writeUInt32LE(bytes, MARKER);
  writeUInt32LE(bytes + 4, static_cast<std::uint32_t>(payload.size()));
  // The digest covers the payload alone, not the header, and its 16 bytes from offset 8 complete
  // the 24 of HEADER_SIZE.
  const MD5Digest digest = md5Digest(payload.data(), payload.size());
  std::copy(digest.begin(), digest.end(), bytes + 8);
  reply.append(payload);
  return reply;
}

bool NettestReply::isMasterAddress(std::string_view text) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    unsigned value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at || value > (i < 4 ? 255u : 65535u)) return false;
    at = next;
    if (i == 4) break;
    if (at == end || *at != (i < 3 ? '.' : ':')) return false;
    ++at;
  }
  return at == end;
}

}  // namespace webservice
