#pragma once
// Plays the scenes of one overlay stack type as the in-game overlay stack does, for the tests and
// for a program that shows a stack outside a game: the scenes are made through the scene table
// and the screen is covered at once; each frame a skip finishes the current scene, a finished
// scene is deactivated and deleted, a scene that becomes current is activated (its music) and the
// picture fades in, and the current scene is updated.

#include <cstdint>

#include "core/XafBase.h"

class ContextCutscene;
class ScreenTransition;

class CutscenePlayer {
 public:
  // The scenes of the type, each fading through the transition (none: null); the transition is
  // covered at once.
  CutscenePlayer(std::int32_t stackType, ScreenTransition* transition);
  // Deletes the scenes left.
  ~CutscenePlayer();
  CutscenePlayer(const CutscenePlayer&) = delete;
  CutscenePlayer& operator=(const CutscenePlayer&) = delete;

  // One frame; bSkip is the skip input of the frame (a released fire key, button or contact).
  // False once no scene is left.
  bool frame(bool bSkip);
  // The current scene's picture.
  void render();

  // The scene that plays (the first left); null when none is.
  ContextCutscene* getCurrent() const;
  bool isDone() const { return scenes.firstChild == nullptr; }

  XafBase scenes;                           // the scenes still to play, first to play first; owned through the children
  ContextCutscene* currentScene = nullptr;  // the scene activated last
  ScreenTransition* transition;
};
