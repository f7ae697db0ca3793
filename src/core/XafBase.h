#pragma once
// The base of nearly every engine and game object: a node of the object tree that owns its
// children, ticks and renders them in list order and destroys them with itself; a state machine;
// a replication identity; the watched pointers aimed at it; and an entry in the list of all
// objects. The children of an engine object are engine objects.

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "core/BasicLink.h"
#include "core/RuntimeClass.h"
#include "core/StateBase.h"
#include "core/WatcherList.h"
#include "core/XafObjectLink.h"

class Packet;
class PropertyContainer;
struct ObjectCall;
struct ObjectEvent;

class XafBase : public BasicLink, public StateBase {
  XAF_DECLARE_CLASS(XafBase)

 public:
  // Lists the object in coreServices().objectList when there is one.
  XafBase();
  // Ends the program for a registered object while a role is current; otherwise destroys the
  // children (last first; a child whose own deletion has begun is only let go), leaves the object
  // list and clears every watched pointer aimed here.
  ~XafBase() override;

  // Tree deletion goes through netDelete.
  void destroy() final { netDelete(); }

  // --- virtual operations, in their documented order ---
  // Deletes a registered object on every machine while a role is current, else deletes it here.
  // An object whose deletion has begun (bDestroying) takes no second one.
  virtual void netDelete();
  // The state machine's tick, then each child's tick; children marked deleted are destroyed.
  void tick(double time, double dt) override;
  // Each child's render, walked like the tick pass.
  virtual void render();
  // The n-th object under the pointer, counting child subtrees from the last child to the first
  // and then this object; n is decremented for each object found.
  virtual XafBase* pickNth(std::int32_t& n);
  virtual bool isUnderPointer() { return false; }
  // The parent's handleEventDown first, then this object's onEventDown.
  virtual bool handleEventDown(ObjectEvent* event);
  // This object's onEventUp first, then the parent's handleEventUp.
  virtual bool handleEventUp(ObjectEvent* event);
  // The three hooks forward to the event delegate; false without one.
  virtual bool onEventDown(ObjectEvent* event);
  virtual bool onEvent(ObjectEvent* event);
  virtual bool onEventUp(ObjectEvent* event);
  // Notifications sent to every object of the list of all objects.
  virtual void onXAFmodeChange(std::int32_t /*oldMode*/, std::int32_t /*newMode*/) {}
  virtual void onInputModeChange() {}
  // Releases reloadable data; nothing here.
  virtual void purge() {}
  virtual void onPresentationRestored() {}
  // Serialisation through the property tree, then (with PACKET_DEBUG_LAYOUT) a marker word, then
  // the child list as serializeFields has it; unregistered children are left out only by packets
  // with PACKET_FILTER_1.
  virtual void netSerialize(Packet& packet);
  // Serialisation of the fields; a subclass serialises its base first, then its own fields. The
  // base is the child list: a bit telling whether there are children, then the registered
  // children as object pointers ending in a null one; a reader appends the children it reads.
  virtual void serializeFields(Packet& packet);
  // Called after replication has updated the object.
  virtual void netPostReplicate() {}
  virtual void netPostConstruct() {}
  // netDelete of the last child until the list is empty; a child whose deletion has begun is let go.
  virtual void deleteChildren();
  virtual void addChild(XafBase* child) { BasicLink::addChild(child); }
  virtual void removeChild(XafBase* child) { BasicLink::removeChild(child); }
  // Whether a peer's state call may give this object the state: any state here; a class whose
  // states rest on its other fields (the game controller's on its planet) narrows it.
  virtual bool mayTakeStateFromPeer(std::int32_t /*newState*/) const { return true; }
  // Whether its owner holds it outside every child list and shows it on its own: false here; an
  // in-game overlay is, which the session root draws in place of the world and which draws the
  // game behind it. A peer's command never puts such an object into a child list (below the game
  // it would draw itself without end, below the players tick twice a frame), nor changes a child
  // list within it, whose children it reads by plain pointers.
  virtual bool isHeldApart() const { return false; }
  // The objects this one holds by pointer outside its child list and deletes with itself (a ship's
  // add-on container, weapon and super weapon; a player record's ship): writes up to
  // MAX_OWNED_BY_POINTER of them and returns how many; none here. A peer's command never puts this
  // object below one of them, nor below anything they own (mayAdoptFromPeer).
  static constexpr int MAX_OWNED_BY_POINTER = 3;
  virtual int listOwnedByPointer(XafBase* /*owned*/[MAX_OWNED_BY_POINTER]) const { return 0; }

  // Adds "objectUID" and the "StateBase" container.
  void addPropertiesTo(PropertyContainer* container) override;

  // --- remote calls on every machine ---
  // Each sends the call with this object as target through the current role (to the machines
  // that run it, and here); without a role it simply runs here.
  void rpcDeleteChildren();
  void rpcAddChild(XafBase* child);
  void rpcRemoveChild(XafBase* child);
  void rpcPostReplicate();
  void rpcPostConstruct();
  // The state becomes the value and timeInState 0, without onStateChange.
  void rpcSyncState(std::int32_t newState);
  // local_setState on every machine; the delay travels as a 16-bit float.
  void rpcSetState(std::int32_t newState, double delay);
  // The body of rpcSetState. A delay of exactly 0 switches at once. Any other delay is the
  // server's to run: in a server-side section a new state becomes pending with the delay (a
  // negative delay switches at once); in a client-side section the state only becomes stateGoto,
  // and the switch reaches the client through replication.
  void local_setState(std::int32_t newState, double delay);

  // --- other operations ---
  // Inserts a child right before another child (or appends it when before is null).
  void insertChildBefore(XafBase* child, XafBase* before) { BasicLink::insertChildBefore(child, before); }
  // The deepest an object tree may grow through a peer's commands: ticking, rendering and
  // destroying a tree recurse once per level.
  static constexpr int MAX_PEER_TREE_DEPTH = 128;
  // Whether a peer's command may make child a child of this object: the child is no root (UID 1),
  // neither this object nor one above it (going on past a part to the object it is a member of,
  // embeddingObject), nor anything that owns one of those through its children or by pointer
  // (listOwnedByPointer), at any depth: deleting the child would delete this object, and the child
  // again from inside its own destructor. The tree, counting what is owned by pointer a level below its
  // owner, stays within MAX_PEER_TREE_DEPTH levels. A pinned child stays
  // with its parent; one without a parent yet (on a machine that joined late) goes only below a
  // root or another pinned object. Neither the child nor this object may lie within an object
  // held apart (isWithinHeldApart).
  bool mayAdoptFromPeer(const XafBase* child) const;
  // Whether this object, or one above it (going on past a part to the object it is a member of),
  // is held apart (isHeldApart): a peer's command changes no child list there.
  bool isWithinHeldApart() const;
  // The parent, or for a part without one the object it is a member of (embeddingObject); null at
  // the top.
  XafBase* getEnclosingObject() const { return parent ? getParentObject() : embeddingObject; }
  // True once a role has registered the object.
  bool isValidUID() const { return objectUID > 0; }
  // The parent as an engine object; null at a root.
  XafBase* getParentObject() const { return static_cast<XafBase*>(parent); }
  // The nearest enclosing Context, starting with this object; ends the program when there is none.
  XafBase* findContext();
  // The nearest object of the given kind, starting with this object; null when there is none.
  XafBase* findEnclosing(const RuntimeClass* kind);
  // A new property tree of the object; the caller deletes it.
  PropertyContainer* buildPropertyTree();
  // The marker netSerialize brackets an object's properties with in packets of the debug layout.
  static constexpr std::uint32_t NET_SERIALIZE_MARKER = 0xfefdfcfb;
  // Delivers an event to its target: the parents' handleEventDown from the root down, the target's
  // onEvent, then the parents' handleEventUp upwards; true when a hook handled it.
  static bool deliverEvent(ObjectEvent* event);

  // The result of the last visibility test.
  bool bVisible = true;
  // Takes no part in visibility, bounds and collision tests.
  bool bSkipVisibility = false;
  // Part of the session's frame, which every machine keeps while the session lasts and whose owner
  // holds it by a plain pointer (the session root's controller and player list, the controller's
  // contexts and layers). A peer's command may neither destroy it, nor delete its parent's
  // children, nor take it from its parent (mayAdoptFromPeer); every object above it is pinned too
  // or a root, so nothing a peer deletes takes it along.
  bool bPinned = false;
  // Set as the object's deletion begins: what it takes along may hold it by a watched pointer and
  // delete it with itself (a player record that a peer put among its own ship's parts), and such
  // a second deletion does nothing.
  bool bDestroying = false;
  // The replication identity; -1 when not registered with a role, 1 for a role's root object.
  std::int32_t objectUID = -1;
  // The object whose event hooks receive this object's events.
  XafBase* eventDelegate = nullptr;
  // For a member of another object whose children a peer may name (a game object's list of
  // circles): that object. Such a part has no parent of its own, so the walk up from anything
  // below it goes on here: otherwise a peer could hang an object below its own part, out of
  // every tree, where nothing ever destroys it.
  XafBase* embeddingObject = nullptr;
  // The watched pointers aimed at this object.
  WatcherList watchers;
  // This object's entry in the list of all objects.
  XafObjectLink objectLink;

 private:
  // The child list of serializeFields and netSerialize.
  void serializeChildList(Packet& packet, bool bSkipUnregistered);
};

// The flags sit beside each other and the state machine's integers: an object of 232 bytes takes a
// 240-byte block of the allocator. With 256-byte blocks what a tick reads of every object falls in
// half of the cache's sets, a wide tree no longer stays cached between ticks and its tick takes
// about twice as long. A field added here should fill a hole rather than grow the object.
static_assert(sizeof(void*) != 8 || sizeof(XafBase) <= 232, "an engine object outgrew its 240-byte block");

// The object as a T when its class record is T's or one below it, else null: a walk up the class
// records in place of a dynamic_cast on the paths that run every frame, for objects a peer may have
// put where a T belongs. Builds with assertions check the answer against dynamic_cast.
template <typename T, typename From>
T* xafCast(From* object) {
  static_assert(std::is_base_of_v<XafBase, T> && std::is_base_of_v<XafBase, std::remove_const_t<From>>);
  using Base = std::conditional_t<std::is_const_v<From>, const XafBase, XafBase>;
  Base* base = object;
  T* result =
      base && base->getClass()->isKindOf(&std::remove_const_t<T>::staticClass()) ? static_cast<T*>(base) : nullptr;
  assert(result == dynamic_cast<T*>(base));
  return result;
}

// The object as the T it is by construction; builds with assertions check that it is one.
template <typename T, typename From>
T* knownCast(From* object) {
  assert(!object || dynamic_cast<T*>(object));
  return static_cast<T*>(object);
}
