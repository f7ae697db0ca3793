#pragma once
// The scene table of the in-game overlay stack: for each stack type (1 to 14) the scenes it plays,
// in order, all in one table in CutsceneTable.cpp. A maker receives the stack type, so one maker
// serves the scene that several types share (the star map takes its leg from it). The table is
// fixed program data; a test fills a place for its own duration and puts back what was there.

#include <cstdint>

class ContextCutscene;
class XafBase;

class CutsceneTable {
 public:
  static constexpr std::int32_t FIRST_TYPE = 1;
  static constexpr std::int32_t LAST_TYPE = 14;
  // The most scenes one type plays.
  static constexpr std::int32_t PLACES = 4;

  using Maker = ContextCutscene* (*)(std::int32_t stackType);

  // Puts the maker at a place (0 plays first) of a type's row and returns what was there. A type
  // or place outside the table is the program's own fault and fails its assertion.
  static Maker fill(std::int32_t stackType, std::int32_t place, Maker maker);

  // Appends a newly made scene for every filled place of the type, in order of place. A type
  // outside 1 to 14 ends the program ("Unknown overlay stack").
  static void appendScenes(std::int32_t stackType, XafBase& list);
};
