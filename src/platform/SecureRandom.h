#pragma once
// Random numbers from the operating system's random source, for identifiers a peer must not guess.

#include <cstdint>

namespace platform {

// 32 random bits from getrandom (or /dev/urandom when that call is missing).
std::uint32_t secureRandom32();

}  // namespace platform
