#pragma once
// The bytes held by resident resources, counted by the classes that hold them (textures, in-memory
// images, sound samples, music streams) and sampled by the engine turn's statistics.

#include <cstdint>

struct ResidentBytes {
  std::int64_t textures = 0;
  std::int64_t images = 0;
  std::int64_t samples = 0;
  std::int64_t streams = 0;
};

// The program's counters. They follow the resources, not the engine: a resource released when the
// engine goes takes its bytes off, so the counters are back at 0 when the engine is rebuilt.
ResidentBytes& residentBytes();
