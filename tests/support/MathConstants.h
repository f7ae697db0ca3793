#pragma once
// π as the nearest float, for the tests' angles.

#include <numbers>

inline constexpr float PI = std::numbers::pi_v<float>;
