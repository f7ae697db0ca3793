/*
 * Passes the viewed bool to the packet by reference, so one call serves both directions, and
 * prints it as a word.
 */
#include "core/PropertyBool.h"

#include "core/Packet.h"
#include "core/TextFormat.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyBool, Property)

void PropertyBool::serialize(Packet& packet) { packet.doBool(*member); }

UString PropertyBool::toString() { return *member ? u"true" : u"false"; }

UString PropertyBool::describe() { return formatString(u"%s:%s", name, *member ? u"true" : u"false"); }
