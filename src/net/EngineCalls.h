#pragma once
// The engine's own remote calls: the child-list and state changes XafBase sends through the
// current role (NetRole::sendObjectCall), and the root's system calls that reseed the shared
// random generator and delete a replicated object. Every one runs on the server and on every
// client, is sent by the server alone, and takes any object as its target. Each is one
// declaration below, as a game's call is (net/RPC.h); a call whose target and arguments a peer may
// send only under a check names that check, a function further up, and a received call that fails
// it (one that would take the session's pinned frame apart, reach into an object held apart,
// hand an object to a parent it may not have, or give an object a state it may not take) drops
// the packet as malformed.

#include <cstdint>
#include <tuple>

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/XafBase.h"
#include "net/RemoteCall.h"

// --- the checks of a peer's call: the target, then the arguments ---
// A child in no list that the target may adopt (XafBase::mayAdoptFromPeer).
bool isAdoptableChild(const XafBase& target, const XafBase* child);
// A child in the target's own list that is not pinned, of a target within nothing held apart
// (XafBase::isWithinHeldApart).
bool isRemovableChild(const XafBase& target, const XafBase* child);
// A target within nothing held apart none of whose children is pinned, which the current role's
// root lets a peer empty (RootObject::mayPeerDeleteChildrenOf).
bool hasDeletableChildren(const XafBase& target);
// A registered object that is not pinned and lies below nothing held apart.
bool isDestroyableObject(const XafBase& root, const XafBase* object);
// A state the target may take from a peer (XafBase::mayTakeStateFromPeer), at once or after the
// delay.
bool isStateFromPeer(const XafBase& target, std::int32_t state);
bool isStateChangeFromPeer(const XafBase& target, std::int32_t state, double delay);

// --- the bodies that are not the target's own methods ---
// The target's state becomes the value and its timeInState 0, without onStateChange.
void syncState(XafBase& target, std::int32_t state);
// The current role unregisters the object, then deletes it (its registered children go the same
// way from inside the object's destructor).
void destroyObject(XafBase& root, XafBase* object);
// Reseeds the current role's shared random generator (NetRandom::seed).
void seedSharedRandom(XafBase& root, std::uint32_t seed);

namespace wire {
// An unsigned integer as its 32 bits, low byte first.
struct UWord32 : Form<std::uint32_t> {
  static void serialize(Packet& packet, std::uint32_t& value) { packet.doUInt32(value); }
  static void addProperty(PropertyContainer* container, std::uint32_t& value) {
    addPropertyDWORD(container, u"", &value);
  }
};
}  // namespace wire

// An engine call: BODY on any target with the arguments, everywhere.
template <std::uint32_t ID, auto BODY, typename... Args>
using EngineCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, XafBase, BODY, Args...>;

// An engine call that runs from a peer only while CHECK holds for its target and arguments.
template <std::uint32_t ID, auto BODY, auto CHECK, typename... Args>
struct CheckedEngineCallClass : RemoteCallClass<CheckedEngineCallClass<ID, BODY, CHECK, Args...>, ID,
                                                ON_SERVER_AND_CLIENTS, XafBase, BODY, Args...> {
  using CheckedEngineCallClass::RemoteCallClass::RemoteCallClass;
  bool isWellFormed() const override {
    if (!CheckedEngineCallClass::RemoteCallClass::isWellFormed()) return false;
    return std::apply([this](const auto&... arguments) { return CHECK(this->object(), arguments...); }, this->values);
  }
};
template <std::uint32_t ID, auto BODY, auto CHECK, typename... Args>
using CheckedEngineCall = typename remote_call_detail::Declared<CheckedEngineCallClass<ID, BODY, CHECK, Args...>>::Type;

// --- the calls ---
// XafBase::rpcDeleteChildren: the target's deleteChildren.
using DeleteChildrenRpc = CheckedEngineCall<0xae3f6255, &XafBase::deleteChildren, &hasDeletableChildren>;
// XafBase::rpcAddChild: the target's addChild (child).
using AddChildRpc =
    CheckedEngineCall<0x02468b57, &XafBase::addChild, &isAdoptableChild, wire::AnyObjectThatIs<XafBase>>;
// XafBase::rpcRemoveChild: the target's removeChild (child).
using RemoveChildRpc =
    CheckedEngineCall<0x98af025c, &XafBase::removeChild, &isRemovableChild, wire::AnyObjectThatIs<XafBase>>;
// XafBase::rpcPostReplicate: the target's netPostReplicate.
using PostReplicateRpc = EngineCall<0x67719ab0, &XafBase::netPostReplicate>;
// XafBase::rpcPostConstruct: the target's netPostConstruct.
using PostConstructRpc = EngineCall<0x9a4605a1, &XafBase::netPostConstruct>;
// XafBase::rpcSyncState: state.
using SyncStateRpc = CheckedEngineCall<0x21ae2a05, &syncState, &isStateFromPeer, wire::Int>;
// XafBase::rpcSetState: XafBase::local_setState (state, delay); the sender keeps the delay in
// single precision, and the receivers read it at 16-bit precision.
using SetStateRpc =
    CheckedEngineCall<0x7b13321b, &XafBase::local_setState, &isStateChangeFromPeer, wire::Int, wire::Float16OfDouble>;
// RootObject::rpcSeedRandom: seed.
using SeedRandomRpc = EngineCall<0xcfad751b, &seedSharedRandom, wire::UWord32>;
// RootObject::rpcDestroyObject, on the root (or on the object itself when there is no root):
// object.
using DestroyObjectRpc =
    CheckedEngineCall<0x4472ef3a, &destroyObject, &isDestroyableObject, wire::AnyObjectThatIs<XafBase>>;
