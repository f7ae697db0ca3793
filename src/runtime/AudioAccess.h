#pragma once
// What sounds and music streams need of the engine: the audio service when sound is on, and the
// engine clock.

#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "core/TimeSource.h"
#include "runtime/XafAudio.h"

// The audio service of the table, or null: the engine and the tests put only an XafAudio there.
inline XafAudio* audioService() { return static_cast<XafAudio*>(coreServices().audio); }

// The audio service, or null while there is none or sound is off.
inline XafAudio* activeAudio() {
  XafAudio* audio = audioService();
  return audio && !audio->isSoundOff() ? audio : nullptr;
}

// The engine clock; 0 without one.
inline double engineClock() {
  TimeSource* timeKeeper = coreServices().timeKeeper;
  return timeKeeper ? timeKeeper->getTime() : 0.0;
}
