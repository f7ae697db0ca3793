#pragma once
// One story scene between planets: a screen with its own clock and a travelling camera, an actor
// layer (the actors, backgrounds, bubbles and effects of the scene) and a text layer over it with
// its own fixed camera, holding the three narrator lines. The in-game overlay stack builds the
// scenes of its type, activates the first one (which switches the music), updates it every frame
// and ends it when it finishes or is skipped.
//
// A scene's script is a cue table (CutsceneScript): each cue fires once, in the first frame whose
// clock reaches its time. The base tickContents runs the script, then ticks the children, so a
// scene only sets `script` in its constructor; scenes with actions of their own name them in the
// table as callbacks.
//
// Scenes are local objects: built on each machine that shows them and never replicated.

#include <cstdint>

#include "core/UString.h"
#include "core/Vector3f.h"
#include "render/ContextBlender.h"

class CutsceneScript;
class Messenger;
class Renderable;
class ScreenTransition;
class SoundStream;
class SpeechBubble;

class ContextCutscene : public ContextBlender {
 public:
  // The narrator lines lie this far above the bottom of the screen (the lowest) and one line
  // height plus this gap above each other.
  static constexpr std::int32_t NARRATOR_BOTTOM = 30;
  static constexpr std::int32_t NARRATOR_GAP = 2;
  // A speech bubble opens this far to the side of and above its speaker.
  static constexpr float BUBBLE_OFFSET = 20.0f;

  // The actor layer, then the text layer with messengers 1, 2 and 3 in "fontLarge" (a missing
  // font is fatal); no music, no speaker, no script. The transition is the root context's, when
  // there is one.
  ContextCutscene();
  ~ContextCutscene() override;

  // Switches to the scene's music (none: the current music plays on). The argument is not used.
  void onActivate(bool bFirst) override;
  void onDeactivate(bool bFinal) override;
  // The script's cues due in this frame, then the children.
  void tickContents(double time, double dt) override;

  // --- what the scripts do ---
  // One piece of the text per messenger, the pieces split at '|': the first piece on messenger
  // firstMessenger, or, with 0, on the messenger that puts the last piece on messenger 1.
  void sayLine(std::int32_t firstMessenger, const UString& text, double seconds);
  // Messenger 1, 2 or 3 shows the text; any other number is fatal ("Unknown messenger.").
  void narratorHelper(std::int32_t messenger, const UString& text, double seconds);
  // A bubble of style 0 beside and above the speaker (to its left and mirrored when asked) with
  // "speechBeep"; nothing without a speaker.
  void addSpeechBubble(bool bMirrored, const UString& text, double seconds);
  // A bubble of style 0 at a point of the actor layer, mirrored when asked, with "speechBeep". It
  // stays where it opens.
  SpeechBubble* addBubbleAt(const Vector3f& at, bool bMirrored, const UString& text, double seconds);
  // Starts a move of the camera to the target's x and y at the camera's depth now.
  void addCameraMove(const Vector3f& target, std::int32_t curve, double seconds);
  // The camera swings about its place and settles over the seconds.
  void shakeCamera(double amplitude, double seconds);
  // The screen is covered within a second.
  void fadeOut();
  // The current music fades to silence over the seconds and stops being the current music.
  static void musicOut(double fadeSeconds = 1.0);
  // The music becomes the current music, played from its beginning, unless it is already; the
  // music it replaces stops at once.
  static void switchMusic(SoundStream* newMusic);
  // The text of a key in the current language.
  static UString textOf(std::int32_t key);

  // The messenger of a number 1 to 3; null for any other.
  Messenger* getMessenger(std::int32_t number) const;

  // The screen's width and height halved in integers (W/2 and H/2 of the scripts): the sizes the
  // scenes are laid out by.
  static std::int32_t screenHalfWidth();
  static std::int32_t screenHalfHeight();
  // n × W/2 and n × H/2, the halves taken in integers first.
  static float halfWidths(float n) { return n * static_cast<float>(screenHalfWidth()); }
  static float halfHeights(float n) { return n * static_cast<float>(screenHalfHeight()); }
  // The point n × W/2 right of the origin, where scenes send their cameras and ships.
  static Vector3f across(float n) { return Vector3f(halfWidths(n), 0.0f, 0.0f); }
  // The curve's interpolation from one point to another at t (kept to [0, 1]).
  static Vector3f between(const Vector3f& from, const Vector3f& to, float t, std::int32_t curve);

  // --- fields ---
  SoundStream* music = nullptr;            // not owned
  XafBase* actorLayer = nullptr;           // owned through the children
  Context* textLayer = nullptr;            // owned through the children
  Renderable* speaker = nullptr;           // an actor of the actor layer; not owned
  Messenger* messengers[3] = {};           // messengers 1 to 3, children of the text layer
  const CutsceneScript* script = nullptr;  // program data; null: the scene has no cues
  ScreenTransition* transition = nullptr;  // what fade-outs cover; not owned, null: none
};
