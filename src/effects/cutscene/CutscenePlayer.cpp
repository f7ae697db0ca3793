/*
 * Runs a queue of scenes held as the children of one node: the first child is the one that plays,
 * and removing it brings up the next. frame() first retires a finished scene, then activates and
 * updates whichever is first now, so the next scene starts in the same frame that ended the old
 * one.
 */
#include "effects/cutscene/CutscenePlayer.h"

#include "core/ChildIterator.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneTable.h"
#include "render/ScreenTransition.h"

CutscenePlayer::CutscenePlayer(std::int32_t stackType, ScreenTransition* transition) : transition(transition) {
  CutsceneTable::appendScenes(stackType, scenes);
  for (ChildIterator it(&scenes, 0); !it.bDone; it.next())
    static_cast<ContextCutscene*>(it.current)->transition = transition;
  if (transition) transition->progress = transition->target = 1.0f;
}

CutscenePlayer::~CutscenePlayer() { scenes.destroyChildren(); }

ContextCutscene* CutscenePlayer::getCurrent() const { return static_cast<ContextCutscene*>(scenes.firstChild); }

bool CutscenePlayer::frame(bool bSkip) {
  if (ContextCutscene* scene = getCurrent()) {
    if (bSkip) scene->bFinished = true;
    if (scene->bFinished) {
      scene->onDeactivate(true);
      // Cleared before the scene goes, so the comparison below never reads a pointer to a
      // destroyed scene.
      if (scene == currentScene) currentScene = nullptr;
      scene->destroy();
    }
  }
  ContextCutscene* scene = getCurrent();
  if (!scene) return false;
  if (scene != currentScene) {
    scene->onActivate(true);
    if (transition) transition->target = 0.0f;
  }
  scene->update(0.0, 0.0);
  currentScene = scene;
  return true;
}

void CutscenePlayer::render() {
  if (ContextCutscene* scene = getCurrent()) scene->render();
}
