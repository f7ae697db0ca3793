/*
 * Gives the shared beam its red look, at the green one's width and scroll.
 */
#include "player/BulletBeamRed.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletBeamRed, BulletBeam, 0x9464c3ff)

BulletBeamRed::BulletBeamRed() { setLook(u"taperBeamRed:0", u"redBeamSound", 8.0f, 256.0f); }
