/*
 * Gives the shared beam a wider start and two texture repeats a second.
 */
#include "player/BulletBeamYolk.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletBeamYolk, BulletBeam, 0x21014683)

BulletBeamYolk::BulletBeamYolk() { setLook(u"taperBeamYolk:0", u"yolkBeamSound", 30.0f, 512.0f); }
