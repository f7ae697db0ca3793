// The crossing waves: rockets and bugles, balloons, flying saucers and eggships, let in one at a
// time from a root group, each crossing the screen once. The builders run on every machine inside
// the build-wave state; the order in which they create their objects gives every machine the same
// UIDs, and the order of their draws from the shared generator gives them the same values, so
// neither may change. Each draw is a statement of its own: the order in which C++ evaluates two
// draws in one expression is not fixed.

#include <cmath>
#include <cstdint>

#include "core/MathUtils.h"
#include "enemy/Bugle.h"
#include "enemy/ChickenBalloon.h"
#include "enemy/EggShip.h"
#include "enemy/FlyingSaucer.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/Navigator.h"
#include "enemy/RocketGuided.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "render/Global.h"
#include "session/GameController.h"

namespace {

constexpr float HALF_WIDTH = GameController::HALF_SCREEN_WIDTH;
constexpr float HALF_HEIGHT = GameController::HALF_SCREEN_HEIGHT;
constexpr double TITLE_SECONDS = 3.0;

// ---- rockets and bugles ----

constexpr int TOP_ROCKETS = 12;
constexpr int SIDE_ROCKETS = 16;
constexpr float STRAIGHT_DOWN = 4.712389f;
constexpr int BUGLES = 8;
constexpr int BUGLE_PAIRS = 12;
// The bugles of a pair stand back to back, this far either side of the pair's centre.
constexpr float TWIN_OFFSET = 44.0f;
// Bugles and weaving eggships fill the bottom of the screen: a danger ring marks it.
const Vector3f BOTTOM_DANGER(0.0f, -0.9f * HALF_HEIGHT, 0.0f);
constexpr float BOTTOM_DANGER_RADIUS = 0.8f * HALF_WIDTH;

// ---- balloons, saucers and eggships ----

constexpr float BALLOON_TANGENT = 100.0f;
constexpr float BALLOON_RISE = 50.0f;  // above its height at the quarters of the screen
constexpr int WEAVING_EGGSHIPS = 15;
constexpr float FLYBY_SAFE_RADIUS = 100.0f;
// The fly-by eggships pass the centre this far on the far side with the safe ring, else on their
// own side.
constexpr float FLYBY_PASS_AROUND = -200.0f;
constexpr float FLYBY_PASS_BESIDE = 100.0f;
constexpr float FLYBY_EXIT_TANGENT = 200.0f;

// A title of two lines, on the messenger and the one below it, 3 s each.
void announceTitle(GameController& gc, std::int32_t messenger, std::int32_t firstKey, std::int32_t secondKey) {
  // A build without a role fails here as the creation of its first object would.
  XAF_ASSERT(THEROLE != NULL);
  gc.setMessage(messenger, firstKey, TITLE_SECONDS, UString());
  gc.setMessage(messenger + 1, secondKey, TITLE_SECONDS, UString());
}

// +1 for a draw of 0, else -1.
float sideOf(std::uint32_t draw) { return draw == 0 ? 1.0f : -1.0f; }

}  // namespace

// ---- shared parts ----

GroupDelay* GameController::createReleaseRoot(double shortest, double longest) {
  return create<GroupDelay>(0.0, shortest, longest);
}

// ---- rockets ----

GroupDelay* GameController::createRocketsTop(float interval, float homingSpeed) {
  announceTitle(*this, 2, WAVEMISSILESTRIKE, WAVEMISSILESTRIKEB);
  GroupDelay* root = createReleaseRoot(interval, interval);
  for (int i = 0; i < TOP_ROCKETS; ++i) {
    auto* rocket = create<RocketGuided>(homingSpeed);
    root->addWaitingMember(rocket);
    const float x = HALF_WIDTH * (1.8f * static_cast<float>(i) / static_cast<float>(TOP_ROCKETS - 1) - 0.9f);
    rocket->getNavigator()->setPlacement(Vector3f(x, 1.3f * HALF_HEIGHT, 0.0f), STRAIGHT_DOWN, 0.0f);
  }
  return root;
}

GroupDelay* GameController::createRocketsLeftRight(float interval, float homingSpeed) {
  announceTitle(*this, 2, WAVEMISSILESTRIKE, WAVEMISSILESTRIKEB);
  GroupDelay* root = createReleaseRoot(interval, interval);
  for (int i = 0; i < SIDE_ROCKETS; ++i) {
    // The right side first; each turns from up and across to down and across as i grows.
    const float s = i % 2 == 0 ? 1.0f : -1.0f;
    const float f = static_cast<float>(i) / static_cast<float>(SIDE_ROCKETS - 1);
    auto* rocket = create<RocketGuided>(homingSpeed);
    root->addWaitingMember(rocket);
    const Vector3f start(1.3f * s * HALF_WIDTH, HALF_HEIGHT * (0.75f - 1.5f * f), 0.0f);
    const float heading = QUARTER_TURN + s * (0.5f * QUARTER_TURN + f * QUARTER_TURN);
    rocket->getNavigator()->setPlacement(start, heading, 0.0f);
  }
  return root;
}

// ---- bugles ----

GroupDelay* GameController::createBuglesBottom(float shortestInterval, float longestInterval, float risingSpeed,
                                               float earliestAttack, float latestAttack, float attackPause) {
  announceTitle(*this, 1, WAVEEGGDRONEA, WAVEEGGDRONE);
  showWarningStrip(BOTTOM_DANGER, BOTTOM_DANGER_RADIUS, false);
  GroupDelay* root = createReleaseRoot(shortestInterval, longestInterval);
  NetRandom& random = THEROLE->netRandom;
  for (int i = 0; i < BUGLES; ++i) {
    // A bugle stands on the half of the screen behind it and fires across the other.
    const std::uint32_t side = random.getI(2);
    const float s = sideOf(side);
    const float offset = random.getF(0.9f);
    const float x = -s * offset * HALF_WIDTH;
    const float firstAttack = earliestAttack + random.getF(latestAttack - earliestAttack);
    auto* bugle =
        create<Bugle>(static_cast<std::int32_t>(s), static_cast<double>(firstAttack), static_cast<double>(attackPause));
    Navigator* navigator = bugle->getNavigator();
    navigator->setPlacement(Vector3f(x, -1.2f * HALF_HEIGHT, 0.0f), 0.0f, 0.0f);
    navigator->setRemoveWhenDone(true);
    addLine(*navigator, risingSpeed, Vector3f(x, 1.2f * HALF_HEIGHT, 0.0f));
    root->addWaitingMember(bugle);
  }
  return root;
}

GroupDelay* GameController::createTwinBuglesBottom(float shortestInterval, float longestInterval, float risingSpeed,
                                                   float earliestAttack, float latestAttack, float attackPause) {
  announceTitle(*this, 1, WAVEEGGDRONEA, WAVEEGGDRONE);
  showWarningStrip(BOTTOM_DANGER, BOTTOM_DANGER_RADIUS, false);
  GroupDelay* root = createReleaseRoot(shortestInterval, longestInterval);
  NetRandom& random = THEROLE->netRandom;
  for (int i = 0; i < BUGLE_PAIRS; ++i) {
    const float x = HALF_WIDTH * (random.getF(1.6f) - 0.8f);
    Group* pair = createPlainGroup();
    Navigator* climbing = pair->getNavigator();
    climbing->setRemoveWhenDone(true);
    climbing->setPlacement(Vector3f(x, -1.2f * HALF_HEIGHT, 0.0f), 0.0f, 0.0f);
    addLine(*climbing, risingSpeed, Vector3f(x, 1.2f * HALF_HEIGHT, 0.0f));
    // Both fire at the same moments, away from each other.
    const float firstAttack = earliestAttack + random.getF(latestAttack - earliestAttack);
    for (const std::int32_t side : {-1, 1}) {
      auto* bugle = create<Bugle>(side, static_cast<double>(firstAttack), static_cast<double>(attackPause));
      bugle->getNavigator()->setPlacement(Vector3f(TWIN_OFFSET * static_cast<float>(side), 0.0f, 0.0f), 0.0f, 1.0f);
      pair->addMember(bugle);
    }
    root->addWaitingMember(pair);
  }
  return root;
}

// ---- balloons and saucers ----

GroupDelay* GameController::createBalloons(std::int32_t count, float interval, float lowestSpeed, float highestSpeed,
                                           std::int32_t lowestStage, std::int32_t highestStage) {
  announceWave(WAVEBALLOON);
  GroupDelay* root = createReleaseRoot(interval, interval);
  NetRandom& random = THEROLE->netRandom;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t side = random.getI(2);
    const float s = sideOf(side);
    const float height = random.getF(1.0f) - 0.25f;
    const float y = HALF_HEIGHT * height;
    // A range of one stage still takes its draw, which is always 0.
    const auto stages = static_cast<std::uint32_t>(highestStage - lowestStage + 1);
    const auto stage = lowestStage + static_cast<std::int32_t>(random.getI(stages));
    auto* balloon = create<ChickenBalloon>(stage);
    balloon->getNavigator()->setRemoveWhenDone(true);
    const float speed = lowestSpeed + random.getF(highestSpeed - lowestSpeed);
    // Up at the quarters of the screen, back down at the centre and the far edge.
    const Vector3f tangent(BALLOON_TANGENT * s, 0.0f, 0.0f);
    addPath(*balloon, speed, false, -1.0f,
            {{Vector3f(-1.1f * s * HALF_WIDTH, y, 0.0f), tangent},
             {Vector3f(-0.5f * s * HALF_WIDTH, y + BALLOON_RISE, 0.0f), tangent},
             {Vector3f(0.0f, y, 0.0f), tangent},
             {Vector3f(0.5f * s * HALF_WIDTH, y + BALLOON_RISE, 0.0f), tangent},
             {Vector3f(1.1f * s * HALF_WIDTH, y, 0.0f), tangent}});
    root->addWaitingMember(balloon);
  }
  return root;
}

GroupDelay* GameController::createFlyingSaucers(std::int32_t count, float shortestInterval, float longestInterval,
                                                float lowestSpeed, float highestSpeed) {
  announceWave(WAVESAUCERS);
  GroupDelay* root = createReleaseRoot(shortestInterval, longestInterval);
  NetRandom& random = THEROLE->netRandom;
  for (std::int32_t i = 0; i < count; ++i) {
    const float y = HALF_HEIGHT * (random.getF(1.25f) - 0.5f);
    const auto variant = static_cast<std::int32_t>(random.getI(FlyingSaucer::VARIANT_COUNT));
    // The bigger the saucer, the faster; a quarter of the range a size.
    const float speed = lowestSpeed + (highestSpeed - lowestSpeed) * static_cast<float>(variant) /
                                          static_cast<float>(FlyingSaucer::VARIANT_COUNT);
    auto* saucer = create<FlyingSaucer>(variant);
    Navigator* navigator = saucer->getNavigator();
    navigator->setRemoveWhenDone(true);
    navigator->setPlacement(Vector3f(-1.2f * HALF_WIDTH, y, 0.0f), 0.0f, 0.0f);
    addLine(*navigator, speed, Vector3f(1.2f * HALF_WIDTH, y, 0.0f));
    root->addWaitingMember(saucer);
  }
  return root;
}

// ---- eggships ----

GroupDelay* GameController::createSinusoidalEggships(float shortestInterval, float longestInterval, float lowestSpeed,
                                                     float highestSpeed) {
  announceWave(WAVEEGGSHIPSIN);
  showWarningStrip(BOTTOM_DANGER, BOTTOM_DANGER_RADIUS, false);
  GroupDelay* root = createReleaseRoot(shortestInterval, longestInterval);
  NetRandom& random = THEROLE->netRandom;
  for (int i = 0; i < WEAVING_EGGSHIPS; ++i) {
    const float x = HALF_WIDTH * (random.getF(1.6f) - 0.8f);
    const float swing = random.getF(100.0f) + 25.0f;
    auto* ship = create<EggShip>();
    ship->getNavigator()->setRemoveWhenDone(true);
    root->addWaitingMember(ship);
    const float speed = lowestSpeed + random.getF(highestSpeed - lowestSpeed);
    // Up its column, swinging out to the right and back, then to the left, four times.
    const Vector3f out(swing, 50.0f, 0.0f);
    const Vector3f back(-swing, 50.0f, 0.0f);
    addPath(*ship, speed, false, -1.0f,
            {{Vector3f(x, -1.3f * HALF_HEIGHT, 0.0f), out},
             {Vector3f(x, -0.6f * HALF_HEIGHT, 0.0f), back},
             {Vector3f(x, 0.0f, 0.0f), out},
             {Vector3f(x, 0.6f * HALF_HEIGHT, 0.0f), back},
             {Vector3f(x, 1.3f * HALF_HEIGHT, 0.0f), out}});
  }
  return root;
}

GroupDelay* GameController::createFlybyEggships(std::int32_t count, float interval, float speed, bool bSafeZone) {
  announceWave(WAVEEGGSHIPFLYBY);
  if (bSafeZone) showWarningStrip(Vector3f(), FLYBY_SAFE_RADIUS, true);
  GroupDelay* root = createReleaseRoot(interval, interval);
  NetRandom& random = THEROLE->netRandom;
  const float right = 1.3f * HALF_WIDTH;
  const float top = 1.3f * HALF_HEIGHT;
  const float pass = bSafeZone ? FLYBY_PASS_AROUND : FLYBY_PASS_BESIDE;
  const Vector3f passTangent(0.0f, bSafeZone ? 300.0f : 150.0f, 0.0f);
  for (std::int32_t e = 0; e < count; ++e) {
    // Even ships rise from the bottom right corner and leave to the upper right; odd ones mirror them.
    const float s = e % 2 == 0 ? 1.0f : -1.0f;
    const float angle = random.getF(QUARTER_TURN);
    Vector3f exit = rayToRectEdge(Vector3f(), angle, -right, top, right, -top);
    exit.x *= s;
    auto* ship = create<EggShip>();
    ship->getNavigator()->setRemoveWhenDone(true);
    root->addWaitingMember(ship);
    addPath(*ship, speed, false, -1.0f,
            {{Vector3f(right * s, -top, 0.0f), Vector3f(-100.0f * s, 100.0f, 0.0f)},
             {Vector3f(s * pass, 0.0f, 0.0f), passTangent},
             {exit, Vector3f(FLYBY_EXIT_TANGENT * s * std::cos(angle), FLYBY_EXIT_TANGENT * std::sin(angle), 0.0f)}});
  }
  return root;
}
