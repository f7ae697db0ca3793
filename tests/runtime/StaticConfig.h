#pragma once
// The static configuration the engine tests start from: every language offered, no holiday
// edition, 15-bit dithering with the double-resolution art, and the debug console's access code.

inline constexpr char STATIC_CONFIG[] =
    "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
    "[Graphics]\nditherDepth=15\nhq2x=1\n[Debug]\naccessCode=4242\n";
