/*
 * Maps each overlay stack type to the functions that make its scenes. The rows hold makers rather
 * than scenes, so a scene exists only once appendScenes calls its maker and hands the result to
 * the list. fill and appendScenes reach the same table through rows(), so a replaced maker takes
 * effect at the next append.
 */
#include "effects/cutscene/CutsceneTable.h"

#include "core/ErrorManager.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneAlmostComplete.h"
#include "effects/cutscene/CutsceneAsteroidSkid.h"
#include "effects/cutscene/CutsceneBackHome.h"
#include "effects/cutscene/CutsceneBlackHole.h"
#include "effects/cutscene/CutsceneBurger.h"
#include "effects/cutscene/CutsceneComeBack.h"
#include "effects/cutscene/CutsceneComets.h"
#include "effects/cutscene/CutsceneConstruction.h"
#include "effects/cutscene/CutsceneFarSide.h"
#include "effects/cutscene/CutsceneGrennoxReveal.h"
#include "effects/cutscene/CutsceneHomecoming.h"
#include "effects/cutscene/CutsceneLostAgain.h"
#include "effects/cutscene/CutsceneLostInSpace.h"
#include "effects/cutscene/CutsceneMemories.h"
#include "effects/cutscene/CutsceneMeteor.h"
#include "effects/cutscene/CutsceneMilkyWay.h"
#include "effects/cutscene/CutsceneOperationalSoon.h"
#include "effects/cutscene/CutsceneOvertaken.h"
#include "effects/cutscene/CutscenePizza.h"
#include "effects/cutscene/CutsceneStarMap.h"
#include "effects/cutscene/CutsceneVictory.h"

namespace {

using Rows = CutsceneTable::Maker[CutsceneTable::LAST_TYPE + 1][CutsceneTable::PLACES];

// Fits a scene whose constructor takes no arguments to the Maker signature, ignoring the type.
template <typename Scene>
ContextCutscene* make(std::int32_t /*stackType*/) {
  return new Scene;
}

// Needs the type it is given, as it works out the leg from it, and so may stand only in rows 3 to
// 12.
constexpr CutsceneTable::Maker STAR_MAP = &CutsceneStarMap::forStack;

// Each stack type's scenes in the order they play (type 0 is none).
Rows& rows() {
  // Built at the first call and returned by reference, so that a change made by fill lasts. Places
  // not listed are null. The row's position is the stack type, so the order of the rows matters.
  static Rows table = {
      {},
      // 1: the opening story.
      {&make<CutsceneMilkyWay>, &make<CutsceneBurger>, &make<CutsceneGrennoxReveal>},
      // 2 to 13: before planet 1 to 12, the map of the leg first from 3 on.
      {&make<CutsceneBlackHole>, &make<CutsceneLostInSpace>, &make<CutsceneFarSide>},
      {STAR_MAP, &make<CutsceneComeBack>},
      {STAR_MAP, &make<CutscenePizza>},
      {STAR_MAP, &make<CutsceneLostAgain>},
      {STAR_MAP, &make<CutsceneComets>},
      {STAR_MAP, &make<CutsceneConstruction>},
      {STAR_MAP, &make<CutsceneMemories>},
      {STAR_MAP, &make<CutsceneOvertaken>},
      {STAR_MAP, &make<CutsceneAlmostComplete>},
      {STAR_MAP, &make<CutsceneMeteor>},
      {STAR_MAP, &make<CutsceneAsteroidSkid>},
      {&make<CutsceneBackHome>, &make<CutsceneOperationalSoon>},
      // 14: the ending.
      {&make<CutsceneVictory>, &make<CutsceneHomecoming>},
  };
  return table;
}

}  // namespace

// A null maker empties the place. Passing the returned maker back to the same place restores the
// row.
CutsceneTable::Maker CutsceneTable::fill(std::int32_t stackType, std::int32_t place, Maker maker) {
  XAF_ASSERT(stackType >= FIRST_TYPE && stackType <= LAST_TYPE && place >= 0 && place < PLACES);
  Maker& slot = rows()[stackType][place];
  Maker previous = slot;
  slot = maker;
  return previous;
}

void CutsceneTable::appendScenes(std::int32_t stackType, XafBase& list) {
  if (stackType < FIRST_TYPE || stackType > LAST_TYPE) XAF_FATAL(u"Unknown overlay stack");
  // A null place is skipped and does not end the row, so a gap left by fill still lets later
  // scenes play. Type 3 appends two scenes: the map and CutsceneComeBack.
  for (Maker maker : rows()[stackType])
    if (maker) list.addChild(maker(stackType));
}
