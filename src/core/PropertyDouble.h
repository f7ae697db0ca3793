#pragma once
// A property over a double: printed with nine decimals less trailing zeros, parsed with "%lf";
// travels as a float (16-bit with PROPERTY_FLOAT16, otherwise four raw bytes).

#include "core/Property.h"

class PropertyDouble : public Property {
  XAF_DECLARE_CLASS(PropertyDouble)

 public:
  PropertyDouble(std::u16string_view name, std::int32_t flags, double* member)
      : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override;
  void fromString(std::u16string_view text) override;

  double* member;
};
