/*
 * Builds the sound page from items that hold the addresses of configuration fields, so a click
 * changes the configuration itself. What the items do not hand to the engine themselves reaches it
 * on the final leave.
 */
#include "frontend/ContextSoundOptions.h"

#include "frontend/MenuItemBar.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MenuItemConfigCheckbox.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"

namespace {

constexpr std::int32_t MAX_LEVEL = 24;
// The value items stand right of the centre, the check boxes left of it, so that their frames end
// near one column.
constexpr float VALUE_X = 64.0f, CHECKBOX_X = -39.0f;

}  // namespace

ContextSoundOptions::ContextSoundOptions() : OptionsPage(text(SOUND)) {
  GameConfiguration& config = options();
  addItem(new MenuItemTextChoice(VALUE_X, rows(2), 0.0f, &config.audioQuality, 0, 2, ENUMSOUNDQUALITY0,
                                 text(SOUNDQUALITY), text(SOUNDQUALITYHINT)));
  addItem(new MenuItemBar(VALUE_X, rows(1), 0.0f, &config.soundVolume, 0, MAX_LEVEL, text(SOUNDVOLUME), UString()));
  addItem(new MenuItemBar(VALUE_X, 0.0f, 0.0f, &config.musicVolume, 0, MAX_LEVEL, text(MUSICVOLUME), UString()));
  // A plain check box stores the choice without applying it, unlike the mute box below, so this
  // one waits for the final leave.
  addItem(
      new MenuItemCheckbox(CHECKBOX_X, rows(-1), 0.0f, &config.bInGameMusic, text(INGAMEMUSIC), text(INGAMEMUSICHINT)));
  addItem(
      new MenuItemConfigCheckbox(CHECKBOX_X, rows(-2), 0.0f, &config.bMuteAudio, text(MUTEAUDIO), text(MUTEAUDIOHINT)));
  addBackItem();
}

void ContextSoundOptions::onDeactivate(bool bFinal) {
  OptionsPage::onDeactivate(bFinal);
  // A leave that is not final applies nothing. The two -1 arguments keep the current video size.
  if (bFinal) global->applyConfiguration(-1, -1);
}
