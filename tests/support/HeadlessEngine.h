#pragma once
// A headless engine: the engine main object on a fake clock, and a graphics service on the
// recording device installed as its own. Files are read from the disk; the static configuration is
// written to the data folder, so XDG_DATA_HOME names a folder of the run's own. The render tests
// run on one (RenderTest), and so does the fuzz targets' session world. Set createInputSystem
// before startEngine to script the keyboard and joysticks.

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/FileManager.h"
#include "core/PlatformUtils.h"
#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/InputSystem.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/Texture.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

// Registers a texture under name and each of its skins under "<name>:<index>", as the loader
// registers the textures it loads.
inline void registerTextureAs(ResourceManager& resources, Texture& texture, const UString& name) {
  resources.addResource(&texture, name);
  for (std::size_t i = 0; i < texture.skins.size(); ++i)
    resources.addResource(texture.skins[i].get(), name + u":" + fromUtf8(std::to_string(i)));
}

struct HeadlessEngine {
  ~HeadlessEngine() { stopEngine(); }

  // Builds the engine and its graphics service; the adapter's caps come from the configuration.
  void startEngine(const platform::RecordingGraphicsDevice::Configuration& adapter = {},
                   const std::string& staticConfig = kStaticConfig) {
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary) << staticConfig;
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath, createInputSystem});
    engine->pFileManager->bUseWad = false;
    // The engine's own graphics service is replaced by one over the adapter asked for.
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
