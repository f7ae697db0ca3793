// Address texts from outside ("host:port" typed by a user or read from a file) are parsed without
// crashing; an address that parses prints as a text that parses back to the same address.
//
// Input: UTF-8 text. A host that could be a DNS name would go to the resolver (slow, and a query
// leaving the machine), so the harness leaves those to the tests and fuzzes every other host:
// empty, "localhost", dotted quads, and texts with a character no host name has.

#include <cstdint>
#include <string_view>

#include "core/NetAddress.h"
#include "core/TextUtils.h"

namespace {

bool isDottedQuad(std::u16string_view host) {
  int parts = 0;
  for (std::size_t start = 0; start <= host.size(); ++parts) {
    std::size_t dot = host.find(u'.', start);
    if (dot == std::u16string_view::npos) dot = host.size();
    const std::u16string_view part = host.substr(start, dot - start);
    if (part.empty() || part.size() > 3 || part.find_first_not_of(u"0123456789") != std::u16string_view::npos)
      return false;
    int value = 0;
    for (char16_t c : part) value = value * 10 + (c - u'0');
    if (value > 255) return false;
    start = dot + 1;
  }
  return parts == 4;
}

bool staysOffTheResolver(std::u16string_view host) {
  return host.empty() || host == u"localhost" || isDottedQuad(host) ||
         host.find_first_not_of(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_") !=
             std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const UString text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string_view host = std::u16string_view(text).substr(0, text.find(u':'));
  if (!staysOffTheResolver(host)) return 0;
  NetAddress address(0x01020304, 99);
  const NetAddress before = address;
  if (!address.parse(text)) {
    if (address != before) __builtin_trap();
    return 0;
  }
  NetAddress again;
  if (!again.parse(address.toString()) || again != address) __builtin_trap();
  return 0;
}
