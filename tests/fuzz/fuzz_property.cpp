// Property values read from text (configuration keys, console input) never crash a reader, and
// the text a property prints for its value reads back to the same value.
//
// Input: the first byte picks the property kind, the rest is the UTF-8 text handed to fromString.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "core/PropertyBool.h"
#include "core/PropertyDWORD.h"
#include "core/PropertyDouble.h"
#include "core/PropertyFloat.h"
#include "core/PropertyInt.h"
#include "core/PropertyPointer.h"
#include "core/PropertyUColor.h"
#include "core/PropertyUString.h"
#include "core/TextUtils.h"
#include "core/XafBase.h"

namespace {

// Reads the text into a fresh member and prints it; the print must read back to the same value
// (for floating-point values, which print with nine decimals, to the same print).
template <typename P, typename T>
void roundTrip(std::u16string_view text) {
  T first{};
  P reader(u"p", 0, &first);
  reader.fromString(text);
  reader.describe();
  const UString printed = reader.toString();
  T second{};
  P rereader(u"p", 0, &second);
  rereader.fromString(printed);
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(first)) return;
    if (rereader.toString() != printed) __builtin_trap();
  } else {
    if (!(first == second)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const UString text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  switch (data[0] % 8) {
    case 0:
      roundTrip<PropertyInt, std::int32_t>(text);
      break;
    case 1:
      roundTrip<PropertyDWORD, std::uint32_t>(text);
      break;
    case 2:
      roundTrip<PropertyDouble, double>(text);
      break;
    case 3:
      roundTrip<PropertyFloat, float>(text);
      break;
    case 4:
      roundTrip<PropertyBool, bool>(text);
      break;
    case 5:
      roundTrip<PropertyUColor, UColor>(text);
      break;
    case 6: {
      UString value;
      PropertyUString reader(u"p", 0, &value);
      reader.fromString(text);
      if (reader.toString() != value) __builtin_trap();
      break;
    }
    default: {
      XafBase object;
      XafBase* member = &object;
      PropertyPointerTo<XafBase> reader(u"p", 0, &member);
      reader.fromString(text);
      // Nothing but null or the old value: a text never makes up a pointer.
      if (member != nullptr && member != &object) __builtin_trap();
      reader.describe();
      break;
    }
  }
  return 0;
}
