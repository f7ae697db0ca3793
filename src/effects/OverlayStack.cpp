/*
 * Connects a replicated stack type to a local player of scenes. The type arrives by remote call or
 * inside a packet, netPostReplicate builds the player from it where client-side work runs, and
 * each tick advances the player until it reports that nothing is left. A tick without a player
 * finishes the overlay.
 */
#include "effects/OverlayStack.h"

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "effects/OverlayStackCalls.h"
#include "effects/cutscene/ContextCutscene.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(OverlayStack, ContextOverlay, StoryOverlay::CLASS_ID)

namespace {

ScreenTransition* screenTransition() {
  return global && global->contextManager ? global->contextManager->transitionOverlay : nullptr;
}

}  // namespace

OverlayStack::OverlayStack() { bNavigation = false; }

OverlayStack::~OverlayStack() = default;

void OverlayStack::setType(std::int32_t newType) {
  // A bad type here is the program's own error and fatal; one read from a packet only marks that
  // packet malformed.
  if (!PeerValues::isStackType(newType)) XAF_FATAL(u"Unknown overlay stack");
  OverlayStackSetTypeRpc(this, newType).send();
}

void OverlayStack::local_setType(std::int32_t newType) { type = newType; }

void OverlayStack::serializeFields(Packet& packet) {
  ContextOverlay::serializeFields(packet);
  // The same call reads or writes depending on the packet's direction, so the check below applies
  // to reading alone.
  packet.doInt(type);
  // 0 until the type call: a stack sent before it has none yet.
  if (!packet.isWriting() && type != 0 && !PeerValues::isStackType(type)) {
    packet.markMalformed();
    type = 0;
  }
}

void OverlayStack::netPostReplicate() {
  ContextOverlay::netPostReplicate();
  ClientSideScope side;
  // Listed once, and only with a type: the program's own types are checked when they are sent,
  // and a peer's bad one never got here. Without a type the stack finishes at its first tick.
  if (!side.runs() || player || !PeerValues::isStackType(type)) return;
  player = std::make_unique<CutscenePlayer>(type, screenTransition());
}

bool OverlayStack::wasSkipReleased() {
  XafInput& keys = *xaf->pXafInput;
  if (keys.isAnyContactReleased()) return true;
  // Without a configuration only a touch can skip.
  if (!global || !global->gameConfiguration) return false;
  const GameConfiguration& config = *global->gameConfiguration;
  for (std::size_t set = 0; set < GameConfiguration::PLAYERS; ++set)
    if (keys.wasKeyReleased(config.keyFire[set]) || keys.wasKeyReleased(config.joystickFire[set])) return true;
  return false;
}

void OverlayStack::tickContents(double time, double dt) {
  ContextOverlay::tickContents(time, dt);
  // While the chat entry is open, a fire key may be part of the typing, so releases are ignored.
  const bool bSkip = !isChatEntryOpen() && wasSkipReleased();
  if (!player || !player->frame(bSkip)) bFinished = true;
}

void OverlayStack::renderContents() {
  ContextOverlay::renderContents();
  if (player) player->render();
}

void OverlayStack::onDeactivate(bool bFinal) {
  ContextOverlay::onDeactivate(bFinal);
  // A deactivation that is not final leaves the scene and the music running.
  if (!bFinal) return;
  if (player)
    if (ContextCutscene* scene = player->getCurrent()) scene->onDeactivate(true);
  ContextCutscene::musicOut(1.0);
}
