#pragma once
// A scene's script as data: cues of a time in seconds on the scene's clock, an action and its
// arguments, in order of time (cues of one time fire in the order listed). One engine runs them:
// a cue at T fires once, in the frame whose clock first reaches T (total >= T and total - dt < T),
// so a long frame that steps over T still fires it, and a cue at 0 never fires (scripts write
// 0.001). Texts are read by key in the current language when the cue fires.
//
// Scripts are program data: each scene keeps its table in a file-scope CutsceneScript, and every
// script that exists is listed in all(), so the texts it narrates can be checked in every language.
//
//   const CutsceneScript script(u"CutsceneFarSide", {
//       CutsceneScript::say(0.5, FARSIDE_LINE1, 4.0),
//       CutsceneScript::call(3.0, u"launch", [](ContextCutscene& s) { static_cast<CutsceneFarSide&>(s).launch(); }),
//       CutsceneScript::fadeOut(8.0),
//       CutsceneScript::end(10.0),
//   });

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/UString.h"

class ContextCutscene;
class TextTable;

class CutsceneScript {
 public:
  enum class Action : std::int32_t { SAY, BUBBLE, SOUND, CAMERA, FADE_OUT, MUSIC_OUT, END, CALL };
  using Callback = void (*)(ContextCutscene& scene);

  struct Cue {
    double time = 0.0;
    Action action = Action::END;
    std::int32_t key = -1;            // say, bubble: the text key
    double seconds = 0.0;             // say, bubble: how long the text shows; camera: the move's time
    std::int32_t messenger = 0;       // say: the first messenger, 0 to count the pieces
    bool bMirrored = false;           // bubble
    const char16_t* name = nullptr;   // sound: the resource; call: the action's name
    float x = 0.0f;                   // camera: the target
    float y = 0.0f;
    std::int32_t curve = 6;           // camera: an InterpolationCurve type
    Callback callback = nullptr;      // call
  };

  // --- the cues ---
  // sayLine (messenger, the key's text, seconds); messenger 0 counts the pieces.
  static Cue say(double time, std::int32_t key, double seconds, std::int32_t fromMessenger = 0);
  static Cue bubble(double time, std::int32_t key, double seconds, bool bMirrored = false);
  static Cue sound(double time, const char16_t* name);
  static Cue camera(double time, float x, float y, std::int32_t curve, double seconds);
  static Cue fadeOut(double time);
  static Cue musicOut(double time);
  static Cue end(double time);
  // A scene's own action, named for the reader of the table and for the log of a missing one.
  static Cue call(double time, const char16_t* name, Callback callback);

  // Listed in all() while it exists.
  CutsceneScript(const char16_t* sceneName, std::initializer_list<Cue> cues);
  ~CutsceneScript();
  CutsceneScript(const CutsceneScript&) = delete;
  CutsceneScript& operator=(const CutsceneScript&) = delete;

  // Fires, in order, the cues due in this frame of the scene.
  void run(ContextCutscene& scene, double total, double dt) const;

  // Whether a cue at cueTime fires in the frame that ended at total after dt.
  static bool isDue(double cueTime, double total, double dt) { return total >= cueTime && total - dt < cueTime; }
  // The number of pieces sayLine cuts a text into.
  static std::int32_t countPieces(const UString& text);
  // The keys of the say cues whose text in the language needs more messengers than the cue has
  // (three, or the first messenger it names).
  std::vector<std::int32_t> findOverlongNarration(const TextTable& texts, std::int32_t language) const;

  // Every script that exists.
  static const std::vector<const CutsceneScript*>& all();

  const char16_t* sceneName;
  std::vector<Cue> cues;
};
