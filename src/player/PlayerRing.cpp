/*
 * Runs a timed shield ring around a player's ship. The construct call gives it an owner and a
 * duration, and tick then counts timeLeft down, from which the radii, the fade and the server's
 * deletion all follow. Clients shape the mesh and move it to the ship; netPostReplicate picks the
 * frame from the owner's player ID.
 */
#include "player/PlayerRing.h"

#include <algorithm>
#include <cmath>

#include "core/ClientSideScope.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "player/AddonCalls.h"
#include "player/Bullet.h"
#include "player/PlayerRecord.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SegmentedQuad.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(PlayerRing, Addon, 0xd42693c2)

PlayerRing::PlayerRing() : ring(new SegmentedQuad) {
  bShield = true;
  bOwnsSkin = true;
  // Both pointers name one mesh, owned through pSkin, so ring must not be deleted separately.
  pSkin = ring;
  ring->segmentCount = Bullet::isDetailHigh() ? SEGMENTS : LOW_DETAIL_SEGMENTS;
  // One vertex pair per segment edge plus a closing pair: 64 segments need 130 vertices, 32 need
  // 66. The segment count must be set first.
  ring->vertexBuffer.resize(static_cast<std::size_t>(2 * ring->segmentCount + 2));
  ring->setSkinRing(findQuad(u"ring:0"), TEXTURE_REPEATS);
}

void PlayerRing::tick(double /*time*/, double dt) {
  timeLeft = std::max(0.0, timeLeft - dt);
  if (ServerSideScope side; side.runs() && timeLeft <= 0.0) bDeleted = true;
  ClientSideScope side;
  if (!side.runs()) return;
  // At BURST_TIME the cosine's argument is π, so v is 0 and both layouts below give radii 0 and
  // 50: the burst starts without a jump. At time 0, v is 1 and the radii are 400 and 850.
  const float v = 0.5f * std::cos(8.0f * static_cast<float>(timeLeft)) + 0.5f;
  if (timeLeft > BURST_TIME) {
    ring->layoutRing(25.0f * v, 50.0f + 50.0f * v);
  } else {
    ring->layoutRing(400.0f * v, 50.0f + 800.0f * v);
    // The clamp above and this branch keep the result within 0 to 255, so it fits the top byte;
    // half the burst left gives 127.
    const auto alpha = static_cast<std::uint32_t>(255.0 * timeLeft / BURST_TIME);
    color = UColor((color.argb & 0x00ffffffu) | alpha << 24);
  }
  PlayerRecord* player = getOwner() ? getOwnerRecord() : nullptr;  // an owner is required
  const Renderable* ship = player ? xafCast<Renderable>(player->ship.get()) : nullptr;
  if (ship) setPosition(ship->position);
}

void PlayerRing::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  auto left = static_cast<float>(timeLeft);
  packet.doFloat16(left);
  // Only a reader takes the 16-bit value back; the writer keeps its full-precision time.
  if (!packet.isWriting()) timeLeft = left;
}

// Each player's ring has its own colour; an ID beyond the frames wraps round them.
void PlayerRing::netPostReplicate() {
  const auto* player = dynamic_cast<PlayerRecord*>(owner.get());
  const Texture* frames = findTexture(u"ring");
  const auto count = static_cast<std::int32_t>(frames->skins.size());
  // Leaving here avoids a modulo by zero and keeps the frame set in the constructor.
  if (count == 0) return;
  const std::int32_t playerID = player ? player->playerID : 0;
  // Adding count keeps negative IDs in range: with 4 frames, ID 5 gives 1 and ID -1 gives 3.
  const std::int32_t index = (playerID % count + count) % count;
  const auto* frame = dynamic_cast<const Quad*>(frames->skins[static_cast<std::size_t>(index)].get());
  if (frame) ring->setSkinRing(frame, TEXTURE_REPEATS);
}

void PlayerRing::construct(XafBase* newOwner, float duration) {
  PlayerRingConstructRpc(this, newOwner, duration).send();
}

void PlayerRing::local_construct(XafBase* newOwner, double duration) {
  setOwner(newOwner);
  timeLeft = duration;
  if (ServerSideScope side; side.runs()) bHidden = true;
}
