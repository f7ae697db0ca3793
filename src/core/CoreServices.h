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

struct CoreServices {
  Logger* logger = nullptr;
  ErrorManager* errorManager = nullptr;
  TimeKeeper* timeKeeper = nullptr;
  FileManager* fileManager = nullptr;
  ResourceManager* resourceManager = nullptr;
  // Steps of the fatal sequence that later services provide.
  FatalErrorHooks fatalErrorHooks;
};

// The table of the running engine.
CoreServices& coreServices();
