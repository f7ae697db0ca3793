#pragma once
// Menu tests: a fixture item with navigation points that counts the pointer clicks landing on
// them, and a headless engine whose keyboard and two joysticks the test scripts frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "frontend/ContextMenu.h"
#include "frontend/NavigableItem.h"
#include "platform/ScriptedInputSystem.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

namespace menutest {

// An item at fixed navigation points (pointer coordinates). A pointer contact pressed within one
// unit of a point is a click on it.
class PointItem : public NavigableItem {
 public:
  explicit PointItem(std::vector<Vector3f> points) : points(std::move(points)) {}

  Vector3f getNavigationPoint(std::int32_t i) override {
    return i >= 0 && static_cast<std::size_t>(i) < points.size() ? points[static_cast<std::size_t>(i)] : END_OF_POINTS;
  }
  void tick(double time, double dt) override {
    NavigableItem::tick(time, dt);
    XafInput& input = *xaf->pXafInput;
    if (!input.isContactPressed(0)) return;
    for (const Vector3f& point : points)
      if (input.getContact(0)->position.distance(point) < 1.0f) ++clicks;
  }

  std::vector<Vector3f> points;
  int clicks = 0;
};

// Joystick j's direction k and button b in the input's code space.
constexpr int joystickCode(int j, int k) { return XafInput::JOYSTICK_CODES + XafInput::CODES_PER_JOYSTICK * j + k; }

class MenuTest : public RenderTest {
 protected:
  void SetUp() override {
    createInputSystem = [this] {
      auto system = std::make_unique<platform::ScriptedInputSystem>();
      // Two pads, sticks centred, hats released.
      for (const char* name : {"Pad 1", "Pad 2"}) {
        platform::ScriptedInputSystem::Joystick pad;
        pad.instanceName = pad.productName = name;
        for (auto& hat : pad.state.rgdwPOV) hat = 0xFFFFFFFFu;
        system->joysticks.push_back(pad);
      }
      devices = system.get();
      return system;
    };
    startEngine();
    // The engine turn begins its own scenes.
    graphics->dxDevice->EndScene();
    // The first read acquires the devices; from the next one on they report.
    input().poll();
  }

  XafInput& input() { return *engine->pXafInput; }
  MenuState& shared() { return engine->menuState; }

  // One engine turn with a menu (or the root context holding menus) as the root context.
  void turn(Context& root) { engine->frame(&root); }

  // Holds (or lets go of) keyboard keys and the pads' first buttons and hats.
  void key(int code, bool bDown) { devices->keys[code] = bDown ? 0x80 : 0; }
  void button(int pad, int b, bool bDown) { devices->joysticks[pad].state.rgbButtons[b] = bDown ? 0x80 : 0; }
  void hat(int pad, platform::DWORD direction) { devices->joysticks[pad].state.rgdwPOV[0] = direction; }

  // A key pressed in one turn and let go in the next.
  void tap(Context& root, int code) {
    key(code, true);
    turn(root);
    key(code, false);
    turn(root);
  }

  platform::ScriptedInputSystem* devices = nullptr;
};

}  // namespace menutest
