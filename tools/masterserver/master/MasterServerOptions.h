#pragma once
// The master server's command line:
//   masterserver [--listen ADDR:PORT] [--interval S] [--min-version V] [--max-games N]
// ADDR is a dotted IPv4 address (or "localhost"); port 0 lets the system pick one.

#include <optional>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "master/MasterServer.h"

class MasterServerOptions {
 public:
  static constexpr std::uint16_t DEFAULT_PORT = 23010;
  static constexpr const char* USAGE =
      "usage: masterserver [--listen ADDR:PORT] [--interval SECONDS] [--min-version VERSION] [--max-games N]";

  NetAddress listen{NetAddress::ANY, DEFAULT_PORT};
  MasterServer::Settings settings;
  bool bHelp = false;

  // The options of the arguments after the program name; nothing, with error set, when one is
  // unknown, lacks its value or has a value out of range.
  static std::optional<MasterServerOptions> parse(const std::vector<std::string>& arguments, std::string& error);
};
