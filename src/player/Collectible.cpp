/*
 * Gives an item to the first eligible ship circle that touches it, a choice only the server makes
 * in tick and announces with the collect call. onCollected adds the score, and on the server marks
 * the item deleted. The remaining methods are helpers for bouncing, picking a frame, removal below
 * the view and finding a player's weapon.
 */
#include "player/Collectible.h"

#include <cmath>

#include "core/BasicLink.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/ObjectRefNode.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "core/ServerSideScope.h"
#include "player/CollectibleCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/Weapon.h"
#include "runtime/Sound.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Collectible, GameObject, 0xc634e482)

Collectible::Collectible() { collisionSensitivity = REACH; }

Collectible::~Collectible() { reservedFor.set(nullptr); }

void Collectible::tick(double /*time*/, double /*dt*/) {
  ServerSideScope side;
  if (!side.runs()) return;
  const float reach = collisionSensitivity * boundsRadius;
  const PlayerRecord* reserved = reservedFor.get();
  for (BasicLink* link = GC->playerCircles.firstChild; link; link = link->next) {
    if (link->bDeleted) continue;
    auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target.get());
    if (!circle || !circle->bEnabled) continue;
    GameObject* ship = circle->owner.get();
    if (!ship || ship->bInvulnerable) continue;
    // A reserved item passes over the ships of other players.
    if (reserved && ship->owner.get() != reserved) continue;
    if (!circle->bPrimary || !circle->overlapsPoint(position, reach)) continue;
    CollectibleCollectRpc(this, circle).send();
    // One collect call per tick: if two ships touch the item, the first in list order gets it.
    return;
  }
}

void Collectible::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  PlayerRecord* player = reservedFor.get();
  packet.doPointer(player);
  // The packet works on a plain pointer, so after reading it has to be stored back into the
  // reference.
  if (!packet.isWriting()) reservedFor.set(player);
}

void Collectible::onCollected(CollisionCircle* circle) {
  PlayerRecord* player = collectorOf(circle);
  if (player && basePoints > 0) player->addScore(basePoints);
  if (ServerSideScope side; side.runs()) bDeleted = true;
}

void Collectible::setReservedFor(PlayerRecord* player) { CollectibleSetReservedForRpc(this, player).send(); }

// Needs a circle whose ship still exists. An owner that is no player record gives null, which
// onCollected accepts.
PlayerRecord* Collectible::collectorOf(CollisionCircle* circle) {
  GameObject* ship = circle ? circle->owner.get() : nullptr;
  XAF_ASSERT(ship != NULL);
  return dynamic_cast<PlayerRecord*>(ship->getOwner());
}

bool Collectible::server_bounce(Vector3f& velocity) {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const std::int32_t half = (graphics ? graphics->screenWidth : 800) / 2;
  bool bBounced = false;
  // Turns only an item moving outward; one still beyond the edge after a bounce keeps its new
  // direction.
  if (position.x < static_cast<float>(-half) && velocity.x < 0.0f) {
    velocity.x = std::fabs(velocity.x);
    bBounced = true;
  }
  if (position.x > static_cast<float>(half) && velocity.x > 0.0f) {
    velocity.x = -std::fabs(velocity.x);
    bBounced = true;
  }
  if (position.y < FLOOR_Y && velocity.y < 0.0f) {
    velocity.y = std::fabs(velocity.y);
    // Halves the whole velocity: (40, -100) leaves the floor as (20, 50). The upward speed left
    // decides whether the item is deleted.
    velocity = velocity * 0.5f;
    if (velocity.y < REST_SPEED) bDeleted = true;
    bBounced = true;
  }
  return bBounced && !bDeleted;
}

// Expects phase from 0 to 1. With 5 frames, 0.5 gives frame 2, and the last frame, 4, comes only
// at 1. The early return keeps count - 1 from wrapping at zero.
std::size_t Collectible::frameOf(float phase, std::size_t count) {
  if (count < 2) return 0;
  return static_cast<std::size_t>(phase * static_cast<float>(count - 1));
}

void Collectible::server_removeBelowView() {
  const XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  const std::int32_t half = (graphics ? graphics->screenHeight : 480) / 2;
  // An item above the lower edge stays, even when out of view at the top or sides.
  if (position.y >= static_cast<float>(-half)) return;
  if (!bHidden) calcVisibility();
  if (!bVisible) bDeleted = true;
}

// Writes *ship in every case, null when there is no player or ship; the weapon is then null too.
Weapon* Collectible::weaponOf(PlayerRecord* player, PlayerObject** ship) {
  *ship = player ? dynamic_cast<PlayerObject*>(player->ship.get()) : nullptr;
  return *ship ? (*ship)->weapon.get() : nullptr;
}
