/*
 * Turns the command line into settings. The constructor takes two defaults from the game's own
 * constants, and parse then overwrites fields option by option, checking the listen address, the
 * master server and the digest constant on the way. The first bad argument stops it with a reason,
 * while fields set by earlier options keep their new values.
 */
#include "WebServiceOptions.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "NettestReply.h"
#include "net/XafNetwork.h"
#include "runtime/Xaf.h"

namespace webservice {

namespace {

// "A.B.C.D:PORT" with a port of 0..65535.
bool parseEndpoint(std::string_view text, std::uint32_t& address, std::uint16_t& port) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == text.size() || text.size() - colon > 6) return false;
  const std::string host(text.substr(0, colon));
  in_addr parsed{};
  // inet_pton needs a terminated string, hence the copy in host, and takes dotted addresses only,
  // so a host name fails.
  if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
  unsigned long value = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value > 65535) return false;
  address = ntohl(parsed.s_addr);
  port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

WebServiceOptions::WebServiceOptions()
    : listenPort(XafNetworkSettings::DEFAULT_WEB_SERVICE_PORT), digestConstant(Xaf::DEFAULT_DIGEST_CONSTANT) {}

bool WebServiceOptions::parse(int argc, const char* const* argv, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Every option takes a value, so a last argument standing alone fails before its name is
    // looked at.
    if (i + 1 >= argc) {
      error = "missing value or unknown option: " + std::string(option);
      return false;
    }
    const std::string value = argv[++i];
    if (option == "--listen") {
      if (!parseEndpoint(value, listenAddress, listenPort)) {
        error = "--listen wants ADDR:PORT, an IPv4 address and a port";
        return false;
      }
    } else if (option == "--master") {
      if (!NettestReply::isMasterAddress(value)) {
        error = "--master wants A.B.C.D:PORT";
        return false;
      }
      masterServer = value;
    } else if (option == "--message") {
      message = value;
    } else if (option == "--data") {
      dataFolder = value;
    } else if (option == "--digest-constant") {
      char* end = nullptr;
      // strtoull reports overflow through errno and does not clear it on success.
      errno = 0;
      const unsigned long long parsed = std::strtoull(value.c_str(), &end, 0);
      // A leading minus is refused because strtoull would negate the number into a large unsigned
      // one; the test of *end refuses trailing text, as in "12x".
      if (value.empty() || value[0] == '-' || *end != '\0' || errno != 0 || parsed > 0xffffffffull) {
        error = "--digest-constant wants a 32-bit number (decimal, or hexadecimal after 0x)";
        return false;
      }
      digestConstant = static_cast<std::uint32_t>(parsed);
    } else {
      error = "unknown option: " + std::string(option);
      return false;
    }
  }
  return true;
}

const char* WebServiceOptions::usage() {
  return "usage: webservice [--listen ADDR:PORT] [--master A.B.C.D:PORT] [--message TEXT] [--data DIR]\n"
         "                  [--digest-constant N]\n"
         "  --listen           where to listen (default 127.0.0.1:23080; port 0 picks a free one)\n"
         "  --master           the master server the network test names\n"
         "  --message          the line the network test shows when no master server is named\n"
         "  --data             the folder the upload routes keep what they receive in\n"
         "  --digest-constant  the constant of the game's upload digests (default the game's)\n";
}

}  // namespace webservice
