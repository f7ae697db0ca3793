#pragma once
// A headless engine for the render tests: the engine main object on a fake clock, and a graphics
// service on the recording device installed as its own. Files are read from the disk. A test that
// scripts the keyboard and joysticks sets createInputSystem before startEngine.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/ByteBuffer.h"
#include "core/FileManager.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "core/Vector3f.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

// Each component of the actual vector within the tolerance of the expected one.
inline void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Registers a texture under name and each of its skins under "<name>:<index>", as the loader
// registers the textures it loads.
inline void registerTextureAs(ResourceManager& resources, Texture& texture, const UString& name) {
  resources.addResource(&texture, name);
  for (std::size_t i = 0; i < texture.skins.size(); ++i)
    resources.addResource(texture.skins[i].get(), name + u":" + fromUtf8(std::to_string(i)));
}

class RenderTest : public testing::Test {
 protected:
  void SetUp() override { startEngine(); }
  void TearDown() override { stopEngine(); }

  // Builds the engine and its graphics service; the adapter's caps come from the configuration.
  void startEngine(const platform::RecordingGraphicsDevice::Configuration& adapter = {},
                   const std::string& staticConfig = kStaticConfig) {
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary) << staticConfig;
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath, createInputSystem});
    engine->pFileManager->bUseWad = false;
    // The engine's own graphics service is replaced by one over the adapter this test asks for.
    delete engine->pXafGraphics;
    engine->pXafGraphics = nullptr;
    engine->pFrameDevice = nullptr;
    XafGraphicsSetup graphicsSetup;
    graphicsSetup.config = engine->pConfig;
    graphicsSetup.createDevice = [this, adapter]() -> std::unique_ptr<platform::GraphicsDevice> {
      auto made = adapter.displayModes.empty() ? std::make_unique<platform::RecordingGraphicsDevice>()
                                               : std::make_unique<platform::RecordingGraphicsDevice>(adapter);
      device = made.get();
      return made;
    };
    graphicsSetup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(graphicsSetup);
    engine->pXafGraphics = graphics.get();
    engine->pFrameDevice = graphics.get();
    // Draws are recorded inside a scene.
    graphics->dxDevice->BeginScene();
    device->clearRecords();
  }

  void stopEngine() {
    if (!engine) return;
    // The engine deletes its own text table at shut-down.
    if (bTextsSwapped) engine->pLanguage = engineTexts;
    bTextsSwapped = false;
    engine->pXafGraphics = nullptr;
    engine->pFrameDevice = nullptr;
    graphics.reset();
    engine.reset();
    device = nullptr;
    std::remove(toUtf8(staticPath).c_str());
  }

  // The engine reads its texts from table until it stops; its own table comes back then.
  void useTexts(TextTable& table) {
    if (!bTextsSwapped) engineTexts = engine->pLanguage;
    bTextsSwapped = true;
    engine->pLanguage = &table;
  }

  // The recorded calls whose text starts with prefix.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : device->calls())
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }

  // Where a draw put its quad's top-left corner (vertex 0) in the world.
  static Vector3f topLeftOf(const platform::RecordingGraphicsDevice::DrawRecord& draw) {
    const platform::DeviceVertex& v = draw.vertices.at(0);
    const platform::D3DMATRIX& m = draw.world;
    return Vector3f(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1], 0.0f);
  }

  static constexpr char kStaticConfig[] =
      "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
      "[Graphics]\nditherDepth=15\nhq2x=1\n";

  // The input system the engine reads; empty for SDL's.
  std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"render.cfg.static";
  std::unique_ptr<Xaf> engine;
  std::unique_ptr<XafGraphics> graphics;
  platform::RecordingGraphicsDevice* device = nullptr;
  TextTable* engineTexts = nullptr;
  bool bTextsSwapped = false;
};
