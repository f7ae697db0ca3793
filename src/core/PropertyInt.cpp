/*
 * Binds one integer to packets and text, working straight on the member it points at.
 */
#include "core/PropertyInt.h"

#include "core/Packet.h"
#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyInt, Property)

void PropertyInt::serialize(Packet& packet) {
  if (flags & PROPERTY_UNSIGNED)
    packet.doUInt(*member);
  else
    packet.doInt(*member);
}

UString PropertyInt::toString() { return formatString(u"%d", *member); }

void PropertyInt::fromString(std::u16string_view text) {
  // The scan fills a local, so the member is written only after a successful parse.
  int value = 0;
  if (scanString(text, u"%d", &value) == 1) *member = value;
}
