/*
 * Fills in the game's name and version and supplies the record's behaviour while no score table is
 * stored.
 */
#include "runtime/GameConfiguration.h"

#include "core/PlatformUtils.h"

GameConfiguration::GameConfiguration() {
  gameName.store(GAME_NAME);
  gameVersion.store(GAME_VERSION);
}

std::int32_t GameConfiguration::addHighScore(std::int32_t, std::int32_t, std::int32_t, bool, const UString&) {
  // Without the stored table no entry is kept, so none is highlighted.
  return -1;
}

void GameConfiguration::unbindKey(std::int32_t code) {
  for (auto* bindings :
       {&keyLeft, &keyRight, &keyUp, &keyDown, &keyFire, &keyMissile, &joystickFire, &joystickMissile, &joystickMenu})
    for (std::int32_t& bound : *bindings)
      if (bound == code) bound = 0;
  // Both players share one chat key, so it is tested apart from the per-player arrays.
  if (keyChat == code) keyChat = 0;
}
