#include "player/BulletPersistent.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletPersistent, Bullet, 0x433c85c5)
