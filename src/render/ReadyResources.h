#pragma once
// Readies what the loader registered for play: every texture of an image file resident on the
// graphics device, every sound's sample made from its decoded frames and every music stream open.
// A game session does this as it starts, so that the frames that create its first waves neither
// upload an image, nor decode a sound, nor open a piece of music.

// Nothing without the globals; textures without a graphics device and sounds without audio are
// left for their first use.
void readyRegisteredResources();
