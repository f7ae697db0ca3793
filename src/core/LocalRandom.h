#pragma once
// The program-wide unsynchronised random generator. Effects, sound pitch, identifiers and seeds
// draw from it; nothing that every machine of a session must repeat may use it.

#include <cstdint>

// Advances the seed (seed * 214013 + 2531011, wrapping) and returns its upper 16 bits, 0..65535.
std::uint32_t localRandom();
// One draw as a fraction: localRandom() / 65536 in single precision, in [0, 1).
inline float localRandomFraction() { return static_cast<float>(localRandom()) / 65536.0f; }
// The seed word itself: the engine sets it once at start-up, and a few effects advance it in line
// with the same formula.
std::uint32_t& localRandomSeed();
