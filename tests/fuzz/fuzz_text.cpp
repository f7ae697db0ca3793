// Outside bytes decoded as UTF-8 and used as format and scan input never crash the text functions.

#include <cstdint>
#include <string_view>

#include "core/FixedUTF8String.h"
#include "core/TextUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  UString text = fromUtf8(bytes);
  // Every byte either decodes in a well-formed sequence or stands for itself: nothing is swallowed,
  // and what was decoded encodes back to text that decodes the same.
  const std::string encoded = toUtf8(text);
  if (encoded.size() < size) __builtin_trap();
  if (fromUtf8(encoded) != text) __builtin_trap();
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
