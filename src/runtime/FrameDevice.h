#pragma once
// What the engine turn asks of the graphics device: its state, the reset after a loss, and the
// scene around the drawing. The graphics service implements it; tests use a fake one.

#include <cstdint>

class FrameDevice {
 public:
  // The device test's results, with the values the engine prints in its log.
  static constexpr std::int32_t DEVICE_OK = 0;
  static constexpr std::int32_t DEVICE_LOST = static_cast<std::int32_t>(0x88760868u);
  static constexpr std::int32_t DEVICE_NOT_RESET = static_cast<std::int32_t>(0x88760869u);

  virtual ~FrameDevice() = default;

  // DEVICE_OK while the device can draw; DEVICE_LOST while it cannot and cannot be reset yet;
  // DEVICE_NOT_RESET once it can be reset; any other failure code as the device reports it.
  virtual std::int32_t testCooperativeLevel() = 0;
  // Rebuilds the presentation (reset true: the device too) with the current settings; false when
  // that failed and must be tried again later.
  virtual bool restorePresentation(bool reset) = 0;
  // Begins the scene, clears the back buffer and sets the game viewport.
  virtual void beginFrame() = 0;
  // Ends the scene.
  virtual void endFrame() = 0;
  // Presents the back buffer.
  virtual void flip() = 0;
};
