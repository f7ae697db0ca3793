/*
 * Supplies a road scene with its path, its picture and a timed script, and leaves the movement to
 * the base class. Progress along the path and engine thrust are separate cues: the first stop is
 * asked for at 2 s and idle thrust at 6 s, while at 33 s both change together for the departure.
 */
#include "effects/cutscene/CutsceneMemories.h"

#include "generated/TextKey.h"

namespace {

// These must be compile-time constants because thrustTo takes them as template arguments.
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;

constexpr CutsceneRoad::ControlPoint POINTS[] = {
    {-1.3f, -0.5f, 100, 100}, {0.0f, 0.25f, 200, 0}, {0.85f, 0.0f, 0, -100},
    {0.0f, -0.6f, -200, 0},   {-0.5f, 0.5f, 0, 200}, {-0.5f, 2.0f, 0, 200},
};

// From 22 s the bubbles run back to back (22 + 2, 24 + 4, 28 + 3, 31 + 2), so the last one ends at
// 33 s, just as the ship leaves. Changing one duration means moving the cues after it.
const CutsceneScript memoriesScript(u"CutsceneMemories",
                                    {
                                        CutsceneScript::everyFrame<&CutsceneRoad::followPath>(u"followPath"),
                                        CutsceneRoad::progressTo<0.55f, 0.2f>(2.0),
                                        CutsceneShipScene::thrustTo<IDLE>(6.0),
                                        CutsceneScript::bubble(8.0, CUTSCENEBILLBOARD1, 3.0, true),
                                        CutsceneScript::bubble(12.0, CUTSCENEBILLBOARD2, 3.0, true),
                                        CutsceneScript::say(15.0, CUTSCENEBILLBOARD3, 3.0),
                                        CutsceneScript::say(19.0, CUTSCENEBILLBOARD4, 3.0),
                                        CutsceneScript::bubble(22.0, CUTSCENEBILLBOARD5, 2.0, true),
                                        CutsceneScript::bubble(24.0, CUTSCENEBILLBOARD6, 4.0, true),
                                        CutsceneScript::bubble(28.0, CUTSCENEBILLBOARD7, 3.0, true),
                                        CutsceneScript::bubble(31.0, CUTSCENEBILLBOARD8, 2.0, true),
                                        CutsceneRoad::progressTo<1.0f>(33.0),
                                        CutsceneShipScene::thrustTo<FULL>(33.0),
                                        CutsceneScript::fadeOut(38.0),
                                        CutsceneScript::musicOut(38.0),
                                        CutsceneScript::end(40.0),
                                    });

}  // namespace

CutsceneMemories::CutsceneMemories() : CutsceneRoad(POINTS, u"billboard:0") { script = &memoriesScript; }
