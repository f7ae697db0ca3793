// The hints of a solo game: two-line tips on the HUD's hint lines and the ship's own remarks in its
// speech bubble. They run where the state changes run, on every machine; a network or two-player
// game shows neither.

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "player/PlayerObject.h"
#include "player/SessionRoot.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

void GameController::showTip(std::int32_t firstKey, std::int32_t secondKey, const UString& firstText,
                             const UString& secondText, double seconds) {
  if (!isLocalGame() || !global || !global->gameConfiguration->bInGameHelp) return;
  setMessage(MESSENGER_HINT, firstKey, seconds, firstText);
  // An empty second line leaves the line below as it is.
  if (secondKey != 0 || !secondText.empty()) setMessage(MESSENGER_HINT2, secondKey, seconds, secondText);
}

void GameController::soloPlayerSay(const UString& text, double seconds) {
  if (!isLocalGame()) return;
  PlayerInfo* player = sessionRoot().findSoloPlayerInfo();
  // A ship that is gone says nothing.
  if (auto* ship = player ? dynamic_cast<PlayerObject*>(player->ship.get()) : nullptr) ship->say(0, text, seconds);
}
