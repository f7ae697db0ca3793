#pragma once
// A property over an ARGB colour: "%08x" printed, "%x" parsed; travels as its four raw bytes.

#include "core/Property.h"
#include "core/UColor.h"

class PropertyUColor : public Property {
  XAF_DECLARE_CLASS(PropertyUColor)

 public:
  PropertyUColor(std::u16string_view name, std::int32_t flags, UColor* member)
      : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override;
  void fromString(std::u16string_view text) override;

  UColor* member;
};
