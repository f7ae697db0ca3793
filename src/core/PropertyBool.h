#pragma once
// A property over a bool: travels as one packed bit and reads back as exactly 0 or 1; describes
// itself as "name:true" or "name:false". Text does not set it.

#include "core/Property.h"

class PropertyBool : public Property {
  XAF_DECLARE_CLASS(PropertyBool)

 public:
  PropertyBool(std::u16string_view name, std::int32_t flags, bool* member) : Property(name, flags), member(member) {}

  void serialize(Packet& packet) override;
  // "true" or "false".
  UString toString() override;
  UString describe() override;

  bool* member;
};
