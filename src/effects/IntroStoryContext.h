#pragma once
// The opening titles and the story, between the logo splash and the main menu, over the front
// end's starfield. By its own clock: the screen fades in from covered over the first second; the
// presenter line shows from 2 s to 5 s; the title logo from 6 s to 16 s with the legal notice at
// the bottom from 6 s to 10 s; the story rolls up the screen from 15 s; the screen covers again
// from 88 s, and the story ends after 90 s. A skip key or a pointer press ends it at once.
//
// Each cue fires once, in the frame whose step crosses its time; the steps are capped well below
// the cues' distance, so a slow frame never skips one.

#include "render/Context.h"

class IntroStoryContext : public Context {
 public:
  // The cue times, in seconds of the story's clock.
  static constexpr double PRESENTS_TIME = 2.0;
  static constexpr double TITLE_TIME = 6.0;
  static constexpr double STORY_TIME = 15.0;
  static constexpr double COVER_TIME = 88.0;
  static constexpr double END_TIME = 90.0;

  // Skippable, without the pointer, over the front end's starfield.
  IntroStoryContext();

  // --- operations replaced ---
  // Covers the screen at once (the root context's activation then uncovers it over a second) and
  // logs "Showing the intro story."
  void onActivate(bool bFirst) override;
  // The cues of this frame, the end, then the children.
  void tickContents(double time, double dt) override;

  // Whether a cue at cueTime fires in the frame that ends at time after a step of dt.
  static bool isCueDue(double cueTime, double time, double dt) { return time >= cueTime && time - dt < cueTime; }

 private:
  void showPresents();
  void showTitle();
  void rollStory();
};
