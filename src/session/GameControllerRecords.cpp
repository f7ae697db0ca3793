// What a solo game leaves in the player's profile: the career medals of each wave and planet, the
// game's end (the mission, the career statistics, the high score) and the saved games. All of it
// is the server's, and none of it happens in a network or two-player game.

#include <cstdint>
#include <memory>

#include "core/ErrorManager.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "net/NetRole.h"
#include "player/SessionRoot.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

namespace {

// The medal of a multikill this large or larger.
constexpr std::int32_t MEDAL_MULTIKILL = 30;

// At least MEDAL_MIN_DENOMINATOR items counted, and at least nine tenths of them achieved; in whole
// numbers, so that 9 of 10 passes exactly.
bool isNinetyPercent(std::int32_t achieved, std::int32_t counted) {
  return counted >= MEDAL_MIN_DENOMINATOR &&
         10 * static_cast<std::int64_t>(achieved) >= 9 * static_cast<std::int64_t>(counted);
}

}  // namespace

void GameController::awardMedals(bool bPlanetFinished) {
  ServerSideScope side;
  if (!side.runs() || !isLocalGame()) return;
  ProfileManager& profiles = SessionRoot::profiles();
  std::int32_t tally = 0;
  auto award = [&](std::int32_t medal, bool bEarned) {
    if (!bEarned) return;
    profiles.awardMedal(medal);
    tally += 1;
  };
  award(MEDAL_WAVE_30_MULTIKILL, waveStats.largestMultikill >= MEDAL_MULTIKILL);
  award(MEDAL_WAVE_90_COINS, isNinetyPercent(waveStats.coinsCollected, waveStats.coinsSpawned));
  award(MEDAL_WAVE_90_ACCURACY, isNinetyPercent(waveStats.shotsImpacted, waveStats.shotsFired));
  award(MEDAL_WAVE_90_FOOD, isNinetyPercent(waveStats.foodCollected, waveStats.foodSpawned));
  // As planet 1 begins, the planet that ended was the one-wave prologue.
  if (bPlanetFinished && planet != 1) {
    award(MEDAL_PLANET_90_KILL_RATIO, isNinetyPercent(planetStats.enemiesKilled, planetStats.enemiesSpawned));
    award(MEDAL_PLANET_NO_DEATHS, planetStats.livesLost == 0);
    award(MEDAL_PLANET_NO_MISSILES, planetStats.missilesUsed == 0);
    award(MEDAL_PLANET_NO_POWERUPS, planetStats.powerupsSpawned > 0 && planetStats.powerupsCollected == 0);
  }
  if (tally > 0) sessionRoot().findSoloPlayerInfo()->giveBonus(PlayerInfo::BONUS_CAREER_MEDALS, tally);
}

void GameController::recordGameEnd(bool bWon) {
  ServerSideScope side;
  if (!side.runs() || !isLocalGame()) return;
  waveStats.missionsFlown += 1;
  if (bWon) waveStats.missionsCompleted += 1;
  planetStats.merge(waveStats);
  gameStats.merge(waveStats);
  ProfileManager& profiles = SessionRoot::profiles();
  const bool bValid = taintCount == 0;
  if (bValid) {
    ProfileManager::StatsImage image = profiles.getCareerStatsImage();
    Stats career;
    career.load(image.data());
    career.merge(gameStats);
    career.store(image.data());
    profiles.setCareerStatsImage(image);
  }
  XAF_ASSERT(global != NULL);
  const PlayerInfo* solo = sessionRoot().findSoloPlayerInfo();
  global->highlightedHighScore = global->gameConfiguration->addHighScore(
      solo->score, wave, difficulty, bValid, profiles.getProfileName(profiles.currentProfile));
  profiles.clearSavegame(SAVEGAME_WAVE);
  if (bWon) profiles.clearSavegame(SAVEGAME_PLANET);
}

void GameController::saveProgress(bool bNewPlanet) {
  ServerSideScope side;
  if (!side.runs() || !isLocalGame()) return;
  MyRootObject& root = sessionRoot();
  PlayerInfo* solo = root.findSoloPlayerInfo();
  ProfileManager& profiles = SessionRoot::profiles();
  // Kind 0 holds the position after this wave with the statistics; kind 1 the start of the planet
  // just reached, without them.
  auto save = [&](std::int32_t kind, const UString& line) {
    SessionRoot::printLine(u"GameController::local_onStateChange", line);
    auto& saved = root.savedGames[static_cast<std::size_t>(kind)];
    saved = std::make_unique<Packet>(PACKET_FILTER_1);
    serializeSavegame(kind == SAVEGAME_PLANET, *saved);
    solo->serializeSavegame(kind, *saved);
    profiles.saveSavegamePacket(kind, *saved);
  };
  save(SAVEGAME_WAVE, formatString(u"Saving progress: WAVE (%d)", wave));
  if (bNewPlanet) save(SAVEGAME_PLANET, formatString(u"Saving progress: PLANET (%d)", planet));
}
