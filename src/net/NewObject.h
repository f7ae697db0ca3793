#pragma once
// One call makes a replicated object, the same on every machine and in the same order there: a
// new object of the class, registered with the current role (which must take new objects: the
// server, or a body every machine runs, so that each machine hands out the same UID), its
// construct call, its post-replicate and post-construct calls, and its add to the parent.
//
//   createObject<Egg>(GC->enemyShotLayer, position, -QUARTER_TURN, speed, true, false);
//   createObjectWith<MotionLine>(navigator, [&](MotionLine& step) { step.setTarget(100.0f, false, target); });
//
// With no parent (null), the caller adds the object itself, after the calls the object takes
// before it joins the world (a path's segments). createObjectWith sets the object up with the
// function instead of a construct call; createObjectMadeBy takes its object from a factory, which
// it calls only once the role is known to take it; registerNewObject gives a plain holder its UID
// and nothing more. Nothing is made before the role is known to take it.

#include <utility>

#include "core/ErrorManager.h"
#include "core/XafBase.h"
#include "net/NetRole.h"

// The current role must take new objects: a fault of the program otherwise, found before anything
// is made.
inline void assertRoleTakesNewObjects() {
  XAF_ASSERT(THEROLE != NULL);
  XAF_ASSERT(THEROLE->bAllowNewObjectRegistations);
}

// An object made by `new`, with its UID from the current role.
template <typename T>
T* registerNewObject(T* object) {
  assertRoleTakesNewObjects();
  THEROLE->registerObject(object, 0);
  return object;
}

// A new plain object (a holder of others), with its UID from the current role.
template <typename T = XafBase>
T* registerNewObject() {
  assertRoleTakesNewObjects();
  auto* object = new T;
  THEROLE->registerObject(object, 0);
  return object;
}

// The object that `make` returns, made once the role is known to take it: registered, set up by
// `setup(object)`, post-replicated and post-constructed, then added to the parent unless that is
// null. A factory that makes nothing (null) leaves nothing to do: null is returned.
template <typename Make, typename Setup>
auto createObjectMadeBy(XafBase* parent, Make&& make, Setup&& setup) {
  assertRoleTakesNewObjects();
  auto* object = std::forward<Make>(make)();
  if (!object) return object;
  THEROLE->registerObject(object, 0);
  std::forward<Setup>(setup)(*object);
  object->rpcPostReplicate();
  object->rpcPostConstruct();
  if (parent) parent->rpcAddChild(object);
  return object;
}

// A new T, set up by `setup(object)` in place of a construct call.
template <typename T, typename Setup>
T* createObjectWith(XafBase* parent, Setup&& setup) {
  return createObjectMadeBy(
      parent, [] { return new T; }, std::forward<Setup>(setup));
}

// A new T, constructed with the arguments.
template <typename T, typename... Args>
T* createObject(XafBase* parent, Args&&... args) {
  return createObjectWith<T>(parent, [&](T& object) { object.construct(std::forward<Args>(args)...); });
}
