#pragma once
// A property over a 32-bit signed integer: "%d" both ways; travels as a signed variable-length
// integer, or unsigned with PROPERTY_UNSIGNED.

#include "core/Property.h"

class PropertyInt : public Property {
  XAF_DECLARE_CLASS(PropertyInt)

 public:
  PropertyInt(std::u16string_view name, std::int32_t flags, std::int32_t* member)
      : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override;
  // Parses a leading number; a text without one leaves the value as it is.
  void fromString(std::u16string_view text) override;

  std::int32_t* member;
};
