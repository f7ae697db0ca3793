#pragma once
// The frames of an animated cutscene texture: its skins in order. Actors pick a frame by index and
// keep their skin when the index falls outside (a texture short of frames shows its last good one).

#include <cstdint>

#include "render/Texture.h"

inline std::int32_t cutsceneFrameCount(const Texture* frames) {
  return frames ? static_cast<std::int32_t>(frames->skins.size()) : 0;
}

// Frame index of the texture, or null when there is no such frame.
inline Skin* cutsceneFrame(const Texture* frames, std::int32_t index) {
  if (index < 0 || index >= cutsceneFrameCount(frames)) return nullptr;
  return frames->skins[static_cast<std::size_t>(index)].get();
}

// The ping-pong of a phase in [0, 1): up from 0 to 0.5 and back.
inline float cutscenePingPong(float phase) { return phase < 0.5f ? phase : 1.0f - phase; }
