#pragma once
// A property over a float: printed with nine decimals less trailing zeros, parsed with "%f";
// travels as a 16-bit float with PROPERTY_FLOAT16, otherwise as its four raw bytes.

#include "core/Property.h"

class PropertyFloat : public Property {
  XAF_DECLARE_CLASS(PropertyFloat)

 public:
  PropertyFloat(std::u16string_view name, std::int32_t flags, float* member) : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override;
  void fromString(std::u16string_view text) override;

  float* member;
};
