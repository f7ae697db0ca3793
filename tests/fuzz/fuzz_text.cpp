// Outside bytes decoded as UTF-8 and used as format and scan input never crash the text functions.

#include <cstdint>
#include <string_view>

#include "core/FixedUTF8String.h"
#include "core/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  UString text = fromUtf8(bytes);
  if (toUtf8(text).size() < size) __builtin_trap();
  formatString(text, 1, u"s", 2.0);
  int i;
  double d;
  UString s;
  scanString(text, u"%d %lf %s", &i, &d, &s);
  scanString(u"12 3.5 word", text, &i, &d, &s);
  FixedUTF8String<16> field;
  field.store(text);
  field.retrieve();
  splitLines(text);
  return 0;
}
