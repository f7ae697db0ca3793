/*
 * Plays a station scene told by the narrator alone: the constructor gives the base the
 * second-stage layout and points `script` at a static cue table, which the base runs against the
 * scene's clock.
 */
#include "effects/cutscene/CutsceneAlmostComplete.h"

#include "effects/cutscene/CutsceneScript.h"
#include "generated/TextKey.h"

namespace {

constexpr CutsceneStationScene::Layout LAYOUT = CutsceneStationScene::underConstruction(2);

// The fade-out takes up to a second, so ending two seconds after it lets the covered screen stand
// instead of cutting the picture off. The scene keeps just a pointer to this table, which
// therefore has to outlive it.
const CutsceneScript almostCompleteScript(
    u"CutsceneAlmostComplete", {
                                   CutsceneScript::everyFrame<&CutsceneStationScene::placeSign>(u"placeSign"),
                                   CutsceneScript::say(2.0, CUTSCENEMEANWHILE3X1, 3.0),
                                   CutsceneScript::say(6.0, CUTSCENEMEANWHILE3X2, 3.0),
                                   CutsceneScript::say(20.0, CUTSCENEMEANWHILE3X3, 3.0),
                                   CutsceneScript::say(24.0, CUTSCENEMEANWHILE3X4, 3.0),
                                   CutsceneScript::say(28.0, CUTSCENEMEANWHILE3X5, 4.0),
                                   CutsceneScript::say(33.0, CUTSCENEMEANWHILE3X6, 4.0),
                                   CutsceneScript::say(38.0, CUTSCENEMEANWHILE3X7, 3.0),
                                   CutsceneScript::fadeOut(43.0),
                                   CutsceneScript::musicOut(43.0),
                                   CutsceneScript::end(45.0),
                               });

}  // namespace

CutsceneAlmostComplete::CutsceneAlmostComplete() : CutsceneStationScene(LAYOUT) { script = &almostCompleteScript; }
