/*
 * Builds cues as plain records and runs those due in a frame against a scene. The static makers
 * fill in the fields their action reads and leave the others at their defaults. run() asks
 * runsIn() about each cue in list order and turns it into a call on the scene, a sound or the
 * scene's own callback. Scripts also register themselves while they live, so their texts can be
 * checked by findOverlongNarration() without playing a scene.
 */
#include "effects/cutscene/CutsceneScript.h"

#include <algorithm>
#include <limits>

#include "core/ErrorManager.h"
#include "effects/cutscene/ContextCutscene.h"
#include "frontend/WidgetHelpers.h"
#include "render/NamedResources.h"
#include "runtime/TextTable.h"

namespace {

std::vector<const CutsceneScript*>& scripts() {
  // Built on first use, since file-scope scripts in different source files are constructed in no
  // fixed order. It is complete before the first script's constructor ends, so it also outlives
  // the static scripts that erase themselves from it at exit.
  static std::vector<const CutsceneScript*> list;
  return list;
}

}  // namespace

CutsceneScript::Cue CutsceneScript::say(double time, std::int32_t key, double seconds, std::int32_t fromMessenger) {
  Cue cue{.time = time, .action = Action::SAY, .key = key, .seconds = seconds};
  cue.messenger = fromMessenger;
  return cue;
}

CutsceneScript::Cue CutsceneScript::bubble(double time, std::int32_t key, double seconds, bool bMirrored) {
  Cue cue{.time = time, .action = Action::BUBBLE, .key = key, .seconds = seconds};
  cue.bMirrored = bMirrored;
  return cue;
}

CutsceneScript::Cue CutsceneScript::sound(double time, const char16_t* name) {
  Cue cue{.time = time, .action = Action::SOUND};
  cue.name = name;
  return cue;
}

CutsceneScript::Cue CutsceneScript::camera(double time, float x, float y, std::int32_t curve, double seconds) {
  Cue cue{.time = time, .action = Action::CAMERA, .seconds = seconds};
  cue.x = x;
  cue.y = y;
  cue.curve = curve;
  return cue;
}

CutsceneScript::Cue CutsceneScript::camera(double time, Place place, std::int32_t curve, double seconds) {
  Cue cue{.time = time, .action = Action::CAMERA, .seconds = seconds};
  cue.place = place;
  cue.curve = curve;
  return cue;
}

CutsceneScript::Cue CutsceneScript::fadeOut(double time) { return Cue{.time = time, .action = Action::FADE_OUT}; }

CutsceneScript::Cue CutsceneScript::musicOut(double time, double fadeSeconds) {
  return Cue{.time = time, .action = Action::MUSIC_OUT, .seconds = fadeSeconds};
}

CutsceneScript::Cue CutsceneScript::end(double time) { return Cue{.time = time, .action = Action::END}; }

// A null callback is accepted here and reported when the cue fires.
CutsceneScript::Cue CutsceneScript::call(double time, const char16_t* name, Callback callback) {
  Cue cue{.time = time, .action = Action::CALL};
  cue.name = name;
  cue.callback = callback;
  return cue;
}

CutsceneScript::Cue CutsceneScript::during(double time, double until, const char16_t* name, FrameCallback frame) {
  Cue cue{.time = time, .action = Action::DURING};
  cue.name = name;
  cue.until = until;
  cue.frame = frame;
  return cue;
}

CutsceneScript::Cue CutsceneScript::everyFrame(const char16_t* name, FrameCallback frame) {
  // The clock is never below 0.
  return during(0.0, std::numeric_limits<double>::infinity(), name, frame);
}

CutsceneScript::CutsceneScript(const char16_t* sceneName, std::initializer_list<Cue> cues)
    : sceneName(sceneName), cues(cues) {
  scripts().push_back(this);
}

CutsceneScript::~CutsceneScript() { std::erase(scripts(), this); }

const std::vector<const CutsceneScript*>& CutsceneScript::all() { return scripts(); }

bool CutsceneScript::runsIn(const Cue& cue, double total, double dt) {
  // A range looks at total alone, so a frame that steps over a whole range skips it: 3.0 to 3.1 is
  // missed by frames at 2.9 and 3.2. A single cue at 3.0 does fire in that second frame, as 3.2 -
  // 0.3 is below 3.0.
  if (cue.action == Action::DURING) return total >= cue.time && total < cue.until;
  return isDue(cue.time, total, dt);
}

void CutsceneScript::run(ContextCutscene& scene, double total, double dt) const {
  // The script keeps no record of what has fired; due cues follow from total and dt alone, and one
  // long frame can fire several.
  for (const Cue& cue : cues) {
    if (!runsIn(cue, total, dt)) continue;
    switch (cue.action) {
      case Action::SAY:
        scene.sayLine(cue.messenger, ContextCutscene::textOf(cue.key), cue.seconds);
        break;
      case Action::BUBBLE:
        scene.addSpeechBubble(cue.bMirrored, ContextCutscene::textOf(cue.key), cue.seconds);
        break;
      case Action::SOUND:
        playSound(cue.name);
        break;
      case Action::CAMERA:
        scene.addCameraMove(cue.place ? cue.place() : Vector3f(cue.x, cue.y, 0.0f), cue.curve, cue.seconds);
        break;
      case Action::FADE_OUT:
        scene.fadeOut();
        break;
      case Action::MUSIC_OUT:
        scene.musicOut(cue.seconds);
        break;
      case Action::END:
        // This marks the scene and does not leave the loop, so later cues due in the same frame
        // still run.
        scene.bFinished = true;
        break;
      case Action::CALL:
        // A table that names an action without giving it is the scene's own fault.
        if (!cue.callback) ErrorManager::error(u"The cutscene %s has no action %s.", sceneName, cue.name);
        cue.callback(scene);
        break;
      case Action::DURING:
        if (!cue.frame) ErrorManager::error(u"The cutscene %s has no action %s.", sceneName, cue.name);
        cue.frame(scene, total, dt);
        break;
    }
  }
}

// A text with two bars counts as 3 pieces, and an empty text still counts as 1.
std::int32_t CutsceneScript::countPieces(const UString& text) {
  // sayLine appends one '|' and takes the text before each '|' as a piece.
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), u'|')) + 1;
}

std::vector<std::int32_t> CutsceneScript::findOverlongNarration(const TextTable& texts, std::int32_t language) const {
  // A key said by two overlong cues appears twice, as duplicates are kept.
  std::vector<std::int32_t> keys;
  for (const Cue& cue : cues) {
    if (cue.action != Action::SAY) continue;
    // The first messenger's number is also how many are available: a cue that starts at messenger
    // 2 has room for two pieces, so a text of three is listed.
    const std::int32_t messengers = cue.messenger > 0 ? cue.messenger : 3;
    if (countPieces(UString(texts.getText(language, cue.key))) > messengers) keys.push_back(cue.key);
  }
  return keys;
}
