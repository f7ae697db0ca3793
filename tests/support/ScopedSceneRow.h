#pragma once
// A test's own scenes in the scene table.

#include <cstdint>
#include <initializer_list>

#include "effects/cutscene/CutsceneTable.h"

// Fills places of the scene table for one test and puts back what was there.
class ScopedSceneRow {
 public:
  ScopedSceneRow(std::int32_t stackType, std::initializer_list<CutsceneTable::Maker> makers) : stackType(stackType) {
    auto maker = makers.begin();
    for (std::int32_t place = 0; place < CutsceneTable::PLACES; ++place)
      saved[place] = CutsceneTable::fill(stackType, place, maker != makers.end() ? *maker++ : nullptr);
  }
  ~ScopedSceneRow() {
    for (std::int32_t place = 0; place < CutsceneTable::PLACES; ++place)
      CutsceneTable::fill(stackType, place, saved[place]);
  }

 private:
  std::int32_t stackType;
  CutsceneTable::Maker saved[CutsceneTable::PLACES] = {};
};
