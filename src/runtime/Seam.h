#pragma once
// One factory that a later folder supplies to code before it: the application globals make the
// game's records, screens and elements through seams, never by an include of the folder that
// builds them. A seam holds one function pointer, filled once at program start-up by a file-scope
// Filler in the folder that builds the thing; while nothing fills it, the caller falls back to its
// stand-in.
//
//   // beside the record or screen it makes, in the later folder's source file
//   namespace {
//   GameConfiguration* makeConfiguration() { return new GameConfigurationFile; }
//   const GameConfigurationSeam::Filler configurationSeam(&makeConfiguration);
//   }  // namespace
//
// Like the class registry, the seams are fixed program data: filled before main and never changed
// by the program, so an engine rebuild finds them as they were. A test fills one for its own
// duration (fill returns what was there, to be put back).

#include <utility>

template <typename Tag, typename Function>
class Seam {
 public:
  // Fills the seam at program start-up; one filler per seam in the program.
  class Filler {
   public:
    explicit Filler(Function function) { fill(function); }
  };

  // Replaces what fills the seam and returns what filled it.
  static Function fill(Function function) { return std::exchange(slot(), function); }
  // What fills the seam; null when nothing does.
  static Function get() { return slot(); }

 private:
  static Function& slot() {
    static Function function = nullptr;
    return function;
  }
};
