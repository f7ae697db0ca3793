#include "core/NetAddress.h"

#include <string>

#include "core/TextFormat.h"
#include "core/TextScan.h"
#include "core/TextUtils.h"
#include "platform/UdpSocket.h"

namespace {

// A host name as DNS allows it: labels of letters, digits and hyphens between dots, 253 characters
// at most. Anything else is refused before a lookup is made.
bool isValidHostName(std::u16string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelLength = 0;
  for (char16_t c : host) {
    if (c == u'.') {
      if (labelLength == 0) return false;
      labelLength = 0;
      continue;
    }
    bool allowed =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    if (!allowed || ++labelLength > 63) return false;
  }
  return true;
}

// Four decimal numbers from 0 to 255 separated by dots, and nothing else.
bool parseDotted(std::u16string_view text, std::uint32_t& result) {
  std::uint32_t value = 0;
  int parts = 0;
  std::size_t i = 0;
  while (parts < 4) {
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return false;
    std::uint32_t part = 0;
    int digits = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      part = part * 10 + (text[i] - u'0');
      if (++digits > 3 || part > 255) return false;
      ++i;
    }
    value = value << 8 | part;
    if (++parts < 4) {
      if (i >= text.size() || text[i] != u'.') return false;
      ++i;
    }
  }
  if (i != text.size()) return false;
  result = value;
  return true;
}

}  // namespace

bool NetAddress::setBoth(std::uint16_t newPort, std::u16string_view host) {
  std::uint32_t resolved = 0;
  if (host == u"localhost") {
    resolved = LOOPBACK;
  } else if (!parseDotted(host, resolved)) {
    if (!isValidHostName(host)) return false;
    if (platform::resolveIPv4(toUtf8(host), resolved) != 0) return false;
  }
  set(resolved, newPort);
  return true;
}

bool NetAddress::parse(std::u16string_view text) {
  std::size_t colon = text.find(u':');
  std::u16string_view host = text.substr(0, colon);
  long long portNumber = 0;
  // The port is read as "%d" reads it: a text without a number leaves it 0. Read wide, so that a
  // number beyond an int is refused rather than wrapped onto some port (4294967376 is not 80).
  if (colon != std::u16string_view::npos) {
    scanString(text.substr(colon + 1), u"%lld", &portNumber);
    if (portNumber < 0 || portNumber > 65535) return false;
  }
  return setBoth(static_cast<std::uint16_t>(portNumber), host);
}

std::optional<NetAddress> NetAddress::resolve(std::uint16_t port, std::u16string_view host) {
  NetAddress result;
  if (!result.setBoth(port, host)) return std::nullopt;
  return result;
}

std::optional<NetAddress> NetAddress::fromText(std::u16string_view text) {
  NetAddress result;
  if (!result.parse(text)) return std::nullopt;
  return result;
}

UString NetAddress::toString() const {
  return formatString(u"%d.%d.%d.%d:%d", static_cast<int>(address >> 24), static_cast<int>(address >> 16 & 0xff),
                      static_cast<int>(address >> 8 & 0xff), static_cast<int>(address & 0xff), static_cast<int>(port));
}
