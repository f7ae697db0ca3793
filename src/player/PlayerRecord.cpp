/*
 * Looks up a player's ARGB colour by ID, asserting the range 0 to 3 before indexing; ID 2 gives
 * 0xff40ff80.
 */
#include "player/PlayerRecord.h"

#include "core/ErrorManager.h"
#include "player/PeerValues.h"

UColor PlayerRecord::playerID2color(std::int32_t playerID) {
  static constexpr std::uint32_t COLOURS[PeerValues::PLAYER_ID_COUNT] = {0xff0080ffu, 0xffff8000u, 0xff40ff80u,
                                                                         0xffff0080u};
  XAF_ASSERT(playerID < 4);
  XAF_ASSERT(playerID >= 0);
  return UColor(COLOURS[playerID]);
}
