#pragma once
// Readies what the loader registered for play: every texture of an image file resident on the
// graphics device, every sound's sample made from its decoded frames and every music stream open.
// A game session does this as it starts, so that the frames that create its first waves neither
// upload an image, nor decode a sound, nor open a piece of music.

// Nothing without the globals; textures without a graphics device and sounds without audio are
// left for their first use. So is a sound whose file does not decode: a game that never plays it
// runs, and its first play ends the program with the report that names it.
void readyRegisteredResources();
