#pragma once
// What the engine's services need of the console: a place to print a line. The rendering
// subsystem's console implements it; the engine hands the network service's lines to it.

#include "core/UString.h"

class ConsoleOutput {
 public:
  virtual ~ConsoleOutput() = default;

  // Appends the line, as the console's print does.
  virtual void printLine(const UString& line) = 0;
};
