/*
 * Moves a float through the packet in one of two widths and converts it to and from text.
 */
#include "core/PropertyFloat.h"

#include "core/Packet.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyFloat, Property)

void PropertyFloat::serialize(Packet& packet) {
  if (flags & PROPERTY_FLOAT16) {
    packet.doFloat16(*member);
    return;
  }
  // doFloat works on a double; widening a float and narrowing it again loses nothing, so the store
  // is harmless when writing.
  double value = *member;
  packet.doFloat(value);
  *member = static_cast<float>(value);
}

UString PropertyFloat::toString() { return formatTrimmed(*member); }

void PropertyFloat::fromString(std::u16string_view text) {
  float value = 0;
  if (scanString(text, u"%f", &value) == 1) *member = value;
}
