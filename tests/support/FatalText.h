#pragma once
// The message of the fatal error a call ends in (the tests' fatal handler throws it), or
// "no fatal error" when the call returns.

#include <functional>
#include <string>

#include "core/ErrorManager.h"

inline std::string fatalText(const std::function<void()>& f) {
  try {
    f();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "no fatal error";
}
