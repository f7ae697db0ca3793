/*
 * Runs a short narrated script over the galaxy map and, at 11.5 s, puts one label at the end of
 * the route that the base class provides.
 */
#include "effects/cutscene/CutsceneMilkyWay.h"

#include "effects/cutscene/CutsceneScript.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"

namespace {

// From 11.5 s this lasts until 17.5 s, a second past the start of the fade, so the label does not
// vanish from an uncovered screen.
constexpr double EARTH_LABEL_SECONDS = 6.0;

const CutsceneScript milkyWayScript(u"CutsceneMilkyWay",
                                    {
                                        CutsceneScript::say(5.5, CUTSCENEINTRO1X1, 3.0),
                                        CutsceneScript::say(10.5, CUTSCENEINTRO1X2, 3.0),
                                        CutsceneScript::call<&CutsceneMilkyWay::showEarth>(11.5, u"showEarth"),
                                        CutsceneScript::fadeOut(16.5),
                                        CutsceneScript::end(18.5),
                                    });

}  // namespace

CutsceneMilkyWay::CutsceneMilkyWay() {
  music = findSoundStream(u"musicTheme");
  script = &milkyWayScript;
}

void CutsceneMilkyWay::showEarth() {
  // The route is measured by length, so its total length gives its last point.
  addLabel(pointOf(route, route.totalLength) - Vector3f(LABEL_SHIFT, 0.0f, 0.0f), CUTSCENEINTRO1X3,
           EARTH_LABEL_SECONDS);
  playSound(u"pop");
}
