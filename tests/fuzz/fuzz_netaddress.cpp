// Address texts from outside ("host:port" typed by a user or read from a file) are parsed without
// crashing; an address that parses prints as a text that parses back to the same address.
//
// Input: UTF-8 text. Host names other than "localhost" and dotted numbers would go to the
// resolver, so the harness leaves those to the tests and fuzzes everything else.

#include <cstdint>
#include <string_view>

#include "core/NetAddress.h"
#include "core/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const UString text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string_view host = std::u16string_view(text).substr(0, text.find(u':'));
  if (host != u"localhost" && host.find_first_not_of(u"0123456789.") != std::u16string_view::npos) return 0;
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
