#include "core/PropertyUString.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyUString, Property)

void PropertyUString::serialize(Packet&) {}
