#pragma once
// One vertex of every mesh: position, ARGB colour and one texture coordinate pair, in the layout of
// the device's vertex format D3DFVF_XAFVERTEX (24 bytes, stream stride 24).

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/UColor.h"
#include "platform/GraphicsTypes.h"

struct Vertex {
  float x, y, z;
  UColor color;  // 0xAARRGGBB
  float u, v;
};

static_assert(sizeof(Vertex) == 24 && sizeof(Vertex) == sizeof(platform::DeviceVertex));
static_assert(offsetof(Vertex, color) == offsetof(platform::DeviceVertex, color));
static_assert(offsetof(Vertex, u) == offsetof(platform::DeviceVertex, u));
static_assert(std::is_trivially_copyable_v<Vertex>);
