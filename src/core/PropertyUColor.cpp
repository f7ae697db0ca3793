/*
 * Passes the colour's packed argb word straight to the packet and to the hexadecimal text helpers.
 */
#include "core/PropertyUColor.h"

#include "core/Packet.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyUColor, Property)

void PropertyUColor::serialize(Packet& packet) { packet.doUInt32(member->argb); }

UString PropertyUColor::toString() { return formatHexWord(member->argb); }

void PropertyUColor::fromString(std::u16string_view text) { parseHexWord(text, member->argb); }
