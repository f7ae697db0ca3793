/*
 * Serialises and describes a group of child properties, and offers helpers that append a property
 * for a given member. Containers nest, because a child may itself be a container and is handled by
 * the same virtual calls. The properties keep the raw member pointers they are given, so a member
 * must stay in place for as long as its property is used.
 */
#include "core/PropertyContainer.h"

#include "core/ChildIterator.h"
#include "core/Packet.h"
#include "core/PropertyBool.h"
#include "core/PropertyDWORD.h"
#include "core/PropertyFloat.h"
#include "core/PropertyUString.h"

XAF_REGISTER_CLASS_NO_FACTORY(PropertyContainer, Property)

void PropertyContainer::serialize(Packet& packet) {
  // The same children in both directions, so a reader takes exactly what the writer wrote.
  const std::int32_t skipped =
      PROPERTY_SKIP_FILTER1 | PROPERTY_SKIP_FILTER2 | (packet.isWriting() ? PROPERTY_READ_ONLY : PROPERTY_WRITE_ONLY);
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    auto* child = static_cast<Property*>(it.current);
    // One shared bit is enough to leave a child out. The mask is 0x403 when writing and 0x203 when
    // reading.
    if (!(child->flags & skipped)) child->serialize(packet);
  }
}

// A container "pos" with x 1.5 and y 2 gives pos(x:1.5,y:2.0), and one without children gives
// pos(). Nested containers put their own brackets inside.
UString PropertyContainer::describe() {
  UString text = name + u"(";
  bool first = true;
  for (ChildIterator it(this, 0); !it.bDone; it.next()) {
    if (!first) text += u",";
    first = false;
    text += static_cast<Property*>(it.current)->describe();
  }
  return text + u")";
}

void addPropertyUString(PropertyContainer* container, std::u16string_view name, UString* member) {
  container->addChild(new PropertyUString(name, 0, member));
}

void addPropertyFloat(PropertyContainer* container, std::u16string_view name, float* member) {
  container->addChild(new PropertyFloat(name, PROPERTY_FLOAT16, member));
}

void addPropertyBool(PropertyContainer* container, std::u16string_view name, bool* member) {
  container->addChild(new PropertyBool(name, 0, member));
}

void addPropertyDWORD(PropertyContainer* container, std::u16string_view name, std::uint32_t* member) {
  container->addChild(new PropertyDWORD(name, 0, member));
}

void addPropertyFloatPair(PropertyContainer* container, std::u16string_view name, float* x, float* y) {
  // The pair is a single child of the outer container, so x and y are always visited together and
  // in that order.
  auto* pair = new PropertyContainer(name, 0);
  pair->addChild(new PropertyFloat(u"x", PROPERTY_FLOAT16, x));
  pair->addChild(new PropertyFloat(u"y", PROPERTY_FLOAT16, y));
  container->addChild(pair);
}

void addPropertyXafBasePointer(PropertyContainer* container, std::u16string_view name, XafBase** member) {
  container->addChild(new PropertyPointerTo<XafBase>(name, 0, member));
}
