#pragma once
// Where the back buffer appears in the window, and the mapping between window coordinates and
// client pixels. The engine works in client pixels of the back buffer, as a Direct3D window whose
// client area is the back buffer; here the back buffer is scaled into the window (full screen is
// the desktop mode), so mouse and touch positions pass through this mapping.

namespace platform {

class ClientMapping {
 public:
  // An area in drawable pixels, origin top left.
  struct Area {
    int x, y, width, height;
  };

  // Client pixels equal window coordinates.
  ClientMapping() = default;
  // The back buffer scaled to fit the drawable with its aspect kept, centred; window coordinates
  // (which may differ from drawable pixels on high-density displays) scale to drawable pixels.
  static ClientMapping fit(int backBufferWidth, int backBufferHeight, int drawableWidth, int drawableHeight,
                           int windowWidth, int windowHeight);

  // The area of the drawable that shows the back buffer; empty for the identity mapping.
  const Area& destination() const { return area; }
  bool isIdentity() const { return identity; }
  // A window position in client pixels, rounded down; positions outside the shown area map
  // outside the back buffer.
  void windowToClient(float windowX, float windowY, int* clientX, int* clientY) const;
  // A client pixel's centre in window coordinates, rounded down.
  void clientToWindow(float clientX, float clientY, int* windowX, int* windowY) const;

 private:
  bool identity = true;
  Area area{0, 0, 0, 0};
  int backBufferWidth = 1;
  int backBufferHeight = 1;
  float drawablePerWindowX = 1.0f;
  float drawablePerWindowY = 1.0f;
};

}  // namespace platform
