#pragma once
// A property over a wide string: the text itself both ways.

#include "core/Property.h"

class PropertyUString : public Property {
  XAF_DECLARE_CLASS(PropertyUString)

 public:
  PropertyUString(std::u16string_view name, std::int32_t flags, UString* member)
      : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  UString toString() override { return *member; }
  void fromString(std::u16string_view text) override { *member = text; }

  UString* member;
};
