#include "core/XafBase.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/ChildIterator.h"
#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectEvent.h"
#include "core/ObjectList.h"
#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyInt.h"
#include "core/RoleInterface.h"
#include "core/ServerSideScope.h"

namespace {

// An object call made while no role is current: it runs here only.
void runHere(const ObjectCall& call) {
  XafBase* target = call.target;
  switch (call.kind) {
    case ObjectCall::DELETE_CHILDREN:
      target->deleteChildren();
      break;
    case ObjectCall::ADD_CHILD:
      target->addChild(call.child);
      break;
    case ObjectCall::REMOVE_CHILD:
      target->removeChild(call.child);
      break;
    case ObjectCall::POST_REPLICATE:
      target->netPostReplicate();
      break;
    case ObjectCall::POST_CONSTRUCT:
      target->netPostConstruct();
      break;
    case ObjectCall::SYNC_STATE:
      target->state = call.state;
      target->timeInState = 0.0;
      break;
    case ObjectCall::SET_STATE:
      target->local_setState(call.state, call.delay);
      break;
  }
}

void send(const ObjectCall& call) {
  if (RoleInterface* role = coreServices().currentRole)
    role->sendObjectCall(call);
  else
    runHere(call);
}

// True when what top owns, through its children and by pointer (XafBase::listOwnedByPointer), lies
// within levels levels (top is level 1, an object owned by pointer a level below its owner) and
// holds none of the objects outside.
bool isOwnedTreeWithin(const XafBase* top, int levels, const std::vector<const XafBase*>& outside) {
  if (levels < 1) return false;
  std::vector<std::pair<const XafBase*, int>> pending{{top, 1}};
  // Two owners may name one object (a peer's pointers): it is walked once.
  std::vector<const XafBase*> ownedReached;
  while (!pending.empty()) {
    auto [object, level] = pending.back();
    pending.pop_back();
    if (level > levels || std::find(outside.begin(), outside.end(), object) != outside.end()) return false;
    for (const BasicLink* child = object->firstChild; child; child = child->next)
      pending.emplace_back(static_cast<const XafBase*>(child), level + 1);
    XafBase* owned[XafBase::MAX_OWNED_BY_POINTER];
    const int count = object->listOwnedByPointer(owned);
    for (int i = 0; i < count; ++i) {
      if (!owned[i] || std::find(ownedReached.begin(), ownedReached.end(), owned[i]) != ownedReached.end()) continue;
      ownedReached.push_back(owned[i]);
      pending.emplace_back(owned[i], level + 1);
    }
  }
  return true;
}

}  // namespace

// Replicated: plain objects are the containers of a session's world (its player list, its layers).
XAF_REGISTER_REPLICATED_CLASS(XafBase, BasicLink)

XafBase::XafBase() : objectLink(this) {
  if (ObjectList* list = coreServices().objectList) list->append(&objectLink);
}

XafBase::~XafBase() {
  if (objectUID > 0 && coreServices().currentRole)
    XAF_FATAL(formatString(u"Deletion of registered object %d is not allowed (use NETDELETE instead).", objectUID));
  while (BasicLink* child = lastChild) {
    // A child whose deletion has begun is deleting this object with itself (it owned it by pointer,
    // as a peer may have arranged): it is let go, not deleted a second time.
    if (static_cast<XafBase*>(child)->bDestroying)
      BasicLink::removeChild(child);
    else
      child->destroy();
  }
  if (objectLink.parent) objectLink.parent->removeChild(&objectLink);
  // The watcher list clears the watched pointers aimed here as it is destroyed.
}

void XafBase::netDelete() {
  if (bDestroying) return;
  RoleInterface* role = coreServices().currentRole;
  if (objectUID > 0 && role) {
    role->deleteEverywhere(this);
  } else {
    bDestroying = true;
    delete this;
  }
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

void XafBase::netSerialize(Packet& packet) {
  std::unique_ptr<PropertyContainer> tree(buildPropertyTree());
  tree->serialize(packet);
  tree.reset();
  if (packet.getFlags() & PACKET_DEBUG_LAYOUT) {
    std::uint32_t marker = NET_SERIALIZE_MARKER;
    packet.doUInt32(marker);
    XAF_ASSERT(marker == 0xfefdfcfb);
  }
  serializeChildList(packet, packet.getFlags() & PACKET_FILTER_1);
}

void XafBase::serializeFields(Packet& packet) { serializeChildList(packet, true); }

void XafBase::serializeChildList(Packet& packet, bool bSkipUnregistered) {
  std::uint8_t bHasChildren = packet.isWriting() && firstChild ? 1 : 0;
  packet.doBit(bHasChildren, 0);
  if (!bHasChildren) return;
  if (packet.isWriting()) {
    for (BasicLink* link = firstChild; link; link = link->next) {
      XafBase* child = static_cast<XafBase*>(link);
      // An unregistered child cannot travel as a pointer: writing it is the packet's assertion.
      if (child->objectUID > 0 || !bSkipUnregistered) packet.doPointer2(child);
    }
    XafBase* terminator = nullptr;
    packet.doPointer2(terminator);
    return;
  }
  std::vector<XafBase*> children;
  for (XafBase* child = nullptr; packet.doPointer2(child);) children.push_back(child);
  if (packet.isMalformed()) return;
  // The list comes from a peer: it may name neither a root, nor this object or one above it (a
  // cycle). A child listed elsewhere moves here, one listed here already moves to its new place.
  for (XafBase* child : children) {
    if (!mayAdoptFromPeer(child)) {
      packet.markMalformed();
      return;
    }
  }
  for (XafBase* child : children) {
    if (child->parent) child->parent->removeChild(child);
    BasicLink::addChild(child);
  }
}

void XafBase::deleteChildren() {
  while (auto* child = static_cast<XafBase*>(lastChild)) {
    if (child->bDestroying)
      BasicLink::removeChild(child);
    else
      child->netDelete();
  }
}

bool XafBase::mayAdoptFromPeer(const XafBase* child) const {
  if (!child || child->objectUID == 1 || child->isWithinHeldApart()) return false;
  if (child->bPinned && (child->parent ? child->parent != this : !bPinned && objectUID != 1)) return false;
  std::vector<const XafBase*> enclosing;
  for (const XafBase* object = this; object; object = object->getEnclosingObject()) {
    if (object == child || object->isHeldApart()) return false;
    enclosing.push_back(object);
  }
  return isOwnedTreeWithin(child, MAX_PEER_TREE_DEPTH - static_cast<int>(enclosing.size()), enclosing);
}

bool XafBase::isWithinHeldApart() const {
  for (const XafBase* object = this; object; object = object->getEnclosingObject())
    if (object->isHeldApart()) return true;
  return false;
}

void XafBase::rpcDeleteChildren() { send({ObjectCall::DELETE_CHILDREN, this}); }

void XafBase::rpcAddChild(XafBase* child) { send({ObjectCall::ADD_CHILD, this, child}); }

void XafBase::rpcRemoveChild(XafBase* child) { send({ObjectCall::REMOVE_CHILD, this, child}); }

void XafBase::rpcPostReplicate() { send({ObjectCall::POST_REPLICATE, this}); }

void XafBase::rpcPostConstruct() { send({ObjectCall::POST_CONSTRUCT, this}); }

void XafBase::rpcSyncState(std::int32_t newState) { send({ObjectCall::SYNC_STATE, this, nullptr, newState}); }

void XafBase::rpcSetState(std::int32_t newState, double delay) {
  send({ObjectCall::SET_STATE, this, nullptr, newState, delay});
}

void XafBase::local_setState(std::int32_t newState, double delay) {
  if (delay == 0.0) {
    if (newState != stateGoto) {
      stateGoto = newState;
      state = newState;
      stateLeft = 0.0;
      timeInState = 0.0;
      onStateChange();
    }
    return;
  }
  if (ServerSideScope side; side.runs() && newState != stateGoto) {
    stateGoto = newState;
    stateLeft = delay;
    if (delay < 0.0) {
      timeInState = 0.0;
      state = newState;
      onStateChange();
    }
  }
  if (ClientSideScope side; side.runs()) stateGoto = newState;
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
