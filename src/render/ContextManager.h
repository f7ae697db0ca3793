#pragma once
// The root context: the one context that the engine turn ticks and draws. It keeps the stack of
// screens (its own child list: the first child is the bottom, the last the top) and shows only the
// top one, with two layers over it: the mouse pointer and the full-screen transition. It activates
// and deactivates screens as they come to and leave the top, removes finished screens (deleting
// those with bAutoDelete), closes the top screen on Escape (asking first when the screen wants it),
// ends skippable screens on a fire key, a fire button or a pointer press, shows the frame rate when
// the player asked for it, and raises bQuit when the stack runs empty. The game globals own it.
//
// The pointer sprite, the transition's look and the confirmation box come from the front end
// through the seams below; until they are filled the root context uses stand-ins (no sprite, a
// transition that draws nothing, a box that answers on Enter).

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "render/Context.h"
#include "runtime/Seam.h"

class Renderable;
class ScreenTransition;

class ContextManager : public Context {
  XAF_DECLARE_CLASS(ContextManager)

 public:
  // With its pointer layer and overlay layer and an empty stack.
  ContextManager();
  // Deletes the two layers with their elements, then empties the stack: screens with bAutoDelete
  // are deleted, the others left to their owners.
  ~ContextManager() override;

  // --- the stack ---
  // Clears the screen's bFinished and puts it on top; it is activated at the next tick.
  Context* push(Context* screen);
  // The top screen, or null with an empty stack.
  Context* getTop() const;

  // --- operations replaced ---
  // The top screen's pickNth: the focus manager looks for objects under the pointer only there.
  XafBase* pickNth(std::int32_t& n) override;
  // Removes finished screens, activates a new top, ticks the layers and the top, and acts on
  // Escape, skipping and the exit confirmation; then readies a slice of the loaded resources
  // while some are not ready.
  void tickContents(double time, double dt) override;
  // The top screen, the pointer layer (while the top shows a pointer and the window is active),
  // the overlay layer and the frame rate.
  void renderContents() override;

  // --- fields, in their documented order ---
  bool bQuit = false;                             // the program should end; never cleared
  Context* pointerLayer = nullptr;                // owned; its one child is the pointer sprite
  Renderable* mousePointer = nullptr;             // owned by pointerLayer; null without a sprite
  Context* overlayLayer = nullptr;                // owned; its one child is the transition
  ScreenTransition* transitionOverlay = nullptr;  // owned by overlayLayer
  Context* activeContext = nullptr;               // the screen that last received onActivate
  Context* topContext = nullptr;                  // the top screen of the current turn
  float shownFps = 0.0f;                          // the frame rate on display
  double nextFpsUpdate = 0.0;                     // engine clock time of the next refresh of shownFps
  std::int32_t confirmResult = -1;                // the exit confirmation's answer: -1 none, 0 yes, 1 no

 private:
  // Takes the finished screens off the top; false when the stack is then empty.
  bool removeFinishedScreens();
  void activateTop();
  void handleEscape();
  bool wasSkipPressed() const;
  void drawFrameRate();
  // One slice of readying the loaded resources, as long as the last frame waited for its turn
  // (within bounds), until every one is ready.
  void readyResourcesInSpareTime();
};

// The pointer sprite of the pointer layer; while empty the layer has none.
using MousePointerSeam = Seam<struct MousePointerSeamTag, Renderable* (*)()>;
// A built, unpushed modal box with a title (empty: none), a text ("|" breaks lines), a first and
// a second button (empty: none) and where the answer goes (-1 at build, 0 first, 1 second; may be
// null); the front end fills it, and the exit confirmation is a fatal error while it is empty.
using MessageBoxSeam =
    Seam<struct MessageBoxSeamTag, Context* (*)(const UString& title, const UString& text, const UString& button1,
                                                const UString& button2, std::int32_t* result)>;
