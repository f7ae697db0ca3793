#include "core/PropertyDouble.h"

#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyDouble, Property)

void PropertyDouble::serialize(Packet&) {}

UString PropertyDouble::toString() { return formatTrimmed(*member); }

void PropertyDouble::fromString(std::u16string_view text) {
  double value = 0;
  if (scanString(text, u"%lf", &value) == 1) *member = value;
}
