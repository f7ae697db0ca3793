#pragma once
// Readies what the loader registered for play: every texture of an image file resident on the
// graphics device, every sound's sample made from its decoded frames and every music stream open,
// so that the frames that create a game's waves neither upload an image, nor decode a sound, nor
// open a piece of music. The work is done a slice a frame from the end of loading on, in time the
// frames leave over (see ContextManager): no frame, a game's first included, stops the program for
// all of it, so a server that has just started keeps reading its joiners.
//
// Nothing without the globals; textures without a graphics device and sounds without audio are
// left for their first use. So is a sound whose file does not decode: a game that never plays it
// runs, and its first play ends the program with the report that names it.

#include <functional>

// Readies every registered resource now, waiting for the decoding thread where it must.
void readyRegisteredResources();
// Readies registered resources in their order while hasTime() answers true (asked before each
// one that needs work); passes over a sound the decoding thread is decoding at the moment, for a
// later slice. Whether every resource is ready now.
bool readyRegisteredResourcesWhile(const std::function<bool()>& hasTime);
