/*
 * Supplies CutsceneRoad with a path, a sign and a script, and leaves the movement to it.
 * followPath runs every frame, while the timed entries change how far along the path the ship
 * should be.
 */
#include "effects/cutscene/CutsceneLostAgain.h"

#include "generated/TextKey.h"

namespace {

constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;

// The script's progress values refer to this path, so adding or moving a point also shifts where
// the ship stops.
constexpr CutsceneRoad::ControlPoint POINTS[] = {
    {-1.3f, -0.5f, 100, 100},  {1.3f, 1.0f, 100, 100},    {1.3f, 0.5f, -200, 0},
    {-1.3f, 0.0f, -200, 0},    {-1.3f, 0.5f, 300, 0},     {-1.3f, 0.25f, -300, 0},
    {1.3f, -0.75f, -100, 100}, {0.5f, -0.25f, -100, 100}, {0.0f, 1.3f, 0, 200},
};

// At 22 s the jump to 0.85 is listed before the move to 0.9, so that the move continues from
// there. The ship idles from 24 s until the line begun at 45 s ends at 48 s. Both lines of advice
// end at 56 s: 52 + 4 and 53 + 3.
const CutsceneScript lostAgainScript(
    u"CutsceneLostAgain",
    {
        CutsceneScript::everyFrame<&CutsceneRoad::followPath>(u"followPath"),
        CutsceneRoad::progressTo<0.25f, 0.2f>(2.0),
        CutsceneRoad::progressTo<0.5f, 0.2f>(8.0),
        CutsceneRoad::progressTo<0.57f, 1.0f / 3>(14.0),
        CutsceneShipScene::thrustTo<IDLE>(16.0),
        CutsceneShipScene::thrustTo<FULL>(19.0),
        CutsceneRoad::progressTo<0.65f, 1.0f / 3>(19.0),
        CutsceneRoad::progressJump<0.85f>(22.0),
        CutsceneRoad::progressTo<0.9f, 1.0f / 3>(22.0),
        CutsceneShipScene::thrustTo<IDLE>(24.0),
        CutsceneScript::say(25.0, CUTSCENELOST1, 3.0),
        CutsceneScript::bubble(28.0, CUTSCENELOST2, 3.0, true),
        CutsceneScript::bubble(31.0, CUTSCENELOST3, 6.0, true),
        CutsceneScript::say(37.0, CUTSCENELOST4, 3.0),
        CutsceneScript::say(41.0, CUTSCENELOST5, 3.0),
        CutsceneScript::say(45.0, CUTSCENELOST6, 3.0),
        CutsceneShipScene::thrustTo<FULL>(48.0),
        CutsceneRoad::progressTo<1.0f, 1.0f / 3>(48.0),
        // The first line of the advice stays on the second messenger while the second comes below it.
        CutsceneScript::say(52.0, CUTSCENELOST7, 4.0, 2),
        CutsceneScript::say(53.0, CUTSCENELOST8, 3.0),
        CutsceneScript::fadeOut(58.0),
        CutsceneScript::musicOut(58.0),
        CutsceneScript::end(60.0),
    });

}  // namespace

CutsceneLostAgain::CutsceneLostAgain() : CutsceneRoad(POINTS, u"confusingSign:0") { script = &lostAgainScript; }
