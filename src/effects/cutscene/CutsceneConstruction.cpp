/*
 * Configures the shared station scene with a layout and a script, and adds no behaviour of its
 * own. The base class receives the layout in its constructor, while the script is attached
 * afterwards by address. The sign is placed anew on every frame, ahead of the timed entries in the
 * table.
 */
#include "effects/cutscene/CutsceneConstruction.h"

#include "effects/cutscene/CutsceneScript.h"
#include "generated/TextKey.h"

namespace {

constexpr CutsceneStationScene::Layout LAYOUT = CutsceneStationScene::underConstruction(1);

// Nothing is scheduled between the line at 6 s and the one at 20 s, which leaves the picture to
// itself.
const CutsceneScript constructionScript(u"CutsceneConstruction",
                                        {
                                            CutsceneScript::everyFrame<&CutsceneStationScene::placeSign>(u"placeSign"),
                                            CutsceneScript::say(2.0, CUTSCENEMEANWHILE2X1, 3.0),
                                            CutsceneScript::say(6.0, CUTSCENEMEANWHILE2X2, 3.0),
                                            CutsceneScript::say(20.0, CUTSCENEMEANWHILE2X3, 4.0),
                                            CutsceneScript::say(25.0, CUTSCENEMEANWHILE2X4, 4.0),
                                            CutsceneScript::say(30.0, CUTSCENEMEANWHILE2X5, 3.0),
                                            CutsceneScript::say(34.0, CUTSCENEMEANWHILE2X6, 3.0),
                                            CutsceneScript::fadeOut(39.0),
                                            CutsceneScript::musicOut(39.0),
                                            CutsceneScript::end(41.0),
                                        });

}  // namespace

CutsceneConstruction::CutsceneConstruction() : CutsceneStationScene(LAYOUT) { script = &constructionScript; }
