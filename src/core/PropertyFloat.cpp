#include "core/PropertyFloat.h"

#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyFloat, Property)

void PropertyFloat::serialize(Packet&) {}

UString PropertyFloat::toString() { return formatTrimmed(*member); }

void PropertyFloat::fromString(std::u16string_view text) {
  float value = 0;
  if (scanString(text, u"%f", &value) == 1) *member = value;
}
