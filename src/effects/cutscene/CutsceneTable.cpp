#include "effects/cutscene/CutsceneTable.h"

#include "core/ErrorManager.h"
#include "effects/cutscene/ContextCutscene.h"

namespace {

using Rows = CutsceneTable::Maker[CutsceneTable::LAST_TYPE + 1][CutsceneTable::PLACES];

Rows& rows() {
  static Rows table = {};
  return table;
}

}  // namespace

CutsceneTable::Maker CutsceneTable::fill(std::int32_t stackType, std::int32_t place, Maker maker) {
  XAF_ASSERT(stackType >= FIRST_TYPE && stackType <= LAST_TYPE && place >= 0 && place < PLACES);
  Maker& slot = rows()[stackType][place];
  Maker previous = slot;
  slot = maker;
  return previous;
}

void CutsceneTable::appendScenes(std::int32_t stackType, XafBase& list) {
  if (stackType < FIRST_TYPE || stackType > LAST_TYPE) XAF_FATAL(u"Unknown overlay stack");
  for (Maker maker : rows()[stackType])
    if (maker) list.addChild(maker(stackType));
}
