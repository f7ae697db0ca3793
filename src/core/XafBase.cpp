#include "core/XafBase.h"

#include "core/ChildIterator.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectEvent.h"
#include "core/ObjectList.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "core/RoleInterface.h"

XAF_REGISTER_CLASS(XafBase, BasicLink)

XafBase::XafBase() : objectLink(this) {
  if (ObjectList* list = coreServices().objectList) list->append(&objectLink);
}

XafBase::~XafBase() {
  if (objectUID > 0 && coreServices().currentRole)
    XAF_FATAL(formatString(u"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID));
  while (BasicLink* child = lastChild) child->destroy();
  if (objectLink.parent) objectLink.parent->removeChild(&objectLink);
  // The watcher list clears the watched pointers aimed here as it is destroyed.
}

void XafBase::netDelete() {
  RoleInterface* role = coreServices().currentRole;
  if (objectUID > 0 && role)
    role->deleteEverywhere(this);
  else
    delete this;
}

void XafBase::tick(double time, double dt) {
  StateBase::tick(time, dt);
  for (ChildIterator it(this, ChildIterator::DESTROY_DELETED); !it.bDone; it.next())
    static_cast<XafBase*>(it.current)->tick(time, dt);
}

void XafBase::render() {
  for (ChildIterator it(this, ChildIterator::DESTROY_DELETED); !it.bDone; it.next())
    static_cast<XafBase*>(it.current)->render();
}

XafBase* XafBase::pickNth(std::int32_t& n) {
  for (ChildIterator it(this, ChildIterator::BACKWARD); !it.bDone; it.next()) {
    XafBase* found = static_cast<XafBase*>(it.current)->pickNth(n);
    if (found && --n < 0) return found;
  }
  if (isUnderPointer() && --n < 0) return this;
  return nullptr;
}

bool XafBase::handleEventDown(ObjectEvent* event) {
  if (XafBase* p = getParentObject(); p && p->handleEventDown(event)) return true;
  return onEventDown(event);
}

bool XafBase::handleEventUp(ObjectEvent* event) {
  if (onEventUp(event)) return true;
  XafBase* p = getParentObject();
  return p && p->handleEventUp(event);
}

bool XafBase::onEventDown(ObjectEvent* event) { return eventDelegate && eventDelegate->onEventDown(event); }

bool XafBase::onEvent(ObjectEvent* event) { return eventDelegate && eventDelegate->onEvent(event); }

bool XafBase::onEventUp(ObjectEvent* event) { return eventDelegate && eventDelegate->onEventUp(event); }

bool XafBase::deliverEvent(ObjectEvent* event) {
  XafBase* target = event->target;
  XafBase* p = target->getParentObject();
  if (p && p->handleEventDown(event)) return true;
  if (target->onEvent(event)) return true;
  return p && p->handleEventUp(event);
}

void XafBase::netSerialize(Packet&) {}

void XafBase::serializeFields(Packet&) {}

void XafBase::deleteChildren() {
  while (lastChild) static_cast<XafBase*>(lastChild)->netDelete();
}

void XafBase::addPropertiesTo(PropertyContainer* container) {
  container->addChild(new PropertyInt(u"objectUID", PROPERTY_SKIP_FILTER1 | PROPERTY_SKIP_FILTER2, &objectUID));
  container->addChild(buildStateProperties());
}

XafBase* XafBase::findEnclosing(const RuntimeClass* kind) {
  for (XafBase* object = this; object; object = object->getParentObject())
    if (object->getClass()->isKindOf(kind)) return object;
  return nullptr;
}

XafBase* XafBase::findContext() {
  // Screens live in a later layer of the engine; their class is found by name once registered.
  static const RuntimeClass* contextClass = nullptr;
  if (!contextClass) contextClass = RuntimeClassManager::getInstance()->findByName(u"Context");
  XafBase* context = contextClass ? findEnclosing(contextClass) : nullptr;
  if (!context) XAF_FATAL(u"Could not find any Context object.");
  return context;
}

PropertyContainer* XafBase::buildPropertyTree() {
  UString name = getClass()->getName() +
                 formatString(u" (%08llx)", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
  auto* tree = new PropertyContainer(name, 0);
  addPropertiesTo(tree);
  return tree;
}
