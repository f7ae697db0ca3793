#pragma once
// A property without a member: its child properties, serialised in list order except those
// flagged to be left out. It prints "(empty)" without children and "..." with.

#include "core/Property.h"
#include "core/PropertyPointer.h"

class PropertyContainer : public Property {
  XAF_DECLARE_CLASS(PropertyContainer)

 public:
  PropertyContainer(std::u16string_view name, std::int32_t flags) : Property(name, flags) {}

  // Each child except those with PROPERTY_SKIP_FILTER1 or 2, write-only ones when reading and
  // read-only ones when writing.
  void serialize(Packet& packet) override;
  UString toString() override { return firstChild ? u"..." : u"(empty)"; }
  // The name, then the children's descriptions in brackets, separated by commas.
  UString describe() override;
};

// Helpers that view a member through a new property appended to the container.
void addPropertyUString(PropertyContainer* container, std::u16string_view name, UString* member);
// Travels as a 16-bit float.
void addPropertyFloat(PropertyContainer* container, std::u16string_view name, float* member);
void addPropertyBool(PropertyContainer* container, std::u16string_view name, bool* member);
void addPropertyDWORD(PropertyContainer* container, std::u16string_view name, std::uint32_t* member);
// A container under the name holding "x" and "y" (16-bit floats).
void addPropertyFloatPair(PropertyContainer* container, std::u16string_view name, float* x, float* y);
// A pointer to any engine object.
void addPropertyXafBasePointer(PropertyContainer* container, std::u16string_view name, XafBase** member);
