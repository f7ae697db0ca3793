/*
 * Describes one variant of the station scene as data, a layout and a list of spoken lines, and
 * leaves building and moving things to the base class.
 */
#include "effects/cutscene/CutsceneOperationalSoon.h"

#include "effects/cutscene/CutsceneScript.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"

namespace {

// The sign stands 0.4 halves of the width left of the station, which the camera is centred on. The
// camera's 10 s match the time of the first line, so the talk starts when the move is over.
const CutsceneStationScene::Layout LAYOUT = {
    .stage = 3,
    .stationX = -2.0f,
    .signSkin = u"grandOpening:0",
    .bSignMirrored = false,
    .signX = -2.4f,
    .cameraX = -2.0f,
    .cameraSeconds = 10.0,
};

// Each line ends at least a second before the next cue, for example 18 + 4 = 22 before 23. The
// last ends at 43 s, ahead of the fade at 45 s.
const CutsceneScript operationalSoonScript(
    u"CutsceneOperationalSoon", {
                                    CutsceneScript::everyFrame<&CutsceneStationScene::placeSign>(u"placeSign"),
                                    CutsceneScript::say(10.0, CUTSCENEMEANWHILE4X1, 3.0),
                                    CutsceneScript::say(14.0, CUTSCENEMEANWHILE4X2, 3.0),
                                    CutsceneScript::say(18.0, CUTSCENEMEANWHILE4X3, 4.0),
                                    CutsceneScript::say(23.0, CUTSCENEMEANWHILE4X4, 3.0),
                                    CutsceneScript::say(27.0, CUTSCENEMEANWHILE4X5, 3.0),
                                    CutsceneScript::say(31.0, CUTSCENEMEANWHILE4X6, 3.0),
                                    CutsceneScript::say(35.0, CUTSCENEMEANWHILE4X7, 3.0),
                                    CutsceneScript::say(40.0, CUTSCENEMEANWHILE4X8, 3.0),
                                    CutsceneScript::fadeOut(45.0),
                                    CutsceneScript::musicOut(45.0),
                                    CutsceneScript::end(47.0),
                                });

}  // namespace

CutsceneOperationalSoon::CutsceneOperationalSoon() : CutsceneStationScene(LAYOUT) {
  music = findSoundStream(u"musicYolk");
  script = &operationalSoonScript;
}
