/*
 * Fills the medals page from two tables, one giving each medal's place and one the order of
 * adding. Each medal is built with its count from the profile, linked in as a child, registered
 * for navigation and stored under its index.
 */
#include "career/ContextCareerMedals.h"

#include "career/CareerMedal.h"
#include "generated/TextKey.h"
#include "render/Global.h"

// The row number is the medal index, so rows cannot be reordered freely. A y of 200 ends up at 160
// after the medal's squeeze.
const std::array<Vector3f, MEDAL_COUNT> ContextCareerMedals::POSITIONS = {{
    {-320.0f, -100.0f, 0.0f},
    {-250.0f, -100.0f, 0.0f},
    {0.0f, -60.0f, 0.0f},
    {280.0f, -160.0f, 0.0f},
    {-260.0f, 50.0f, 0.0f},
    {275.0f, 30.0f, 0.0f},
    {270.0f, 200.0f, 0.0f},
    {-260.0f, 200.0f, 0.0f},
    {130.0f, -115.0f, 0.0f},
    {-130.0f, -115.0f, 0.0f},
    {120.0f, 75.0f, 0.0f},
    {-120.0f, 75.0f, 0.0f},
    {0.0f, 120.0f, 0.0f},
}};

// Each index must appear exactly once: a missing one would leave a null entry in medals, and a
// repeated one would add a second medal at the same place.
const std::array<std::int32_t, MEDAL_COUNT> ContextCareerMedals::ORDER = {
    MEDAL_WIN_DIFFICULTY_0, MEDAL_WIN_DIFFICULTY_1, MEDAL_WIN_DIFFICULTY_2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

ContextCareerMedals::ContextCareerMedals() : OptionsPage(text(CAREERMEDALS)) {
  // The title came first; the medals go under it, so the page's children begin with them.
  BasicLink* title = firstChild;
  const ProfileManager& profiles = *global->profileManager;
  for (const std::int32_t index : ORDER) {
    auto* medal = new CareerMedal(index, POSITIONS[static_cast<std::size_t>(index)], profiles.getMedalCount(index));
    // Inserting each medal directly before the title keeps the sequence of ORDER in the child
    // list, with the title after the last medal.
    insertChildBefore(medal, static_cast<XafBase*>(title));
    addNavigationItem(medal);
    medals[static_cast<std::size_t>(index)] = medal;
  }
  addBackItem();
}
