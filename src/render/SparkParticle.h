#pragma once
// One spark of a flare burst: a streak whose head and tail both fly out from the burst's centre on
// a quadratic ease-out, the tail starting a quarter of the life later and aiming a quarter further.
// The streak is drawn as its skin stretched over the gap between them, pointing along the flight;
// the tail catches the head at three quarters of the life, at 0.9375 × distance, and the first tick
// after that deletes the spark.

#include "core/UColor.h"
#include "core/Vector3f.h"
#include "render/Renderable.h"

class Skin;

class SparkParticle : public Renderable {
 public:
  // A streak of the skin from (x, y, z) along angle (radians), tinted, of no length until it ticks.
  SparkParticle(Skin* skin, float x, float y, float z, float distance, float angle, UColor colour, double rate);

  // Age t = rate × timeInState: head = distance × (1 - (1 - t)²) and tail = 1.25 × distance ×
  // (1 - (1 - (t - 0.25))²), each age clamped to [0, 1]. The spark sits at the head; its scale
  // along the flight stretches the skin over head - tail, and across it is half that but never
  // below a quarter. Once the tail passes the head it marks itself deleted.
  void tick(double time, double dt) override;

  Vector3f start;      // the burst's centre
  float angle;         // the direction of flight, radians
  float distance;      // how far the head flies
  double rate;         // life per second
  Vector3f direction;  // (cos angle, sin angle, 0)
};
