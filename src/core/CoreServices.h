#pragma once
// The engine services that code below the application shell reaches. The engine main object
// fills these entries as it creates its services and clears each one as it deletes it; tests fill
// the ones they need. Nothing here owns anything.

#include "core/FatalErrorHooks.h"

class AudioService;
class FocusInterface;
class Logger;
class ErrorManager;
class FileManager;
class ResourceManager;
class ObjectList;
class RoleInterface;
class TimeSource;

struct CoreServices {
  Logger* logger = nullptr;
  ErrorManager* errorManager = nullptr;
  TimeSource* timeKeeper = nullptr;
  FileManager* fileManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  // The list of all engine objects; objects made while it is null are listed nowhere.
  ObjectList* objectList = nullptr;
  // Named in the events that engine objects receive.
  FocusInterface* focusManager = nullptr;
  // The sound output; sounds and music streams stay silent and load nothing while it is null.
  AudioService* audio = nullptr;
  // The network role being ticked or rendered; null between role ticks.
  RoleInterface* currentRole = nullptr;
  // Steps of the fatal sequence that later services provide.
  FatalErrorHooks fatalErrorHooks;
};

// The table of the running engine.
CoreServices& coreServices();
