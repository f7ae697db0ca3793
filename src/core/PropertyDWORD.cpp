#include "core/PropertyDWORD.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyDWORD, Property)

void PropertyDWORD::serialize(Packet&) {}

UString PropertyDWORD::toString() { return formatHexWord(*member); }

void PropertyDWORD::fromString(std::u16string_view text) { parseHexWord(text, *member); }
