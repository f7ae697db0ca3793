/*
 * Creates the ship, which must exist before a thrust or flight cue fires.
 */
#include "effects/cutscene/CutsceneShipScene.h"

CutsceneSpaceship* CutsceneShipScene::addShip() {
  ship = new CutsceneSpaceship;
  actorLayer->addChild(ship);
  speaker = ship;
  return ship;
}
