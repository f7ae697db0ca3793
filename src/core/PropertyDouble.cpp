/*
 * Sends a double through the packet in float precision and converts it to and from text, leaving
 * the member alone when parsing fails.
 */
#include "core/PropertyDouble.h"

#include "core/Packet.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyDouble, Property)

void PropertyDouble::serialize(Packet& packet) {
  // The double travels as a float either way, and is read back widened.
  if (flags & PROPERTY_FLOAT16) {
    // The value goes through a local and is stored only when reading, so writing never rounds the
    // member itself.
    float value = static_cast<float>(*member);
    packet.doFloat16(value);
    if (!packet.isWriting()) *member = value;
    return;
  }
  double value = *member;
  packet.doFloat(value);
  if (!packet.isWriting()) *member = value;
}

UString PropertyDouble::toString() { return formatTrimmed(*member); }

void PropertyDouble::fromString(std::u16string_view text) {
  double value = 0;
  if (scanString(text, u"%lf", &value) == 1) *member = value;
}
