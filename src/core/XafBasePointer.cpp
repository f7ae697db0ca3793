/*
 * Exposes pObject as a named property, added after those of the base class so that the inherited
 * ones come first.
 */
#include "core/XafBasePointer.h"

#include "core/PropertyContainer.h"

XAF_REGISTER_CLASS(XafBasePointer, XafBase)

void XafBasePointer::serializeFields(Packet& packet) { XafBase::serializeFields(packet); }

void XafBasePointer::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  container->addChild(new PropertyPointerTo<XafBase>(u"pObject", 0, &pObject));
}
