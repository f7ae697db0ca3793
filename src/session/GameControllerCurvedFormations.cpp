// The curved formations: the great ball of rings turning above the centre, the sinusoidal sweeps
// and descents, and the surround waves whose streams come from the four quarters of the screen.
// Like the grids, the builders run on every machine inside the build-wave state and draw nothing
// at random, so the order in which they create their objects gives every machine the same UIDs:
// it must not change.

#include <array>
#include <cmath>
#include <vector>

#include "core/MathUtils.h"
#include "core/TextFormat.h"
#include "enemy/Chicken.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "enemy/MotionSpin.h"
#include "enemy/Navigator.h"
#include "generated/TextKey.h"
#include "player/SessionRoot.h"
#include "session/GameController.h"

namespace {

constexpr float HALF_WIDTH = GameController::HALF_SCREEN_WIDTH;
constexpr float HALF_HEIGHT = GameController::HALF_SCREEN_HEIGHT;
// The fills of every formation here let their chickens in this far apart, in seconds.
constexpr double RELEASE_INTERVAL = 0.25;

// ---- the great ball ----

// Where the ball turns, and how fast (clockwise).
const Vector3f BALL_CENTRE(0.0f, 50.0f, 0.0f);
constexpr float BALL_SPIN = -1.0f;  // radians per second
// A ring's chickens fly to their slots in 2 s.
constexpr float BALL_ENTRY_RATE = 0.5f;
// Where each ring's chickens come from, and how they leave that point; rings 2 and 3 share it.
struct RingEntry {
  Vector3f position;
  Vector3f tangent;
};
const std::array<RingEntry, 4> RING_ENTRIES = {{
    {Vector3f(1.1f * HALF_WIDTH, 0.0f, 0.0f), Vector3f(-200.0f, 200.0f, 0.0f)},
    {Vector3f(-1.1f * HALF_WIDTH, 0.0f, 0.0f), Vector3f(200.0f, 200.0f, 0.0f)},
    {Vector3f(1.1f * HALF_WIDTH, 1.1f * HALF_HEIGHT, 0.0f), Vector3f(-200.0f, 200.0f, 0.0f)},
    {Vector3f(1.1f * HALF_WIDTH, 1.1f * HALF_HEIGHT, 0.0f), Vector3f(200.0f, 200.0f, 0.0f)},
}};
constexpr auto MAX_RINGS = static_cast<std::int32_t>(RING_ENTRIES.size());

// ---- the sinusoidal formations ----

constexpr int SWEEP_STREAMS = 3;
constexpr int SWEEP_CHICKENS = 12;
constexpr float SWEEP_RATE = 0.2f;          // the path takes 5 s
constexpr double SWEEP_STREAM_DELAY = 3.0;  // seconds between the streams' starts
// The place the sweeps leave free.
const Vector3f SWEEP_SAFE_PLACE(0.0f, -0.5f * HALF_HEIGHT, 0.0f);
constexpr float SAFE_RADIUS = 100.0f;
constexpr float ROW_SPACING = 70.0f;

// ---- the surround formations ----

constexpr float KNOT_SHIFT = 50.0f;
constexpr std::int32_t LEAD_SKINS[] = {15, 18};

}  // namespace

// ---- shared parts ----

void GameController::announceWave(std::int32_t titleKey) {
  // A build without a role fails here as the creation of its first object would.
  XAF_ASSERT(THEROLE != NULL);
  showFormatted(1, WAVEX, wave);
  showKey(2, titleKey);
}

// ---- the great ball ----

Group* GameController::createGreatBall(std::int32_t rings, std::int32_t fills) {
  announceWave(WAVECAROUSEL);
  if (rings > MAX_RINGS) {
    SessionRoot::printLine(u"GameController::createGreatBall",
                           formatString(u"%d rings asked for, %d made", rings, MAX_RINGS));
    rings = MAX_RINGS;
  }
  Group* ball = createPlainGroup();
  ball->getNavigator()->setPlacement(BALL_CENTRE, 0.0f, 0.0f);
  createObjectWith<MotionSpin>(ball->getNavigator(), [](MotionSpin& spin) { spin.setSpin(0.0f, BALL_SPIN); });
  for (std::int32_t r = 0; r < rings; ++r) {
    const RingEntry& entry = RING_ENTRIES[static_cast<std::size_t>(r)];
    const float radius = 100.0f + 50.0f * static_cast<float>(r);
    const std::int32_t count = 8 + 4 * r;
    GroupFirstN* ring = createGridLine(*ball);
    for (std::int32_t f = 0; f < fills; ++f) {
      GroupDelay* fill = createGridSet(2.0 * r, RELEASE_INTERVAL);
      ring->addWaitingMember(fill);
      for (std::int32_t k = 0; k < count; ++k) {
        const float angle = FULL_TURN * static_cast<float>(k) / static_cast<float>(count);
        const Vector3f slot(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
        Chicken* chicken = createGridChicken();
        chicken->setBanking(true);
        chicken->setSkin(3 * r);
        fill->addWaitingMember(chicken);
        // Knot 0 is on the screen, knot 1 in the ball's turning frame: the chicken arrives
        // moving straight outwards from the centre and stays on its slot.
        addEntryPath(*chicken, BALL_ENTRY_RATE, {{entry.position, entry.tangent}, {slot, slot}});
      }
    }
  }
  return ball;
}

// ---- the sinusoidal formations ----

GroupFirstN* GameController::createSinusoidalSweepX(std::int32_t groups) {
  announceWave(WAVEHARMONICS);
  showWarningStrip(SWEEP_SAFE_PLACE, SAFE_RADIUS, true);
  GroupFirstN* root = createOneAtATime();
  for (std::int32_t g = 0; g < groups; ++g) {
    Group* group = createPlainGroup();
    root->addWaitingMember(group);
    for (int j = 0; j < SWEEP_STREAMS; ++j) {
      // The middle stream flies right to left; each stream flies 100 above the one before.
      const float d = j == 1 ? -1.0f : 1.0f;
      const float y0 = 100.0f * static_cast<float>(j);
      const Vector3f tangent(55.0f * d, 0.0f, 0.0f);
      GroupDelay* fill = createGridSet(SWEEP_STREAM_DELAY * j, RELEASE_INTERVAL);
      group->addMember(fill);
      for (int k = 0; k < SWEEP_CHICKENS; ++k) {
        Chicken* chicken = createGridChicken();
        chicken->setBanking(true);
        chicken->getNavigator()->setRemoveWhenDone(true);
        fill->addWaitingMember(chicken);
        addPath(*chicken, SWEEP_RATE, true, -1.0f,
                {{Vector3f(-1.1f * HALF_WIDTH * d, y0, 0.0f), tangent},
                 {Vector3f(-0.5f * HALF_WIDTH * d, y0 - 0.8f * HALF_HEIGHT, 0.0f), tangent},
                 {Vector3f(0.0f, y0 + 0.25f * HALF_HEIGHT, 0.0f), tangent},
                 {Vector3f(0.5f * HALF_WIDTH * d, y0 - 0.8f * HALF_HEIGHT, 0.0f), tangent},
                 {Vector3f(1.1f * HALF_WIDTH * d, y0, 0.0f), tangent}});
      }
    }
  }
  return root;
}

GroupDelay* GameController::createSinusoidalDescent(std::int32_t rows, float interval, float fallSpeed,
                                                    float phaseRange) {
  announceWave(WAVECHICKENWAVE);
  GroupDelay* root = createGridSet(0.0, interval);
  for (std::int32_t i = 0; i < rows; ++i) {
    const float phase = rows > 1 ? phaseRange * static_cast<float>(i) / static_cast<float>(rows - 1) : 0.0f;
    const float x = 0.8f * HALF_WIDTH * std::cos(phase);
    Group* row = createPlainGroup();
    Navigator* navigator = row->getNavigator();
    navigator->setPlacement(Vector3f(x, 1.1f * HALF_HEIGHT, 0.0f), 0.0f, 0.0f);
    navigator->setRemoveWhenDone(true);
    addLine(*navigator, fallSpeed, Vector3f(x, -1.1f * HALF_HEIGHT, 0.0f));
    const auto count = static_cast<std::int32_t>(1.0f + 3.2f * std::fabs(std::sin(phase)));
    for (std::int32_t k = 0; k < count; ++k) {
      Chicken* chicken = createGridChicken();
      row->addMember(chicken);
      chicken->setBanking(true);
      const float offset = ROW_SPACING * (static_cast<float>(k) - 0.5f * static_cast<float>(count - 1));
      chicken->getNavigator()->setPlacement(Vector3f(offset, 0.0f, 0.0f), phase + 0.5f * FULL_TURN, 1.0f);
    }
    root->addWaitingMember(row);
  }
  return root;
}

// ---- the surround formations ----

GroupFirstN* GameController::createQuarterFills(std::int32_t chickensPerFill, float speed,
                                                const std::array<std::vector<PathPoint>, 4>& paths, bool bLeadSkins) {
  GroupFirstN* root = createOneAtATime();
  for (const std::vector<PathPoint>& path : paths) {
    GroupDelay* fill = createGridSet(0.0, RELEASE_INTERVAL);
    root->addWaitingMember(fill);
    for (std::int32_t k = 0; k < chickensPerFill; ++k) {
      Chicken* chicken = createGridChicken();
      chicken->getNavigator()->setRemoveWhenDone(true);
      if (bLeadSkins) chicken->setSkin(k < 2 ? LEAD_SKINS[k] : 0);
      fill->addWaitingMember(chicken);
      addPath(*chicken, speed, false, -1.0f, path);
    }
  }
  return root;
}

GroupFirstN* GameController::createSurroundCircle4(std::int32_t chickensPerFill, float speed) {
  announceWave(WAVESURROUNDED);
  showWarningStrip(Vector3f(), SAFE_RADIUS, true);
  std::array<std::vector<PathPoint>, 4> paths;
  for (int i = 0; i < 4; ++i) {
    // Left to right, then right to left; each first from the top, then from the bottom.
    const float sx = i < 2 ? 1.0f : -1.0f;
    const float sy = i % 2 == 0 ? 1.0f : -1.0f;
    const float w = HALF_WIDTH * sx;
    const float h = HALF_HEIGHT * sy;
    // Five half loops around the centre, on alternate sides, ever smaller.
    paths[static_cast<std::size_t>(i)] = {
        {Vector3f(-1.1f * w, 0.8f * h, 0.0f), Vector3f()},
        {Vector3f(0.0f, 0.8f * h, 0.0f), Vector3f(400.0f * sx, 0.0f, 0.0f)},
        {Vector3f(0.0f, -0.8f * h, 0.0f), Vector3f(-400.0f * sx, 0.0f, 0.0f)},
        {Vector3f(0.0f, 0.65f * h, 0.0f), Vector3f(300.0f * sx, 0.0f, 0.0f)},
        {Vector3f(0.0f, -0.65f * h, 0.0f), Vector3f(-300.0f * sx, 0.0f, 0.0f)},
        {Vector3f(0.0f, 0.5f * h, 0.0f), Vector3f(200.0f * sx, 0.0f, 0.0f)},
        {Vector3f(1.1f * w, 0.5f * h, 0.0f), Vector3f()},
    };
  }
  return createQuarterFills(chickensPerFill, speed, paths, false);
}

GroupFirstN* GameController::createSurroundKnot4(std::int32_t chickensPerFill, float speed, bool bFlipX, bool bFlipY) {
  announceWave(WAVEACROBATICS);
  const float o = bFlipX && bFlipY ? KNOT_SHIFT : 0.0f;
  std::array<std::vector<PathPoint>, 4> paths;
  for (int i = 0; i < 4; ++i) {
    // Corner after corner: the first two fills from the right, the others from the left.
    const float a = i < 2 ? 1.0f : -1.0f;
    const float b = i % 2 == 0 ? 1.0f : -1.0f;
    const float sx = bFlipX ? -a : a;
    const float sy = bFlipY ? -a * b : a * b;
    const float w = HALF_WIDTH * sx;
    const float h = HALF_HEIGHT * sy;
    const Vector3f diagonal(-200.0f * sx, -200.0f * sy, 0.0f);
    const Vector3f back(-200.0f * sx, 0.0f, 0.0f);
    const Vector3f across(200.0f * sx, 0.0f, 0.0f);
    // In at a corner, back at one side, across the centre, back at the other side, out at the
    // opposite corner.
    paths[static_cast<std::size_t>(i)] = {
        {Vector3f(1.1f * w + o, 1.1f * h, 0.0f), diagonal}, {Vector3f(o - 0.5f * w, 0.0f, 0.0f), back},
        {Vector3f(o - 0.5f * w, 0.75f * h, 0.0f), across},  {Vector3f(o + 0.5f * w, -0.75f * h, 0.0f), across},
        {Vector3f(o + 0.5f * w, 0.0f, 0.0f), back},         {Vector3f(o - 1.1f * w, -1.1f * h, 0.0f), diagonal},
    };
  }
  return createQuarterFills(chickensPerFill, speed, paths, true);
}
