#include "core/UColor.h"

namespace {

std::uint32_t lerpChannel(std::uint32_t from, std::uint32_t to, float t) {
  float v = float(from) + (float(to) - float(from)) * t;
  // Out-of-range values and NaN convert to the 32-bit integer "indefinite" 0x80000000 on x86,
  // whose low byte is 0; the range test gives the same result without undefined behaviour.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & 0xFF;
}

}  // namespace

void UColor::setLerp(UColor from, UColor to, float t) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8)
    result |= lerpChannel((from.argb >> shift) & 0xFF, (to.argb >> shift) & 0xFF, t) << shift;
  argb = result;
}
