#pragma once
// An angle between two ends, evaluated at a t its user passes (it keeps no progress of its own).
// The result is always in [0, 2 pi]. Navigators blend their headings with it.

#include <cstdint>

#include "core/XafBase.h"

class InterpolatedAngle : public XafBase {
 public:
  explicit InterpolatedAngle(std::int32_t type = 1, bool bClamp = true);

  // With bShortest the two ends are wrapped and the start moved by a turn so that the way between
  // them is at most half a turn; otherwise each end keeps within half a turn of its previous value.
  void setRange(float a, float b, bool bShortest);
  // The wrapped angle on the curve at t (clamped to [0, 1] with bClamp).
  float getValueAt(float t) const;

  // The base fields, then from and to as 16-bit floats.
  void serializeFields(Packet& packet) override;
  // Adds the base properties, then ends the program: angles have no property interface.
  void addPropertiesTo(PropertyContainer* container) override;

  std::int32_t type;
  bool bClamp;
  float from = 0.0f;
  float to = 0.0f;
};
