#pragma once
// The remote calls of Enemy, and the shapes of the calls every enemy class declares for itself.
// Each runs its body on the server and on every client; none may be sent by a client. Positions
// travel as x and y 16-bit floats, which the sender also runs with; z is 0.

#include <cstdint>

#include "enemy/Enemy.h"
#include "enemy/Navigator.h"
#include "net/RemoteCall.h"
#include "player/GameObject.h"

// Whether the enemy's construct body has not run yet: a second one from a peer would register a
// second Navigator and shift every later UID.
inline bool isUnconstructed(const Enemy& enemy) { return !enemy.navigator.get() && !enemy.carried.get(); }

// The target of an enemy class's construct call: a peer's second construct of it is malformed.
template <typename T>
using UnconstructedEnemy = TargetWhere<T, &isUnconstructed>;

inline void enemyOnHit(Enemy& enemy, const Vector3f& position, bool bFatal) {
  enemy.local_onHit(position.x, position.y, position.z, bFatal);
}

// An enemy class's construct: T::local_construct with the arguments given.
template <std::uint32_t ID, typename T, typename... Args>
using EnemyConstructCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<T>, &T::local_construct, Args...>;
// An enemy class's hit: position, fatal.
template <std::uint32_t ID, typename Target>
using EnemyOnHitCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &enemyOnHit, wire::Planar, wire::Bool>;
// An enemy class's death: killer (a game object, or null).
template <std::uint32_t ID, typename Target>
using EnemyOnDeathCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &Enemy::local_onDeath, wire::Object<GameObject>>;
// An enemy class's attack: position, kind.
template <std::uint32_t ID, typename Target>
using EnemyAttackCall = RemoteCall<ID, ON_SERVER_AND_CLIENTS, Target, &Enemy::local_attack, wire::Planar, wire::Int>;

// Registered for the wire; every subclass runs Enemy::local_construct from its own.
using EnemyConstructRpc = EnemyConstructCall<0xd138fa06, Enemy>;

// A call whose one argument is an object that a holder of the target takes (HOLDER gives it from
// the target; null when there is none). From a peer the object must be outside the tree and one
// the holder may take, as with a peer's own add of it to the holder.
template <std::uint32_t ID, typename Target, auto BODY, auto HOLDER, typename Form>
struct AdoptCallClass
    : RemoteCallClass<AdoptCallClass<ID, Target, BODY, HOLDER, Form>, ID, ON_SERVER_AND_CLIENTS, Target, BODY, Form> {
  using AdoptCallClass::RemoteCallClass::RemoteCallClass;
  bool isWellFormed() const override {
    if (!AdoptCallClass::RemoteCallClass::isWellFormed()) return false;
    const XafBase* adopted = this->template argument<0>();
    const XafBase* holder = std::invoke(HOLDER, this->object());
    return holder && !adopted->parent && holder->mayAdoptFromPeer(adopted);
  }
};
template <std::uint32_t ID, typename Target, auto BODY, auto HOLDER, typename Form>
using AdoptCall = typename remote_call_detail::Declared<AdoptCallClass<ID, Target, BODY, HOLDER, Form>>::Type;

inline const XafBase* carriedHolder(Enemy& enemy) { return enemy.carried.get(); }

// pickup. The enemy's carried holder takes it.
using EnemyAddCarriedRpc =
    AdoptCall<0x1918f764, Enemy, &Enemy::local_addCarried, &carriedHolder, wire::ObjectNotNull<XafBase>>;

using EnemySetHealthRpc = RemoteCall<0x46e46ca3, ON_SERVER_AND_CLIENTS, Enemy, &Enemy::local_setHealth, wire::Int>;
using EnemyOnHitRpc = EnemyOnHitCall<0xa4486ab0, Enemy>;
using EnemyOnDeathRpc = EnemyOnDeathCall<0x778f1a64, Enemy>;
using EnemyAttackRpc = EnemyAttackCall<0xbcb46619, Enemy>;
