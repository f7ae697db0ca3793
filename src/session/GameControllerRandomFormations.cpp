// The random formations: reinforcement squads falling at random places, kamikaze chickens waiting
// around the screen, wandering triangles and grids, and rings turning at random points. Unlike the
// grids and the curved formations these draw from the role's shared generator, so the order of the
// draws is as much part of every machine's agreement as the order in which the objects are
// created: one draw per statement, in the order written here, never reordered.

#include <cmath>

#include "core/MathUtils.h"
#include "enemy/Chicken.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/GroupRandomMotion.h"
#include "enemy/MotionLine.h"
#include "enemy/MotionSpin.h"
#include "enemy/Navigator.h"
#include "generated/TextKey.h"
#include "net/NetRole.h"
#include "render/Global.h"
#include "session/GameController.h"

namespace {

constexpr float HALF_WIDTH = GameController::HALF_SCREEN_WIDTH;
constexpr float HALF_HEIGHT = GameController::HALF_SCREEN_HEIGHT;
constexpr float QUARTER_WIDTH = 0.5f * HALF_WIDTH;
constexpr float HALF_TURN = 0.5f * FULL_TURN;
constexpr double ANNOUNCEMENT_SECONDS = 3.0;
// Entry tangents: straight down, straight up, and the short one that settles a chicken in its slot.
const Vector3f DOWN(0.0f, -200.0f, 0.0f);
const Vector3f UP(0.0f, 200.0f, 0.0f);
const Vector3f SETTLE(0.0f, -2.0f, 0.0f);

// ---- the reinforcements ----

constexpr double SQUAD_INTERVAL = 3.0;  // seconds between two squads
// A squad's x is this share of the half width, drawn from -0.8 up to 0.8.
constexpr float SQUAD_SPREAD = 1.6f;
// It falls from this share of the half height above the centre to this share below it.
constexpr float SQUAD_TOP = 1.1f;
constexpr float SQUAD_BOTTOM = -1.3f;
constexpr float CLIMB_RATE = 0.75f;  // of a climb per second

// ---- the kamikazes ----

// The kamikazes wait on the edge of this rectangle, just outside the screen.
constexpr float KAMIKAZE_REACH = 1.1f;
constexpr float KAMIKAZE_LEFT = -KAMIKAZE_REACH * HALF_WIDTH;
constexpr float KAMIKAZE_TOP = KAMIKAZE_REACH * HALF_HEIGHT;
constexpr float KAMIKAZE_RIGHT = KAMIKAZE_REACH * HALF_WIDTH;
constexpr float KAMIKAZE_BOTTOM = -KAMIKAZE_REACH * HALF_HEIGHT;

// ---- the shapes and circles ----

constexpr std::int32_t SHAPES_IN_PLAY = 3;  // squares and circles
constexpr std::int32_t SQUARE_GROUPS = 10;
// The wandering groups: the curviness of each leg, and the area they wander in, as shares of the
// half sizes (the top is the builder's).
constexpr float WANDER_TANGENT = 200.0f;
constexpr float WANDER_REACH = 0.8f;
constexpr float WANDER_BOTTOM = -0.1f;
constexpr float WANDERER_SPACING = 300.0f;  // between the three places a group starts at
// Rates of the fly-ins, of the path per second.
constexpr float TRIANGLE_ENTRY_RATE = 0.5f;
constexpr float SQUARE_ENTRY_RATE = 0.35f;
constexpr float CIRCLE_ENTRY_RATE = 0.35f;
constexpr float CIRCLE_SPIN = 0.5f;  // radians per second, counter-clockwise
constexpr float CIRCLE_LANE = 1.1f;  // the outermost lane, as a share of the quarter width

// A triangle's chickens, row by row from the apex: where each enters, as shares of the half sizes,
// and its slot in the group.
struct TriangleCorner {
  float entryX, entryY;
  float slotX, slotY;
};
constexpr TriangleCorner TRIANGLE[] = {
    {0.0f, 1.5f, 0.0f, 60.0f},     {-0.5f, 1.1f, -40.0f, 0.0f}, {0.5f, 1.1f, 40.0f, 0.0f},
    {-1.1f, 1.1f, -80.0f, -60.0f}, {0.0f, 1.1f, 0.0f, -60.0f},  {1.1f, 1.1f, 80.0f, -60.0f},
};

// The next group's skin: three further on, and round to 1 past the last plain one.
std::int32_t nextShapeSkin(std::int32_t skin) {
  const std::int32_t next = skin + 3;
  return next >= Chicken::STICKY_SKIN ? 1 : next;
}

// part / whole, or 0 when there is no whole.
float ratio(std::int32_t part, std::int32_t whole) {
  return whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole);
}

}  // namespace

// ---- the reinforcements ----

GroupDelay* GameController::createReinforcements(std::int32_t squads, float fallSpeed) {
  announceWave(WAVEREINFORCEMENTS);
  GroupDelay* root = createGridSet(0.0, SQUAD_INTERVAL);
  for (std::int32_t i = 0; i < squads; ++i) {
    Group* squad = createPlainGroup();
    const float r = THEROLE->netRandom.getF(SQUAD_SPREAD) - SQUAD_SPREAD / 2.0f;
    const float xs = HALF_WIDTH * r;
    Navigator* navigator = squad->getNavigator();
    navigator->setPlacement(Vector3f(xs, SQUAD_TOP * HALF_HEIGHT, 0.0f), 0.0f, 0.0f);
    navigator->setRemoveWhenDone(true);
    addLine(*navigator, fallSpeed, Vector3f(xs, SQUAD_BOTTOM * HALF_HEIGHT, 0.0f));
    // Two dive in from above, the second from higher up and more slowly.
    for (int j = 0; j < 2; ++j) {
      const auto fj = static_cast<float>(j);
      Chicken* chicken = createSquadChicken(*squad);
      addEntryPath(*chicken, 0.4f - 0.1f * fj,
                   {{Vector3f(xs, 1.2f * HALF_HEIGHT + 100.0f * fj, 0.0f), DOWN},
                    {Vector3f(0.0f, 100.0f * fj - 50.0f, 0.0f), SETTLE}});
    }
    // Four climb the sides in screen positions, then swing in beside the squad: the inner pair
    // first, then the outer pair, each pair right then left.
    for (int k = 0; k < 2; ++k) {
      const auto fk = static_cast<float>(k);
      for (const float s : {-1.0f, 1.0f}) {
        const float side = -0.9f * HALF_WIDTH * s;
        Chicken* chicken = createSquadChicken(*squad);
        addPath(
            *chicken, CLIMB_RATE, true, -1.0f,
            {{Vector3f(side, -1.1f * HALF_HEIGHT - 100.0f * fk, 0.0f), UP}, {Vector3f(side, -100.0f * fk, 0.0f), UP}});
        addEntryPath(
            *chicken, CLIMB_RATE - 0.1f * fk,
            {{Vector3f(side, -100.0f * fk, 0.0f), UP}, {Vector3f(-40.0f * (fk + 1.0f) * s, 50.0f * fk, 0.0f), SETTLE}});
      }
    }
    root->addWaitingMember(squad);
  }
  return root;
}

Chicken* GameController::createSquadChicken(Group& squad) {
  Chicken* chicken = createGridChicken();
  chicken->setBanking(true);
  squad.addMember(chicken);
  return chicken;
}

// ---- the kamikazes ----

GroupFirstN* GameController::createKamikazePublic(std::int32_t count, std::int32_t active) {
  GroupFirstN* root = createFirstN(active);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* kamikaze = create<ChickenKamikaze>();
    kamikaze->setBanking(true);
    const float angle = THEROLE->netRandom.getF(FULL_TURN);
    const Vector3f start =
        rayToRectEdge(Vector3f(), angle, KAMIKAZE_LEFT, KAMIKAZE_TOP, KAMIKAZE_RIGHT, KAMIKAZE_BOTTOM);
    kamikaze->getNavigator()->setPlacement(start, 0.0f, 0.0f);
    root->addWaitingMember(kamikaze);
  }
  return root;
}

// ---- the kamikaze wave ----

GroupFirstN* GameController::createKamikazeWave(std::int32_t count, std::int32_t active) {
  // A build without a role fails here as the creation of its first object would.
  XAF_ASSERT(THEROLE != NULL);
  // No wave number: the titles alone.
  setMessage(MESSENGER_TITLE, WAVETERMINATORS, ANNOUNCEMENT_SECONDS, UString());
  setMessage(MESSENGER_SUBTITLE, WAVETERMINATORSB, ANNOUNCEMENT_SECONDS, UString());
  for (const float s : {-1.0f, 1.0f})
    showWarningStrip(Vector3f(0.5f * HALF_WIDTH * s, -0.8f * HALF_HEIGHT, 0.0f), 0.45f * HALF_WIDTH, false);
  return createKamikazePublic(count, active);
}

// ---- the shapes and circles ----

GroupRandomMotion* GameController::createWanderer(std::int32_t index, float speed, float top) {
  auto* group = create<GroupRandomMotion>(speed, false, WANDER_TANGENT, -WANDER_REACH * HALF_WIDTH,
                                          WANDER_REACH * HALF_WIDTH, WANDER_BOTTOM * HALF_HEIGHT, top);
  const float x = WANDERER_SPACING * static_cast<float>(index % 3 - 1);
  const float heading = THEROLE->netRandom.getF(FULL_TURN);
  group->getNavigator()->setPlacement(Vector3f(x, 0.5f * HALF_HEIGHT, 0.0f), heading, 0.0f);
  return group;
}

void GameController::addShapeChicken(Group& group, std::int32_t skin, float rate, const PathPoint& entry,
                                     const PathPoint& place) {
  Chicken* chicken = createGridChicken();
  chicken->setBanking(true);
  chicken->setSkin(skin);
  group.addMember(chicken);
  addEntryPath(*chicken, rate, {entry, place});
}

GroupFirstN* GameController::createRandomTriangles(std::int32_t groups, std::int32_t active, float speed) {
  announceWave(WAVEGEOMETRY);
  GroupFirstN* root = createFirstN(active);
  std::int32_t skin = 0;
  for (std::int32_t g = 0; g < groups; ++g) {
    GroupRandomMotion* group = createWanderer(g, speed, 0.75f * HALF_HEIGHT);
    for (const TriangleCorner& corner : TRIANGLE) {
      addShapeChicken(*group, skin, TRIANGLE_ENTRY_RATE,
                      {Vector3f(corner.entryX * HALF_WIDTH, corner.entryY * HALF_HEIGHT, 0.0f), DOWN},
                      {Vector3f(corner.slotX, corner.slotY, 0.0f), UP});
    }
    root->addWaitingMember(group);
    skin = nextShapeSkin(skin);
  }
  return root;
}

GroupFirstN* GameController::createRandomSquares(float speed, std::int32_t columns, std::int32_t rows) {
  announceWave(WAVESQUAREDANCING);
  GroupFirstN* root = createFirstN(SHAPES_IN_PLAY);
  std::int32_t skin = 0;
  const auto fc = static_cast<float>(columns);
  const auto fr = static_cast<float>(rows);
  for (std::int32_t g = 0; g < SQUARE_GROUPS; ++g) {
    GroupRandomMotion* group = createWanderer(g, speed, 0.95f * HALF_HEIGHT);
    for (std::int32_t r = 0; r < rows; ++r) {
      // Y runs from 1 in row 0 down to -1.
      const float y = 1.0f - 2.0f * ratio(r, rows - 1);
      for (std::int32_t c = 0; c < columns; ++c) {
        // X runs from -1 to 1 across the columns.
        const float x = 2.0f * ratio(c, columns - 1) - 1.0f;
        addShapeChicken(
            *group, skin, SQUARE_ENTRY_RATE,
            {Vector3f(QUARTER_WIDTH * (x + y), 1.1f * HALF_HEIGHT + 100.0f * static_cast<float>(rows - r), 0.0f),
             Vector3f()},
            {Vector3f(20.0f * fc * x, 20.0f * fr * y, 0.0f), Vector3f(-200.0f * x, 0.0f, 0.0f)});
      }
    }
    root->addWaitingMember(group);
    skin = nextShapeSkin(skin);
  }
  return root;
}

GroupFirstN* GameController::createStaticCircles(std::int32_t circles, std::int32_t chickens, float radius) {
  announceWave(WAVEHUDDLE);
  GroupFirstN* root = createFirstN(SHAPES_IN_PLAY);
  std::int32_t skin = 0;
  // The lanes run from 1.1 to -1.1 over the first half of the circle and back over the second.
  const std::int32_t half = chickens / 2;
  for (std::int32_t i = 0; i < circles; ++i) {
    Group* circle = createPlainGroup();
    Navigator* navigator = circle->getNavigator();
    createObjectWith<MotionSpin>(navigator, [](MotionSpin& spin) { spin.setSpin(0.0f, CIRCLE_SPIN); });
    const float x = HALF_WIDTH * (THEROLE->netRandom.getF(1.5f) - 0.75f);
    const float y = HALF_HEIGHT * (THEROLE->netRandom.getF(1.0f) - 0.25f);
    navigator->setPlacement(Vector3f(x, y, 0.0f), 0.0f, 0.0f);
    for (std::int32_t j = 0; j < chickens; ++j) {
      const float angle = FULL_TURN * static_cast<float>(j) / static_cast<float>(chickens);
      const float lane = j < half ? CIRCLE_LANE - 2.0f * CIRCLE_LANE * ratio(j, half)
                                  : -CIRCLE_LANE + 2.0f * CIRCLE_LANE * ratio(j - half, chickens - half);
      const float inwards = angle + HALF_TURN;
      addShapeChicken(
          *circle, skin, CIRCLE_ENTRY_RATE,
          {Vector3f(QUARTER_WIDTH * lane, 1.1f * HALF_HEIGHT, 0.0f), Vector3f(200.0f * lane, -200.0f, 0.0f)},
          {Vector3f(radius * std::cos(angle), radius * std::sin(angle), 0.0f),
           Vector3f(200.0f * std::cos(inwards), 200.0f * std::sin(inwards), 0.0f)});
    }
    root->addWaitingMember(circle);
    skin = nextShapeSkin(skin);
  }
  return root;
}
