#pragma once
// What the program's shell needs of the application globals, the game's root of everything it keeps
// between screens. The game's globals implement it; the shell builds them through the factory it is
// given, right after the engine, and deletes them right before it.

#include <functional>
#include <memory>

class TurnContext;

class AppGlobals {
 public:
  // Deleting the globals saves the player profiles.
  virtual ~AppGlobals() = default;

  // Prepares what the loading screen needs and pushes it on the root context.
  virtual void initPreLoader() = 0;
  // The root context that every engine turn ticks and draws.
  virtual TurnContext* getRootContext() = 0;
  // The root context's quit flag: the program should end.
  virtual bool isQuitRequested() const = 0;
};

// Builds the game's globals; an empty factory means the program has none.
using AppGlobalsFactory = std::function<std::unique_ptr<AppGlobals>()>;

// The application globals, or null while there are none.
extern AppGlobals* appGlobals;
