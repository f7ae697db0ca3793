#pragma once
// The program-wide unsynchronised random generator. Effects, sound pitch, identifiers and seeds
// draw from it; nothing that every machine of a session must repeat may use it.

#include <cstdint>

// Advances the seed (seed * 214013 + 2531011, wrapping) and returns its upper 16 bits, 0..65535.
std::uint32_t localRandom();
// The seed word itself: the engine sets it once at start-up, and a few effects advance it in line
// with the same formula.
std::uint32_t& localRandomSeed();
