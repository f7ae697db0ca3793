// The classic grids: chickens fly in one by one along curved paths and settle into a rectangular
// formation of eight columns and three rows that sways slowly from side to side. The builders run
// on every machine inside the build-wave state and draw nothing at random; the order in which
// they create their objects is what gives every machine the same UIDs, so it must not change.

#include <algorithm>

#include "enemy/Chicken.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "session/GameController.h"

namespace {

constexpr float HALF_WIDTH = GameController::HALF_SCREEN_WIDTH;
constexpr float HALF_HEIGHT = GameController::HALF_SCREEN_HEIGHT;
// The formation's slots, relative to the swaying group.
constexpr int COLUMNS = 8;
constexpr int ROWS = 3;
constexpr float SWAY_SPEED = 25.0f;  // units per second
constexpr float SWAY_REACH = 100.0f;

float slotX(int column) { return -250.0f + 500.0f * static_cast<float>(column) / 7.0f; }
float slotY(int row) { return 170.0f - 75.0f * static_cast<float>(row); }

// The refills take the next skin, up to the last one.
std::int32_t nextSkin(std::int32_t skin) { return std::min(skin + 1, Chicken::SKIN_COUNT - 1); }

}  // namespace

// ---- shared parts ----

Group* GameController::createPlainGroup() { return create<Group>(); }

GroupFirstN* GameController::createOneAtATime() { return createFirstN(1); }

GroupFirstN* GameController::createFirstN(std::int32_t active) { return create<GroupFirstN>(active); }

void GameController::addLine(Navigator& navigator, float speed, const Vector3f& target) {
  createObjectWith<MotionLine>(&navigator, [&](MotionLine& line) { line.setTarget(speed, false, target); });
}

Group* GameController::createSwayingGroup(float firstX) {
  Group* group = createPlainGroup();
  Navigator* navigator = group->getNavigator();
  navigator->setLoop(true);
  for (const float x : {firstX, -firstX}) addLine(*navigator, SWAY_SPEED, Vector3f(x, 0.0f, 0.0f));
  return group;
}

void GameController::addPath(Enemy& enemy, float speed, bool bRate, float targetWeight,
                             const std::vector<PathPoint>& points) {
  MotionBezier* path = MotionBezier::spawn(speed, bRate);
  for (const PathPoint& point : points) path->addSegment(point.position, point.tangent);
  path->targetWeight = targetWeight;
  enemy.getNavigator()->rpcAddChild(path);
}

void GameController::addEntryPath(Enemy& chicken, float rate, std::initializer_list<PathPoint> points) {
  // The chicken ends in its slot, moving with the formation.
  addPath(chicken, rate, true, 1.0f, points);
}

GroupFirstN* GameController::createGridLine(Group& formation) {
  GroupFirstN* line = createOneAtATime();
  formation.addMember(line);
  return line;
}

GroupDelay* GameController::createGridSet(double firstDelay, double interval) {
  return create<GroupDelay>(firstDelay, interval, interval);
}

Chicken* GameController::createGridChicken() { return create<Chicken>(); }

// ---- the three grids ----

Group* GameController::createClassicInitial(bool bMirrored) {
  const float s = bMirrored ? -1.0f : 1.0f;
  Group* group = createSwayingGroup(-SWAY_REACH * s);
  GroupDelay* fill = createGridSet(0.0, 0.1);
  group->addMember(fill);
  for (int column = 0; column < COLUMNS; ++column) {
    for (int row = 0; row < ROWS; ++row) {
      Chicken* chicken = createGridChicken();
      chicken->setBanking(true);
      fill->addWaitingMember(chicken);
      // Low in from one side, along the bottom, up the far side and curled into the slot.
      addEntryPath(*chicken, 0.35f,
                   {{Vector3f(-1.1f * HALF_WIDTH * s, -0.95f * HALF_HEIGHT, 0.0f), Vector3f(10.0f * s, 0.0f, 0.0f)},
                    {Vector3f(0.0f, -0.95f * HALF_HEIGHT, 0.0f), Vector3f(200.0f * s, 0.0f, 0.0f)},
                    {Vector3f(0.9f * HALF_WIDTH * s, -0.25f * HALF_HEIGHT, 0.0f), Vector3f(0.0f, 200.0f, 0.0f)},
                    {Vector3f(s * slotX(column), slotY(row), 0.0f), Vector3f(0.0f, 100.0f, 0.0f)}});
    }
  }
  return group;
}

Group* GameController::createClassicHorizontal() {
  Group* group = createSwayingGroup(SWAY_REACH);
  for (int row = 0; row < ROWS; ++row) {
    GroupFirstN* line = createGridLine(*group);
    const float s = row == 1 ? 1.0f : -1.0f;
    const auto r = static_cast<float>(row);
    std::int32_t skin = classicSkinByPlanet[planetIndex()];
    for (int set = 0; set < 2; ++set) {
      GroupDelay* fill = createGridSet(0.5 * row, 0.25);
      line->addWaitingMember(fill);
      for (int column = 0; column < COLUMNS; ++column) {
        Chicken* chicken = createGridChicken();
        chicken->setSkin(skin);
        fill->addWaitingMember(chicken);
        addEntryPath(*chicken, 0.5f,
                     {{Vector3f(1.1f * HALF_WIDTH * s, 310.0f - 400.0f * r / 3.0f, 0.0f),
                       Vector3f(0.0f, -300.0f + 200.0f * r, 0.0f)},
                      {Vector3f(s * slotX(column), slotY(row), 0.0f), Vector3f(0.0f, 100.0f, 0.0f)}});
      }
      skin = nextSkin(skin);
    }
  }
  return group;
}

Group* GameController::createClassicVertical() {
  Group* group = createSwayingGroup(SWAY_REACH);
  for (int column = 0; column < COLUMNS; ++column) {
    GroupFirstN* line = createGridLine(*group);
    // Each half enters from its own side; d counts from the edge, so the centre columns come first.
    const float s = column >= COLUMNS / 2 ? 1.0f : -1.0f;
    const int depth = column < COLUMNS / 2 ? column : COLUMNS - 1 - column;
    const auto d = static_cast<float>(depth);
    std::int32_t skin = classicSkinByPlanet[planetIndex()];
    for (int set = 0; set < 3; ++set) {
      GroupDelay* fill = createGridSet((3 - depth) * 0.5, 0.25);
      line->addWaitingMember(fill);
      for (int row = 0; row < ROWS; ++row) {
        Chicken* chicken = createGridChicken();
        chicken->setSkin(skin);
        fill->addWaitingMember(chicken);
        addEntryPath(*chicken, 0.5f,
                     {{Vector3f(1.1f * HALF_WIDTH * s, 200.0f - 200.0f * d / 3.0f, 0.0f),
                       Vector3f(-50.0f * d * s, -50.0f * d, 0.0f)},
                      {Vector3f(slotX(column), slotY(row), 0.0f), Vector3f(0.0f, 100.0f, 0.0f)}});
      }
      skin = nextSkin(skin);
    }
  }
  return group;
}
