/*
 * Builds a station scene from its Layout, turning the layout's half-screen measures into world
 * units. The constructor adds the actors and starts the dish and camera moves, but leaves the sign
 * unplaced: placeSign, called from the scene's script, sets its position.
 */
#include "effects/cutscene/CutsceneStationScene.h"

#include <cmath>

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "render/NamedResources.h"

namespace {

// Where the dish turns to as the scene opens.
const Vector3f DISH_RAISED(-30.0f, 55.0f, 0.0f);

}  // namespace

CutsceneStationScene::CutsceneStationScene(const Layout& layout) : signX(halfWidths(layout.signX)) {
  actorLayer->addChild(new Starfield(false));

  grennoxStar = new CutsceneGrennoxStar(layout.stage);
  grennoxStar->setPosition(halfWidths(layout.stationX), 0.0f, 0.0f);
  grennoxStar->dishOffset.setTarget(DISH_RAISED.x, DISH_RAISED.y, DISH_RAISED.z);
  actorLayer->addChild(grennoxStar);

  sign = new Renderable;
  sign->setSkin(findSkin(layout.signSkin));
  if (layout.bSignMirrored) sign->setScale(-1.0f, 1.0f, 1.0f);
  actorLayer->addChild(sign);

  addCameraMove(across(layout.cameraX), CAMERA_CURVE, layout.cameraSeconds);
}

// The cosine starts the sign 4 units above its rest; the height follows from the total time alone,
// so no error builds up.
void CutsceneStationScene::placeSign(double total, double) {
  sign->setPosition(signX, SIGN_BOB * static_cast<float>(std::cos(total)) - halfHeights(SIGN_DROP), 0.0f);
}
