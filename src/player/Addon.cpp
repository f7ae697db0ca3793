/*
 * Registers the add-on base class for replication under its fixed id.
 */
#include "player/Addon.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(Addon, GameObject, 0x91fd4ac6)
