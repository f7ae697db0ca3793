/*
 * Views a 32-bit word as hexadecimal text, so 255 prints as 000000ff; unparsable text leaves the
 * member unchanged.
 */
#include "core/PropertyDWORD.h"

#include "core/Packet.h"
XAF_REGISTER_CLASS_NO_FACTORY(PropertyDWORD, Property)

void PropertyDWORD::serialize(Packet& packet) { packet.doUInt32(*member); }

UString PropertyDWORD::toString() { return formatHexWord(*member); }

void PropertyDWORD::fromString(std::u16string_view text) { parseHexWord(text, *member); }
