/*
 * Sends the ship along a curved path past a bobbing starship while the camera rises, then lets the
 * crew talk. The constructor builds the path and the actors and starts the camera; from then on
 * fly places both vessels each frame from the scene's total time. The flight and the camera's rise
 * take 10 s each, so the first crew line, at 10.001 s, falls on a settled view.
 */
#include "effects/cutscene/CutsceneOvertaken.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "effects/Starfield.h"
#include "frontend/WidgetHelpers.h"
#include "render/BlenderCamera.h"
#include "render/NamedResources.h"

namespace {

// The crew: one to the upper left of the starship, one to its upper right, one to its lower right.
constexpr float LEFT_X = -50.0f, LEFT_Y = 45.0f;
constexpr float RIGHT_X = 10.0f, RIGHT_Y = 40.0f;
constexpr float LOW_X = 80.0f, LOW_Y = -10.0f;

// The path's two points (in halves of the screen's width and height) and their tangents.
struct PathPoint {
  float x, y, tangentX, tangentY;
};
// The path ends 2 halves of the height up, one beyond the top edge, so the ship is out of view
// when its flight stops.
constexpr PathPoint PATH[] = {
    {-0.9f, -15.75f, 200.0f, 200.0f},
    {0.0f, 2.0f, 200.0f, 200.0f},
};

// After a one-second gap behind the first line, the crew's lines follow each other directly, three
// seconds each, and end at 35.001 s.
const CutsceneScript overtakenScript(
    u"CutsceneOvertaken",
    {
        CutsceneScript::everyFrame<&CutsceneOvertaken::fly>(u"fly"),
        CutsceneScript::call(1.001, u"startEngine", [](ContextCutscene&) { CutsceneOvertaken::startEngine(); }),
        CutsceneOvertaken::crew<LEFT_X, LEFT_Y, CUTSCENEENTERPRISE1, 3.0>(10.001),
        CutsceneOvertaken::crew<LEFT_X, LEFT_Y, CUTSCENEENTERPRISE2, 3.0>(14.001),
        CutsceneOvertaken::crew<RIGHT_X, RIGHT_Y, CUTSCENEENTERPRISE3, 3.0>(17.001),
        CutsceneOvertaken::crew<LEFT_X, LEFT_Y, CUTSCENEENTERPRISE4, 3.0>(20.001),
        CutsceneOvertaken::crew<LOW_X, LOW_Y, CUTSCENEENTERPRISE5, 3.0>(23.001),
        CutsceneOvertaken::crew<LEFT_X, LEFT_Y, CUTSCENEENTERPRISE6, 3.0>(26.001),
        CutsceneOvertaken::crew<RIGHT_X, RIGHT_Y, CUTSCENEENTERPRISE7, 3.0>(29.001),
        CutsceneOvertaken::crew<LEFT_X, LEFT_Y, CUTSCENEENTERPRISE8, 3.0>(32.001),
        CutsceneScript::fadeOut(37.001),
        CutsceneScript::musicOut(37.001),
        CutsceneScript::end(39.001),
    });

}  // namespace

CutsceneOvertaken::CutsceneOvertaken() {
  script = &overtakenScript;
  for (const PathPoint& p : PATH)
    path.addSegment(Vector3f(halfWidths(p.x), halfHeights(p.y), 0.0f), Vector3f(p.tangentX, p.tangentY, 0.0f));

  actorLayer->addChild(new Starfield(false));
  addShip();
  ship->thrust.setTarget(OVERDRIVE, 0.0f);
  starship = new Renderable;
  starship->setSkin(findSkin(u"enterprise:0"));
  actorLayer->addChild(starship);

  BlenderCamera* camera = getBlenderCamera();
  // The camera is put at its low starting point before the move to the middle is added. Its own z
  // is kept.
  camera->setPosition(0.0f, halfHeights(CAMERA_DEPTH), camera->position.z);
  addCameraMove(Vector3f(), CAMERA_CURVE, CAMERA_SECONDS);
}

CutsceneOvertaken::~CutsceneOvertaken() = default;

void CutsceneOvertaken::fly(double total, double) {
  // Comes before the early return so that the bobbing goes on after the flight. The cosine gives a
  // swing of 4 units either way, about every 6.3 s.
  starship->setPosition(halfWidths(STARSHIP_X), STARSHIP_BOB * static_cast<float>(std::cos(total)), 0.0f);
  // The end is excluded: from FLIGHT_END on, the ship keeps the place and heading of its last
  // flight frame.
  if (total < FLIGHT_START || total >= FLIGHT_END) return;
  const auto share = static_cast<float>((total - FLIGHT_START) / (FLIGHT_END - FLIGHT_START));
  Vector3f at;
  float heading = 0.0f;
  // The share is applied to the length, so the ship covers equal distances in equal times; at
  // 5.001 s it is halfway along.
  path.evaluate(at, share * path.totalLength, &heading);
  ship->setPosition(at);
  ship->heading = heading;
}

void CutsceneOvertaken::startEngine() {
  // The scope object lives until the if statement ends, so the sound is started inside it.
  if (ClientSideScope side; side.runs()) playSound(u"hyperspaceEngine");
}

// Bubbles hang from the starship's resting place, not its current position, so they do not bob
// with it. An offset such as -50 also sets the mirrored flag.
void CutsceneOvertaken::addCrewBubble(const Vector3f& offset, const UString& text, double seconds) {
  addBubbleAt(Vector3f(halfWidths(STARSHIP_X) + offset.x, offset.y, offset.z), offset.x < 0.0f, text, seconds);
}
