/*
 * Passes the bound string to the packet; its text conversions are inline in the header.
 */
#include "core/PropertyUString.h"

#include "core/Packet.h"
XAF_REGISTER_CLASS_NO_FACTORY(PropertyUString, Property)

void PropertyUString::serialize(Packet& packet) { packet.doUString(*member); }
