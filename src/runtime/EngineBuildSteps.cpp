#include "runtime/EngineBuildSteps.h"

#include <array>
#include <utility>

namespace {

// Filled during static initialisation, from any source file, in any order: the table is made on
// first use.
std::array<EngineBuildSteps::Step, EngineBuildSteps::SLOT_COUNT>& steps() {
  static std::array<EngineBuildSteps::Step, EngineBuildSteps::SLOT_COUNT> table;
  return table;
}

}  // namespace

EngineBuildSteps::Step EngineBuildSteps::fill(Slot slot, Step step) { return std::exchange(steps().at(slot), step); }

EngineBuildSteps::Step EngineBuildSteps::get(Slot slot) { return steps().at(slot); }
