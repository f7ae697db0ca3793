#pragma once
// The career medals page of the career menu: the current profile's thirteen medals (CareerMedal)
// loosely arranged around the screen, the mission trophies first, with the counts read once when
// the page is built. Back closes it.
//
//   global->contextManager->push(new ContextCareerMedals);

#include <array>
#include <cstdint>

#include "core/Vector3f.h"
#include "frontend/OptionsPage.h"
#include "runtime/ProfileManager.h"

class CareerMedal;

class ContextCareerMedals : public OptionsPage {
 public:
  // Each medal's place on the page, by medal index, before the medal squeezes y.
  static const std::array<Vector3f, MEDAL_COUNT> POSITIONS;
  // The order in which the medals are added: the three mission trophies, then 0 to 9.
  static const std::array<std::int32_t, MEDAL_COUNT> ORDER;

  // The medals, the title and Back.
  ContextCareerMedals();

  // --- fields ---
  std::array<CareerMedal*, MEDAL_COUNT> medals{};  // children, by medal index
};
