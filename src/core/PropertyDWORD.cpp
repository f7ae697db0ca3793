#include "core/PropertyDWORD.h"

#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyDWORD, Property)

void PropertyDWORD::serialize(Packet&) {}

UString PropertyDWORD::toString() { return formatString(u"%08x", *member); }

void PropertyDWORD::fromString(std::u16string_view text) {
  unsigned value = 0;
  if (scanString(text, u"%x", &value) == 1) *member = value;
}
