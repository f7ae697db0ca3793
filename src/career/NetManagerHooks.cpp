#include "career/NetManagerHooks.h"

#include "core/Packet.h"
#include "render/Context.h"
#include "render/GameGlobal.h"
#include "runtime/GameConfiguration.h"

NetManagerHooks* NetManagerHooks::find() {
  // The globals of a test may be plain Global, which has no net manager.
  auto* globals = dynamic_cast<GameGlobal*>(global);
  return globals ? dynamic_cast<NetManagerHooks*>(globals->netManager) : nullptr;
}

bool NetManagerHooks::takeMasterServerDatagram(Packet& datagram) {
  if (!global || !global->gameConfiguration) return false;
  const NetAddress& masterServer = global->gameConfiguration->masterServer;
  // The all-zero address means no master server is known; nothing can come from it.
  if (masterServer == NetAddress() || !(datagram.address == masterServer)) return false;
  if (NetManagerHooks* netManager = find()) netManager->onInGameMasterServerPacket(datagram);
  return true;
}
