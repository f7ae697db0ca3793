#pragma once
// Deflate never expands data by more than this factor, so a compressed entry or record claiming a
// larger inflated size is damaged (or a lie): archives and packed data files refuse it before
// allocating anything.

#include <cstdint>

inline constexpr std::int64_t MAX_INFLATE_RATIO = 1032;
