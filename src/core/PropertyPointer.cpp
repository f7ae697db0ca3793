#include "core/PropertyPointer.h"

#include "core/CoreServices.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/TextFormat.h"
#include "core/TextScan.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyPointer, Property)

void PropertyPointer::serialize(Packet& packet) {
  XafBase* object = getPointer();
  if ((flags & PROPERTY_RAW_POINTER) && (packet.getFlags() & PACKET_FILTER_2)) {
    // Four bytes of the address, for a look at a local packet. An address read back cannot be
    // trusted, nor held in 32 bits here: only a 0, the null pointer, is taken from the packet.
    std::uint32_t raw = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
    packet.doUInt32(raw);
    if (!packet.isWriting() && raw == 0) object = nullptr;
  } else if (flags & PROPERTY_RESOURCE) {
    packet.doResourcePointer2(object);
  } else {
    packet.doPointer2(object);
  }
  setPointer(object);
}

UString PropertyPointer::toString() {
  XafBase* object = getPointer();
  if (!object) return u"NULL";
  if (ResourceManager* resources = coreServices().resourceManager) {
    UString resourceName = resources->getName(object);
    if (!resourceName.empty()) return resourceName;
  }
  return formatString(u"%08llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(object)));
}

void PropertyPointer::fromString(std::u16string_view text) {
  if (ResourceManager* resources = coreServices().resourceManager) {
    if (XafBase* resource = resources->find(false, UString(text))) {
      setPointer(resource);
      return;
    }
  }
  unsigned value = 1;
  if (scanString(text, u"%x", &value) == 1 && value == 0) setPointer(nullptr);
}

UString PropertyPointer::describe() {
  XafBase* object = getPointer();
  if (!object) return formatString(u"%s:NULL", name);
  return formatString(u"%s:%s%d", name, object->getClass()->getName(), object->objectUID);
}
