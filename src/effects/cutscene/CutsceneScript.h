#pragma once
// A scene's script as data: cues of a time in seconds on the scene's clock, an action and its
// arguments, in order of time (cues of one time fire in the order listed). One engine runs them:
// a cue at T fires once, in the frame whose clock first reaches T (total >= T and total - dt < T),
// so a long frame that steps over T still fires it, and a cue at 0 never fires (scripts write
// 0.001). Texts are read by key in the current language when the cue fires.
//
// A scene's own actions are named callbacks: a call fires once like any cue, a range (during) runs
// in every frame from its time up to, not including, its end, in its place among the cues, so it
// runs after the cues listed before it in the same frame. What a range set last stays when it ends.
// Positions that depend on the screen's size are given as functions read when the cue fires.
//
// Scripts are program data: each scene keeps its table in a file-scope CutsceneScript, and every
// script that exists is listed in all(), so the texts it narrates can be checked in every language.
//
//   const CutsceneScript script(u"CutsceneFarSide", {
//       CutsceneScript::say(0.5, FARSIDE_LINE1, 4.0),
//       CutsceneScript::call<&CutsceneFarSide::launch>(3.0, u"launch"),
//       CutsceneScript::during<&CutsceneFarSide::climb>(3.0, 6.0, u"climb"),  // climb(total, dt)
//       CutsceneScript::fadeOut(8.0),
//       CutsceneScript::end(10.0),
//   });

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/UString.h"
#include "core/Vector3f.h"

class ContextCutscene;
class TextTable;

class CutsceneScript {
 public:
  enum class Action : std::int32_t { SAY, BUBBLE, SOUND, CAMERA, FADE_OUT, MUSIC_OUT, END, CALL, DURING };
  using Callback = void (*)(ContextCutscene& scene);
  using FrameCallback = void (*)(ContextCutscene& scene, double total, double dt);
  // A point on the screen's scale (a multiple of its half width, say), read when the cue fires.
  using Place = Vector3f (*)();

  struct Cue {
    double time = 0.0;
    Action action = Action::END;
    std::int32_t key = -1;           // say, bubble: the text key
    double seconds = 0.0;            // say, bubble: how long the text shows; camera: the move's time;
                                     // music out: the fade's time
    std::int32_t messenger = 0;      // say: the first messenger, 0 to count the pieces
    bool bMirrored = false;          // bubble
    const char16_t* name = nullptr;  // sound: the resource; call: the action's name
    float x = 0.0f;                  // camera: the target, unless place gives it
    float y = 0.0f;
    Place place = nullptr;          // camera
    std::int32_t curve = 6;         // camera: an InterpolationCurve type
    Callback callback = nullptr;    // call
    double until = 0.0;             // during: the range's end, not included
    FrameCallback frame = nullptr;  // during
  };

  // --- the cues ---
  // sayLine (messenger, the key's text, seconds); messenger 0 counts the pieces.
  static Cue say(double time, std::int32_t key, double seconds, std::int32_t fromMessenger = 0);
  static Cue bubble(double time, std::int32_t key, double seconds, bool bMirrored = false);
  static Cue sound(double time, const char16_t* name);
  static Cue camera(double time, float x, float y, std::int32_t curve, double seconds);
  // A move to the place's x and y as they are when the cue fires.
  static Cue camera(double time, Place place, std::int32_t curve, double seconds);
  static Cue fadeOut(double time);
  // The current music fades to silence over the seconds and stops being the current music.
  static Cue musicOut(double time, double fadeSeconds = 1.0);
  static Cue end(double time);
  // A scene's own action, named for the reader of the table and for the log of a missing one.
  static Cue call(double time, const char16_t* name, Callback callback);
  // A scene's own action in every frame with time <= total < until.
  static Cue during(double time, double until, const char16_t* name, FrameCallback frame);
  // A scene's own action in every frame; listed first, it runs before every cue.
  static Cue everyFrame(const char16_t* name, FrameCallback frame);

  // The same on a member function of the scene: call<&Scene::act> runs act(); during<&Scene::move>
  // and everyFrame<&Scene::move> run move(total, dt).
  template <auto action>
  static Cue call(double time, const char16_t* name) {
    return call(time, name, [](ContextCutscene& s) { (static_cast<SceneOf<decltype(action)>&>(s).*action)(); });
  }
  template <auto action>
  static Cue during(double time, double until, const char16_t* name) {
    return during(time, until, name, &runFrame<action>);
  }
  template <auto action>
  static Cue everyFrame(const char16_t* name) {
    return everyFrame(name, &runFrame<action>);
  }

  // Listed in all() while it exists.
  CutsceneScript(const char16_t* sceneName, std::initializer_list<Cue> cues);
  ~CutsceneScript();
  CutsceneScript(const CutsceneScript&) = delete;
  CutsceneScript& operator=(const CutsceneScript&) = delete;

  // Fires, in order, the cues due in this frame of the scene.
  void run(ContextCutscene& scene, double total, double dt) const;

  // Whether a cue at cueTime fires in the frame that ended at total after dt.
  static bool isDue(double cueTime, double total, double dt) { return total >= cueTime && total - dt < cueTime; }
  // Whether a cue runs in the frame: once when due, or, for a range, in every frame within it.
  static bool runsIn(const Cue& cue, double total, double dt);
  // The number of pieces sayLine cuts a text into.
  static std::int32_t countPieces(const UString& text);
  // The keys of the say cues whose text in the language needs more messengers than the cue has
  // (three, or the first messenger it names).
  std::vector<std::int32_t> findOverlongNarration(const TextTable& texts, std::int32_t language) const;

  // Every script that exists.
  static const std::vector<const CutsceneScript*>& all();

  const char16_t* sceneName;
  std::vector<Cue> cues;

 private:
  // The scene class of a member function.
  template <class Member>
  struct MemberScene;
  template <class Scene, class... Arguments>
  struct MemberScene<void (Scene::*)(Arguments...)> {
    using type = Scene;
  };
  template <class Member>
  using SceneOf = typename MemberScene<Member>::type;

  template <auto action>
  static void runFrame(ContextCutscene& scene, double total, double dt) {
    (static_cast<SceneOf<decltype(action)>&>(scene).*action)(total, dt);
  }
};
