#pragma once
// The sound options: quality, the sound and music volumes, in-game music and mute. The volume bars
// and mute hand the configuration to the engine on each click, so that a change is heard at once;
// leaving the screen for good hands it over once more, which takes along the quality (used when
// the audio device next starts) and the in-game music choice.

#include "frontend/OptionsPage.h"

class ContextSoundOptions : public OptionsPage {
 public:
  ContextSoundOptions();

  // On the final leave, applies the configuration at the current video size.
  void onDeactivate(bool bFinal) override;
};
