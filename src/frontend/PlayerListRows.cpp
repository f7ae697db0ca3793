/*
 * Turns world points into row indices and row indices into pointer positions, with both directions
 * sharing the header's row constants.
 */
#include "frontend/PlayerListRows.h"

#include "frontend/ContextMenu.h"
#include "render/Global.h"
#include "runtime/ProfileManager.h"

std::int32_t PlayerListRows::rowAt(float x, float y, std::int32_t count) {
  if (!(x >= ROW_LEFT && x < -ROW_LEFT)) return -1;
  for (std::int32_t i = 0; i < count; ++i) {
    const float top = ROW_TOP - ROW_HEIGHT * static_cast<float>(i);
    // With y at 120, row 0 refuses it and row 1 takes it.
    if (y > top - ROW_HEIGHT && y <= top) return i;
  }
  return -1;
}

Vector3f PlayerListRows::getNavigationPoint(std::int32_t i) {
  if (i < 0 || i >= global->profileManager->getProfileCount()) return END_OF_POINTS;
  return ContextMenu::worldToPointer(*static_cast<Context*>(findContext()), Vector3f(ROW_LEFT, rowCentreY(i), 0.0f));
}
