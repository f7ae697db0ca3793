#pragma once
// The engine services that code below the application shell reaches. The engine main object
// fills these entries as it creates its services and clears each one as it deletes it; tests fill
// the ones they need. Nothing here owns anything.

#include "core/FatalErrorHooks.h"

class Logger;
class ErrorManager;
class TimeKeeper;
class FileManager;
class ResourceManager;
class ObjectList;
class FocusManager;
class RoleInterface;
class XafAudio;

struct CoreServices {
  Logger* logger = nullptr;
  ErrorManager* errorManager = nullptr;
  TimeKeeper* timeKeeper = nullptr;
  FileManager* fileManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  // The list of all engine objects; objects made while it is null are listed nowhere.
  ObjectList* objectList = nullptr;
  // Named in the events that engine objects receive.
  FocusManager* focusManager = nullptr;
  // The sound output; sounds and music streams stay silent and load nothing while it is null.
  XafAudio* audio = nullptr;
  // The network role being ticked or rendered; null between role ticks.
  RoleInterface* currentRole = nullptr;
  // Steps of the fatal sequence that later services provide.
  FatalErrorHooks fatalErrorHooks;
};

// The table of the running engine.
CoreServices& coreServices();
