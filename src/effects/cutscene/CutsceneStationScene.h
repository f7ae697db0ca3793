#pragma once
// What the three reports on the enemy's station share (the construction, the almost complete
// station and the one operational soon): the starfield, the station at its construction stage with
// its dish swinging up, a sign bobbing below it, and the camera travelling to the station. Each
// scene gives its layout and its narration.

#include <cstdint>

#include "effects/cutscene/ContextCutscene.h"

class CutsceneGrennoxStar;

class CutsceneStationScene : public ContextCutscene {
 public:
  // Where a scene puts the station, its sign and its camera; x in halves of the screen's width.
  struct Layout {
    std::int32_t stage;
    float stationX;
    const char16_t* signSkin;
    bool bSignMirrored;
    float signX;
    float cameraX;
    double cameraSeconds;  // the camera's move there, eased out
  };
  // The station of the given stage at the right, the "under construction" sign beside it, and the
  // camera's slow move there: the layout of the reports before the station is finished.
  static constexpr Layout underConstruction(std::int32_t stage) {
    return {.stage = stage,
            .stationX = 4.0f,
            .signSkin = u"underConstruction:0",
            .bSignMirrored = true,
            .signX = 3.6f,
            .cameraX = 4.0f,
            .cameraSeconds = 20.0};
  }
  // The sign bobs this many units about its rest, this many halves of the screen's height below the
  // middle.
  static constexpr float SIGN_BOB = 4.0f;
  static constexpr float SIGN_DROP = 0.6f;
  static constexpr std::int32_t CAMERA_CURVE = 3;

  // The starfield, the station with its dish sent towards (-30, 55), the sign, and the camera's move.
  explicit CutsceneStationScene(const Layout& layout);

  // --- the script's own actions ---
  // Every frame, first: the sign bobbing.
  void placeSign(double total, double dt);

  CutsceneGrennoxStar* grennoxStar = nullptr;  // actors of the actor layer
  Renderable* sign = nullptr;
  float signX;  // world units
};
