#pragma once
// Shared by the input and focus tests: an engine host with a frame counter, a clock and a screen
// mapping that the test sets, a scripted input system, and an input service built on them that
// runs engine turns.

#include <gtest/gtest.h>

#include <memory>

#include "core/ByteBuffer.h"
#include "core/CoreServices.h"
#include "core/MemoryIniFile.h"
#include "core/ObjectList.h"
#include "platform/ScriptedInputSystem.h"
#include "runtime/XafInput.h"
#include "runtime/XafInputHost.h"

class FakeInputHost : public XafInputHost {
 public:
  platform::HRESULT createInputSystem(std::unique_ptr<platform::InputSystem>* system) override {
    if (platform::FAILED(createResult)) return createResult;
    if (makeSystem) {
      *system = makeSystem();
    } else {
      auto made = std::make_unique<platform::ScriptedInputSystem>(std::move(scripted));
      scriptedSystem = made.get();
      *system = std::move(made);
    }
    return platform::DI_OK;
  }
  std::int32_t getFrameNumber() const override { return frameNumber; }
  double getFrameStep() const override { return frameStep; }
  double getTime() const override { return time; }
  bool isRelease() const override { return bRelease; }
  PointerMapping getPointerMapping() const override { return mapping; }
  void showCursor(bool show) override { show ? ++cursorShows : ++cursorHides; }
  void setCursorPosition(std::int32_t x, std::int32_t y) override {
    cursorX = x;
    cursorY = y;
    ++cursorMoves;
  }
  void forgetTyping() override { ++typingForgotten; }
  // The window's client area starts at screen pixel (1000, 500).
  void screenToClient(std::int32_t sx, std::int32_t sy, std::int32_t* cx, std::int32_t* cy) const override {
    *cx = sx - 1000;
    *cy = sy - 500;
  }

  // The system handed to the input service: `scripted` is moved into it at creation.
  platform::ScriptedInputSystem scripted;
  platform::ScriptedInputSystem* scriptedSystem = nullptr;
  std::function<std::unique_ptr<platform::InputSystem>()> makeSystem;
  platform::HRESULT createResult = platform::DI_OK;

  std::int32_t frameNumber = 0;
  double frameStep = 1.0 / 60.0;
  double time = 0.0;
  bool bRelease = true;
  // 800 × 480 screen units shown 1:1 in an 800 × 480 client area.
  PointerMapping mapping;
  int cursorShows = 0, cursorHides = 0, cursorMoves = 0;
  int typingForgotten = 0;
  std::int32_t cursorX = 0, cursorY = 0;
};

// A fresh object list and configuration per test, and the input service on a fake host.
class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    previousObjects = coreServices().objectList;
    coreServices().objectList = &objects;
  }
  void TearDown() override {
    input.reset();
    coreServices().objectList = previousObjects;
  }

  XafInput& makeInput() {
    input = std::make_unique<XafInput>(host, configuration);
    return *input;
  }
  platform::ScriptedInputSystem& devices() { return *host.scriptedSystem; }
  // One ticking engine turn: the frame number grows, then input is polled.
  void turn() {
    ++host.frameNumber;
    host.time += host.frameStep;
    input->poll();
  }

  ObjectList objects;
  ObjectList* previousObjects = nullptr;
  MemoryIniFile configuration{ByteBuffer()};
  FakeInputHost host;
  std::unique_ptr<XafInput> input;
};
