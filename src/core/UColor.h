#pragma once
// A 32-bit ARGB colour: alpha in bits 24 to 31, red in 16 to 23, green in 8 to 15, blue in 0 to 7.

#include <cstdint>

class UColor {
 public:
  std::uint32_t argb = 0;

  constexpr UColor() = default;
  constexpr explicit UColor(std::uint32_t argb) : argb(argb) {}
  static constexpr UColor fromChannels(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return UColor(std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
  }

  constexpr std::uint8_t getAlpha() const { return argb >> 24; }
  constexpr std::uint8_t getRed() const { return (argb >> 16) & 0xFF; }
  constexpr std::uint8_t getGreen() const { return (argb >> 8) & 0xFF; }
  constexpr std::uint8_t getBlue() const { return argb & 0xFF; }

  // Each channel becomes from + (to - from) * t in single precision, truncated toward zero and
  // kept to its low 8 bits. t is not clamped; a channel whose value cannot be held in 32 bits
  // (or is not a number) becomes 0.
  void setLerp(UColor from, UColor to, float t);

  constexpr bool operator==(const UColor& other) const = default;
};
