#pragma once
// A property over a 32-bit word: "%08x" printed, "%x" parsed; travels as its four raw bytes.

#include "core/Property.h"

class PropertyDWORD : public Property {
  XAF_DECLARE_CLASS(PropertyDWORD)

 public:
  PropertyDWORD(std::u16string_view name, std::int32_t flags, std::uint32_t* member)
      : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override;
  void fromString(std::u16string_view text) override;

  std::uint32_t* member;
};
