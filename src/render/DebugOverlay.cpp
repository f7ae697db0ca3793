/*
 * Draws performance figures, input state and history graphs over the screen. draw() switches to
 * the console's camera and hands one LineWriter to the text helpers, so their lines follow on from
 * each other whichever parts are switched on. The graphs read per-frame rings through historySlot
 * and grow up from the bottom-right corner. The view transform in force before the call is put
 * back at the end.
 */
#include "render/DebugOverlay.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Matrix4f.h"
#include "core/SourceData.h"
#include "core/TextFormat.h"
#include "platform/GraphicsDevice.h"
#include "render/Camera.h"
#include "render/Console.h"
#include "render/Context.h"
#include "render/FontGDI.h"
#include "render/TextAlignFlags.h"
#include "runtime/ResidentBytes.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafAudio.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"
#include "runtime/XafTimer.h"

using namespace platform;

namespace {

constexpr UColor WHITE(0xffffffffu);
constexpr int POINTS = Xaf::HISTORY_SIZE;
constexpr double MEGABYTE = 1048576.0;

// Ring index of the frame i turns back, 0 being the current one. C++ gives a negative remainder
// while fewer than i frames have run, which the second step lifts: frame 3 with i = 5 gives -2,
// then 510.
int historySlot(const Xaf& engine, int i) { return ((engine.frameNumber - i) % POINTS + POINTS) % POINTS; }

// The cast drops the fraction: 0.0169 s shows as 16, and a gap under a millisecond as 0.
int milliseconds(double seconds) { return static_cast<int>(seconds * 1000.0); }

// The text lines, from the top-left corner down by one font height each.
class LineWriter {
 public:
  LineWriter(FontGDI& font, float left, float top) : font(font), x(left), y(top) {}
  void write(const UString& text) {
    font.drawTextAt(x, y, 0.0f, WHITE, 0, text);
    // World y grows upwards, so the next line down has a smaller y.
    y -= static_cast<float>(font.heightPixels);
  }

 private:
  FontGDI& font;
  float x;
  float y;
};

void drawFrameLine(Xaf& engine, LineWriter& lines) {
  // The floor keeps 1 / workTime finite when both stamps coincide. 4 ms of work shows as 250 fps,
  // the rate the work alone would allow.
  const double workTime = std::max(engine.hudStartTime - engine.tickStartTime, 0.00001);
  const double average = engine.frameNumber > 0 ? engine.totalWorkTime * 1000.0 / engine.frameNumber : 0.0;
  const double lateness = engine.timer ? engine.timer->lateness : 0.0;
  const double audio = engine.pXafAudio ? engine.pXafAudio->getSystem().getCPU() : 0.0;
  lines.write(formatString(u"frame: fps=%.1lf(forced=%.1lf), avg=%.1lfms, accuracy=%.1lfms, audio=%.2lf%%",
                           1.0 / workTime, engine.measuredFps, average, lateness * 1000.0, audio));
}

void drawInputLines(Xaf& engine, LineWriter& lines) {
  XafInput* input = engine.pXafInput;
  if (!input) return;
  const Vector3f& pointer = input->pointerPosition;
  lines.write(formatString(u"inputMode %d. mouse: %.3lf,%.3lf,%.3lf", input->inputMode, double(pointer.x),
                           double(pointer.y), double(pointer.z)));
  for (std::int32_t n = 0; n < 4; ++n) {
    // The index test keeps the read inside mouseButtons if it has fewer than four entries; bit
    // 0x80 marks a button held down.
    const bool bMouseDown = n < XafInput::MOUSE_BUTTONS && (input->mouseButtons[n] & 0x80) != 0;
    lines.write(formatString(u"button: %s %s %s | %s %s %s", input->isContactPressed(n) ? u"DOWN" : u"",
                             input->isContactDown(n) ? u"PRESSED" : u"", input->isContactReleased(n) ? u"UP" : u"",
                             input->wasMouseButtonPressed(n) ? u"MDOWN" : u"", bMouseDown ? u"MPRESSED" : u"",
                             input->wasMouseButtonReleased(n) ? u"MUP" : u""));
  }
  for (std::int32_t slot = 0; slot < 4; ++slot) {
    UString presses = u"buttonPresses: ";
    // Each joystick slot takes 48 key codes from 256 up, its buttons starting at offset 16: slot
    // 1, button 2 is 256 + 48 + 16 + 2 = 322.
    for (std::int32_t button = 0; button < 32; ++button)
      if (input->isKeyDown(256 + 48 * slot + 16 + button)) presses += formatString(u"%d ", button);
    const Vector3f axes = input->getJoystickAxes(slot);
    const Vector3f pov = input->getJoystickPOV(slot);
    lines.write(formatString(u"joystick %d: analogue=(%.3lf,%.3lf) pad=(%.3lf,%.3lf) %s", slot, double(axes.x),
                             double(axes.y), double(pov.x), double(pov.y), presses));
  }
  // Stops at the first index without a contact. The label "tag" shows touchId, while "usage" shows
  // userTag.
  for (std::int32_t index = 0; TouchContact* contact = input->getContact(index); ++index) {
    // Addresses in full: a 64-bit pointer does not fit the 8 digits of old.
    lines.write(formatString(u"touch:%d tag:%08x state:%d pos:%.1lf, %.1lf %s usage:%d handled:%llx", index,
                             contact->touchId, contact->state, double(contact->position.x), double(contact->position.y),
                             contact->bMoved ? u"DRAG" : u"", contact->userTag,
                             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(contact->userObject))));
  }
}

void drawStatisticsLines(Xaf& engine, LineWriter& lines) {
  lines.write(formatString(u"global clock: %.3lf , delta %.3lf", engine.timer ? engine.timer->frameStart : 0.0,
                           engine.getDebugFrameStep()));
  // Each figure is the gap between two time stamps, except hud, which is already a duration.
  lines.write(formatString(
      u"tick(%2dms), console(%2dms), render(%2dms), hud(%2dms), present(%2dms), timerwait(%2dms), misc(%2dms)",
      milliseconds(engine.consoleStartTime - engine.tickStartTime),
      milliseconds(engine.renderStartTime - engine.consoleStartTime),
      milliseconds(engine.hudStartTime - engine.renderStartTime), milliseconds(engine.hudTime),
      milliseconds(engine.waitStartTime - engine.presentStartTime),
      milliseconds(engine.frameEndTime - engine.waitStartTime),
      milliseconds(engine.frameStartTime - engine.frameEndTime)));
  const Xaf::KeptCounters& kept = engine.keptCounters;
  lines.write(
      formatString(u"%d/%d renderables, %d vertices, %d vbuffer writes, %d update visuals, %d invXforms, "
                   u"%d collisions",
                   kept.renderablesDrawn, kept.renderablesConsidered, kept.verticesDrawn, kept.vertexBufferWrites,
                   kept.visualUpdates, kept.inverseTransforms, kept.collisionTests));
  const ResidentBytes& bytes = residentBytes();
  // Used texture memory is reckoned at four bytes a pixel, in 64 bits so the product cannot
  // overflow: 65536 pixels make 256K.
  lines.write(
      formatString(u"resident: %dK textures (%d used: %dK), %dK memoryimagefiles, %dK sounds, %dK streams, "
                   u"%dK memoryfiles.",
                   static_cast<std::int32_t>(bytes.textures / 1024), engine.texturesUsed,
                   static_cast<std::int32_t>(std::int64_t(engine.texturePixelsUsed) * 4 / 1024),
                   static_cast<std::int32_t>(bytes.images / 1024), static_cast<std::int32_t>(bytes.samples / 1024),
                   static_cast<std::int32_t>(bytes.streams / 1024),
                   static_cast<std::int32_t>(SourceData::getLoadedByteCount() / 1024)));
  drawInputLines(engine, lines);
}

// A line strip of the 512 history points, newest at the right edge.
void drawStrip(const std::array<float, POINTS>& heights, float right, float bottom, UColor color) {
  std::array<Vertex, POINTS> strip;
  for (int i = 0; i < POINTS; ++i) strip[i] = Vertex{right - float(i), bottom + heights[i], 0.0f, color, 0.0f, 0.0f};
  drawImmediate(strip.data(), POINTS, PRIMITIVE_LINESTRIP);
}

void drawGraphs(Xaf& engine, FontGDI& font, const WorldRect& view) {
  const std::int32_t labelFlags = TEXT_RIGHT | TEXT_BOTTOM;
  std::array<float, POINTS> heights{};
  // The history is in milliseconds and drawn unscaled, one unit to the millisecond.
  for (int i = 0; i < POINTS; ++i) heights[i] = float(engine.workTimeHistory[historySlot(engine, i)]);
  const UColor red(0xffff0000u);
  drawStrip(heights, view.right, view.bottom, red);
  font.drawTextAt(view.right, view.bottom + heights[0], 0.0f, red, labelFlags,
                  formatString(u"%.0lfms", double(heights[0])));
  // frameInterval is in seconds; the factor 1000 brings it to the scale of the work-time strip, so
  // 1/60 s lies about 16.7 units up. Where the strip rises above this line, the work took longer
  // than the interval.
  const float target = view.bottom + float((engine.timer ? engine.timer->frameInterval : 0.0) * 1000.0);
  const UColor halfRed(0x80ff0000u);
  const Vertex targetLine[2] = {{view.right - POINTS, target, 0.0f, halfRed, 0.0f, 0.0f},
                                {view.right, target, 0.0f, halfRed, 0.0f, 0.0f}};
  drawImmediate(targetLine, 2, PRIMITIVE_LINESTRIP);

  // Stacked: textures, images, streams, sound samples.
  const std::array<const std::array<std::int32_t, POINTS>*, 4> series = {
      &engine.textureBytesHistory, &engine.imageBytesHistory, &engine.streamBytesHistory, &engine.sampleBytesHistory};
  // Same order as series, since one index k picks from both.
  const char16_t* names[4] = {u"tex", u"image", u"stream", u"sfx"};
  const int newest = historySlot(engine, 0);
  double total = 0.0;
  // Only the newest values set the scale, so older peaks can rise above the view.
  for (const auto* history : series) total += (*history)[newest] / MEGABYTE;
  const float scale = DebugOverlay::memoryScale(total, view.top - view.bottom);
  std::array<double, POINTS> stacked{};
  double newestStacked = 0.0;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < POINTS; ++i) {
      // stacked carries over from one series to the next, so each strip lies on top of the earlier
      // ones: 20 MB of textures and 5 MB of images put the second strip at 25 * scale.
      stacked[i] += (*series[k])[historySlot(engine, i)] / MEGABYTE;
      heights[i] = float(scale * stacked[i]);
    }
    // The last strip is the sum of all four series, so it alone is opaque.
    const UColor color(k < 3 ? 0x8000ff00u : 0xff00ff00u);
    drawStrip(heights, view.right, view.bottom, color);
    const double latest = (*series[k])[newest] / MEGABYTE;
    newestStacked = stacked[0];
    font.drawTextAt(view.right, view.bottom + heights[0], 0.0f, color, labelFlags,
                    formatString(u"%s %.1lf", names[k], latest));
  }
  // heights still holds the last strip, so the total goes to the same point as the "sfx" label,
  // but anchored by its top instead of its bottom.
  font.drawTextAt(view.right, view.bottom + heights[0], 0.0f, UColor(0xff00ff00u), TEXT_RIGHT | TEXT_TOP,
                  formatString(u"%.1lfMB", newestStacked));
}

}  // namespace

float DebugOverlay::memoryScale(double totalMegabytes, float height) {
  // For 100 MB in a height of 600, 16 gives 1600 and 8 gives 800, both too tall; 4 gives 400 and
  // is returned. The lower bound on scale ends the loop when nothing can fit, as with a height of
  // 0.
  float scale = 16.0f;
  while (scale * totalMegabytes > height && scale > 1e-6f) scale /= 2.0f;
  return scale;
}

void DebugOverlay::draw(Xaf& engine) {
  // A null pointer and an object of another class both cast to null, and then nothing is drawn.
  auto* console = dynamic_cast<Console*>(engine.pConsole);
  auto* font = dynamic_cast<FontGDI*>(engine.pDebugFont);
  if (!console || !font || engine.debugLevel == 0) return;
  GraphicsDevice* device = engine.pXafGraphics ? engine.pXafGraphics->dxDevice.get() : nullptr;
  D3DMATRIX savedView = Matrix4f::identity().toDeviceMatrix();
  if (device) device->GetTransform(D3DTS_VIEW, &savedView);
  // Comes after the old view is saved and before any drawing, because the lines and graphs are
  // placed in this camera's rectangle.
  console->pCamera->render();
  const WorldRect view = console->pCamera->getViewRect(0.0f);

  LineWriter lines(*font, view.left, view.top);
  // The bits are independent: level 5 draws the frame line and the graphs.
  if (engine.debugLevel & 1) drawFrameLine(engine, lines);
  if (engine.debugLevel & 2) drawStatisticsLines(engine, lines);
  if (engine.debugLevel & 4) drawGraphs(engine, *font, view);

  // Without this, later drawing could be left in the console's view.
  if (device) device->SetTransform(D3DTS_VIEW, &savedView);
}
