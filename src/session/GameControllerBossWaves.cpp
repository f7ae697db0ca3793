// The boss waves: the last wave of every planet announces its boss and makes it, or them, in the
// wave group. Like every builder it runs on every machine in the same order, so the bosses get the
// same UIDs everywhere.

#include <array>
#include <cstdint>

#include "enemy/GroupDelay.h"
#include "enemy/boss/BossChickenA.h"
#include "enemy/boss/BossChickenB.h"
#include "enemy/boss/BossChickenC.h"
#include "enemy/boss/BossClothesA.h"
#include "enemy/boss/BossClothesB.h"
#include "enemy/boss/BossClothesC.h"
#include "enemy/boss/BossMotherHen.h"
#include "enemy/boss/BossSphereship.h"
#include "enemy/boss/BossUfoA.h"
#include "enemy/boss/BossUfoB.h"
#include "enemy/boss/BossUfoC.h"
#include "enemy/boss/BossUfoD.h"
#include "enemy/boss/BossYolkA.h"
#include "generated/TextKey.h"
#include "player/PeerValues.h"
#include "session/GameController.h"

namespace {

constexpr double TITLE_SECONDS = 3.0;

// A boss's announcement: its title on messenger 2 and a line under it (0: none).
struct BossTitles {
  std::int32_t title;
  std::int32_t footnote = 0;
  std::int32_t footnoteMessenger = GameControllerInterface::MESSENGER_SUBTITLE;
  double footnoteSeconds = TITLE_SECONDS;
};

// By planet. The first UFO's footnote is a hint, on the lower hint line and for longer.
const std::array<BossTitles, GameControllerInterface::PLANET_COUNT> BOSS_TITLES = {{
    {BOSSCHICKENA},
    {BOSSUCOA, BOSSUCOA2, GameControllerInterface::MESSENGER_HINT2, 5.0},
    {BOSSHEN, BOSSHEN2},
    {BOSSCLOTHESA, BOSSCLOTHESA2},
    {BOSSUCOB, BOSSUCOB2},
    {BOSSMYSTERY1, BOSSMYSTERY},
    {BOSSCHICKENB},
    {BOSSUCOC, BOSSUCOC2},
    {BOSSCLOTHESB, BOSSCLOTHESB2},
    {BOSSCHICKENC},
    {BOSSUCOD},
    {BOSSCLOTHESC},
    {BOSSYOLK, BOSSYOLK2},
}};

// Where the chicken bosses come down: across the screen, in fractions of the half width.
constexpr std::array<float, 2> PAIR_ENTRIES = {-0.5f, 0.5f};
constexpr std::array<float, 4> FOUR_ENTRIES = {-0.75f, -0.25f, 0.25f, 0.75f};
// The sphere ship's danger ring, low on the screen.
const Vector3f SPHERE_DANGER(0.0f, -0.4f * 2.0f * GameController::HALF_SCREEN_HEIGHT, 0.0f);
constexpr float SPHERE_DANGER_RADIUS = 100.0f;

}  // namespace

void GameController::helper_createBossWave(GroupDelay& waveGroup) {
  if (!PeerValues::isPlanet(planet)) return;
  const BossTitles& titles = BOSS_TITLES[static_cast<std::size_t>(planet)];
  setMessage(MESSENGER_TITLE, titles.title, TITLE_SECONDS, UString());
  if (titles.footnote) setMessage(titles.footnoteMessenger, titles.footnote, titles.footnoteSeconds, UString());
  switch (planet) {
    case 0:
      waveGroup.addWaitingMember(create<BossChickenA>(0.0f));
      break;
    case 1:
      waveGroup.addWaitingMember(create<BossUfoA>());
      break;
    case 2:
      waveGroup.addWaitingMember(create<BossMotherHen>());
      break;
    case 3:
      waveGroup.addWaitingMember(create<BossClothesA>());
      break;
    case 4:
      waveGroup.addWaitingMember(create<BossUfoB>());
      break;
    case 5:
      waveGroup.addWaitingMember(create<BossSphereship>());
      showWarningStrip(SPHERE_DANGER, SPHERE_DANGER_RADIUS, false);
      break;
    case 6:
      for (float entry : PAIR_ENTRIES) waveGroup.addWaitingMember(create<BossChickenB>(entry * HALF_SCREEN_WIDTH));
      break;
    case 7:
      waveGroup.addWaitingMember(create<BossUfoC>());
      break;
    case 8:
      waveGroup.addWaitingMember(create<BossClothesB>());
      break;
    case 9:
      for (float entry : FOUR_ENTRIES) waveGroup.addWaitingMember(create<BossChickenC>(entry * HALF_SCREEN_WIDTH));
      break;
    case 10:
      waveGroup.addWaitingMember(create<BossUfoD>());
      break;
    case 11:
      waveGroup.addWaitingMember(create<BossClothesC>());
      break;
    default:
      waveGroup.addWaitingMember(create<BossYolkA>());
      break;
  }
}
