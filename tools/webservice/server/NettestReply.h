#pragma once
// The binary reply to the game's network test: the marker 0x01020304, the payload length, the MD5
// digest of the payload and the payload, an ini text whose unnamed section tells the game its master
// server or a message to show. All integers little-endian.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace webservice {

class NettestReply {
 public:
  static constexpr std::uint32_t MARKER = 0x01020304;
  static constexpr std::size_t HEADER_SIZE = 24;

  // The payload: "masterServer=A.B.C.D:PORT" when a master server is given, else "message=" and
  // the message (line ends dropped, so it stays one line).
  static std::string payload(const std::optional<std::string>& masterServer, std::string_view message);
  // The whole reply around a payload.
  static std::string encode(std::string_view payload);
  // True for "A.B.C.D:PORT" with each number in range, as the game accepts it.
  static bool isMasterAddress(std::string_view text);
};

}  // namespace webservice
