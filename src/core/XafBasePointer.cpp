#include "core/XafBasePointer.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"

XAF_REGISTER_CLASS(XafBasePointer, XafBase)

void XafBasePointer::serializeFields(Packet& packet) {
  XafBase::serializeFields(packet);
  packet.doPointer2(pObject);
}

void XafBasePointer::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  container->addChild(new PropertyPointerTo<XafBase>(u"pObject", 0, &pObject));
}
