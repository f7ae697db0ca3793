#include "core/PropertyUColor.h"

#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyUColor, Property)

void PropertyUColor::serialize(Packet&) {}

UString PropertyUColor::toString() { return formatString(u"%08x", *member); }

void PropertyUColor::fromString(std::u16string_view text) {
  unsigned value = 0;
  if (scanString(text, u"%x", &value) == 1) *member = value;
}
