#pragma once
// The headless engine a benchmark runs on. Its log, user configuration and scratch files go to a
// temporary folder of its own, removed at the end; without a window the engine's graphics service
// runs on the recording device.
//
// A fixture holds one as its first member, so that everything made on the engine goes before it.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/InputSystem.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafTimer.h"

struct BenchEngine {
  // The scratch folder is /tmp/bench_<name>-XXXXXX; start() makes the engine.
  explicit BenchEngine(const std::string& name) {
    std::string pattern = "/tmp/bench_" + name + "-XXXXXX";
    folder = ::mkdtemp(pattern.data());
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~BenchEngine() {
    textures.clear();
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  // Starts the engine on the static configuration every benchmark uses; its input service reads
  // the given input system (SDL's when none is given).
  Xaf& start(std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem = {}) {
    staticPath = fromUtf8(folder + "/bench.cfg.static");
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath, std::move(createInputSystem)});
    return *engine;
  }

  // The engine's own graphics device (the recording one), or null when another service replaced it.
  platform::RecordingGraphicsDevice* recordingDevice() const {
    return engine->pXafGraphics ? dynamic_cast<platform::RecordingGraphicsDevice*>(engine->pXafGraphics->dxDevice.get())
                                : nullptr;
  }

  // Starts the engine and opens a scene on its recording device, the frame timer one 60th of a
  // second into the run: the state the effect benchmarks tick and draw in.
  platform::RecordingGraphicsDevice* startInFrame() {
    Xaf& started = start();
    platform::RecordingGraphicsDevice* device = recordingDevice();
    device->BeginScene();
    started.timer->previousFrameStart = 0.0;
    started.timer->frameStart = 1.0 / 60.0;
    return device;
  }

  // A texture of count skins of width × height side by side, registered with its skins as
  // "<name>:<index>", as the loader registers what it loads.
  Texture* addTexture(const UString& name, int count, int width, int height) {
    auto texture = std::make_unique<Texture>(width * count, height, 0);
    texture->skins.clear();
    for (int i = 0; i < count; ++i) {
      auto quad = std::make_unique<Quad>();
      quad->pTexture = texture.get();
      quad->setSourceRect(Rect{i * width, 0, height, (i + 1) * width});
      texture->skins.push_back(std::move(quad));
    }
    engine->pResourceManager->addResource(texture.get(), name);
    for (int i = 0; i < count; ++i)
      engine->pResourceManager->addResource(texture->skins[i].get(), name + u":" + fromUtf8(std::to_string(i)));
    textures.push_back(std::move(texture));
    return textures.back().get();
  }

  std::string folder;
  UString staticPath;
  FakeClock clock;
  std::unique_ptr<Xaf> engine;
  std::vector<std::unique_ptr<Texture>> textures;  // made by addTexture, released before the engine
};
