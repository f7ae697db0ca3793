/*
 * Gives the shared beam its green look, scrolling one texture repeat a second.
 */
#include "player/BulletBeamGreen.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletBeamGreen, BulletBeam, 0x3fe5e4d5)

BulletBeamGreen::BulletBeamGreen() { setLook(u"taperBeamGreen:0", u"greenBeamSound", 8.0f, 256.0f); }
