#pragma once
// The settings of the web-service stand-in, from its command line:
//
//   webservice [--listen ADDR:PORT] [--master A.B.C.D:PORT] [--message TEXT] [--data DIR]
//              [--digest-constant N]

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace webservice {

struct WebServiceOptions {
  // IPv4 in host byte order; port 0 picks a free port.
  std::uint32_t listenAddress = 0x7f000001;
  std::uint16_t listenPort;  // the game's default web-service port
  // The master server the network test names; without one the test carries the message instead.
  std::optional<std::string> masterServer;
  std::string message = "This web service names no master server.";
  // Where the upload routes keep what they receive; empty for none.
  std::string dataFolder;
  // The constant the game mixes into the digests of its upload records.
  std::uint32_t digestConstant;
  // A request must arrive whole within readTimeout, and no gap between its bytes may exceed
  // idleTimeout.
  std::chrono::milliseconds readTimeout{10000};
  std::chrono::milliseconds idleTimeout{5000};
  // Keeps every request for getRecorded (the tests run the server in process).
  bool bRecord = false;

  WebServiceOptions();

  // Reads the command line; false and a one-line reason when an argument is unknown or malformed.
  bool parse(int argc, const char* const* argv, std::string& error);
  static const char* usage();
};

}  // namespace webservice
