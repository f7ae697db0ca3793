#pragma once
// What sounds and music streams need of the engine: the audio service when sound is on, and the
// engine clock.

#include "core/CoreServices.h"
#include "core/FileManager.h"
#include "runtime/TimeKeeper.h"
#include "runtime/XafAudio.h"

// The audio service, or null while there is none or sound is off.
inline XafAudio* activeAudio() {
  XafAudio* audio = coreServices().audio;
  return audio && !audio->bNoAudio ? audio : nullptr;
}

// The engine clock; 0 without one.
inline double engineClock() {
  TimeKeeper* timeKeeper = coreServices().timeKeeper;
  return timeKeeper ? timeKeeper->getTime() : 0.0;
}

