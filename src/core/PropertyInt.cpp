#include "core/PropertyInt.h"

#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyInt, Property)

void PropertyInt::serialize(Packet&) {}

UString PropertyInt::toString() { return formatString(u"%d", *member); }

void PropertyInt::fromString(std::u16string_view text) {
  int value = 0;
  if (scanString(text, u"%d", &value) == 1) *member = value;
}
