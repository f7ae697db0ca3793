// The random formations: the kamikaze chickens waiting around the screen. Unlike the grids and the
// curved formations these draw from the role's shared generator, so the order of the draws is as
// much part of every machine's agreement as the order in which the objects are created: one draw
// per statement, in the order written here, never reordered.

#include "core/MathUtils.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/GroupFirstN.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "render/Global.h"
#include "session/GameController.h"

namespace {

constexpr float HALF_WIDTH = GameController::HALF_SCREEN_WIDTH;
constexpr float HALF_HEIGHT = GameController::HALF_SCREEN_HEIGHT;

// ---- the kamikazes ----

// The kamikazes wait on the edge of this rectangle, just outside the screen.
constexpr float KAMIKAZE_REACH = 1.1f;
constexpr float KAMIKAZE_LEFT = -KAMIKAZE_REACH * HALF_WIDTH;
constexpr float KAMIKAZE_TOP = KAMIKAZE_REACH * HALF_HEIGHT;
constexpr float KAMIKAZE_RIGHT = KAMIKAZE_REACH * HALF_WIDTH;
constexpr float KAMIKAZE_BOTTOM = -KAMIKAZE_REACH * HALF_HEIGHT;

}  // namespace

// ---- the kamikazes ----

GroupFirstN* GameController::createKamikazePublic(std::int32_t count, std::int32_t active) {
  GroupFirstN* root = createFirstN(active);
  for (std::int32_t i = 0; i < count; ++i) {
    auto* kamikaze = spawn<ChickenKamikaze>();
    kamikaze->construct();
    finishNew(kamikaze);
    kamikaze->setBanking(true);
    const float angle = THEROLE->netRandom.getF(FULL_TURN);
    const Vector3f start =
        rayToRectEdge(Vector3f(), angle, KAMIKAZE_LEFT, KAMIKAZE_TOP, KAMIKAZE_RIGHT, KAMIKAZE_BOTTOM);
    kamikaze->getNavigator()->setPlacement(start, 0.0f, 0.0f);
    root->addWaitingMember(kamikaze);
  }
  return root;
}
