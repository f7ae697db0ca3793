/*
 * Supplies two constant tables, the points of a road and a timed script, and hands both to the
 * base class, which does the moving. The path is followed every frame, while separate entries at
 * 2, 8, 15 and 53 s set how far along it the ship goes: 0.2, 0.5, 0.75 and finally 1. Thrust has
 * entries of its own, so a change to the timing of a progress step usually needs its thrust step
 * and the spoken lines checked too.
 */
#include "effects/cutscene/CutsceneComeBack.h"

#include "generated/TextKey.h"

namespace {

// Both must stay compile-time constants, because thrustTo takes them as template arguments.
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;

// Beyond the right edge the path turns back on itself: two points in one place, opposite tangents.
constexpr CutsceneRoad::ControlPoint POINTS[] = {
    {-0.3f, -1.3f, 0, 200}, {-0.1f, 0.1f, 100, 100},  {1.3f, 0.5f, 200, 0},
    {1.3f, 0.5f, -200, 0},  {0.25f, 0.5f, -100, 100}, {0.0f, 1.5f, 0, 50},
};

// Fade and music start together at 58 s, two seconds before the end; move all three entries
// together to keep the covered tail of the scene.
const CutsceneScript comeBackScript(u"CutsceneComeBack",
                                    {
                                        CutsceneScript::everyFrame<&CutsceneRoad::followPath>(u"followPath"),
                                        CutsceneRoad::progressTo<0.2f, 1.0f / 3>(2.0),
                                        CutsceneShipScene::thrustTo<IDLE>(4.0),
                                        CutsceneRoad::progressTo<0.5f, 0.2f>(8.0),
                                        CutsceneShipScene::thrustTo<FULL>(8.0),
                                        CutsceneScript::say(11.0, CUTSCENEFOODDETOUR1, 3.0),
                                        CutsceneRoad::skidAt<0.0f>(12.0),
                                        CutsceneScript::say(15.0, CUTSCENEFOODDETOUR2, 3.0),
                                        CutsceneRoad::progressTo<0.75f>(15.0),
                                        CutsceneShipScene::thrustTo<IDLE>(19.0),
                                        CutsceneScript::bubble(20.0, CUTSCENEFOODDETOUR3, 3.0, true),
                                        CutsceneScript::say(24.0, CUTSCENEFOODDETOUR4, 3.0),
                                        CutsceneScript::bubble(28.0, CUTSCENEFOODDETOUR5, 3.0, true),
                                        CutsceneScript::say(31.0, CUTSCENEFOODDETOUR6, 3.0),
                                        CutsceneScript::say(35.0, CUTSCENEFOODDETOUR7, 3.0),
                                        CutsceneScript::say(39.0, CUTSCENEFOODDETOUR8, 4.0),
                                        CutsceneScript::say(44.0, CUTSCENEFOODDETOUR9, 3.0),
                                        CutsceneScript::bubble(48.0, CUTSCENEFOODDETOUR10, 2.0, true),
                                        CutsceneScript::bubble(50.0, CUTSCENEFOODDETOUR11, 3.0, true),
                                        CutsceneRoad::progressTo<1.0f>(53.0),
                                        CutsceneShipScene::thrustTo<FULL>(53.0),
                                        CutsceneScript::fadeOut(58.0),
                                        CutsceneScript::musicOut(58.0),
                                        CutsceneScript::end(60.0),
                                    });

}  // namespace

// The scene stores only the script's address. The table has static storage, so the pointer
// outlives every scene built from it.
CutsceneComeBack::CutsceneComeBack() : CutsceneRoad(POINTS, u"roadSignFood:0") { script = &comeBackScript; }
