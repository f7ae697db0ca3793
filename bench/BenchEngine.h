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
#include <memory>
#include <string>

#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

struct BenchEngine {
  // The scratch folder is /tmp/bench_<name>-XXXXXX; start() makes the engine.
  explicit BenchEngine(const std::string& name) {
    std::string pattern = "/tmp/bench_" + name + "-XXXXXX";
    folder = ::mkdtemp(pattern.data());
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~BenchEngine() {
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  // Starts the engine on the static configuration every benchmark uses.
  Xaf& start() {
    staticPath = fromUtf8(folder + "/bench.cfg.static");
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    return *engine;
  }

  // The engine's own graphics device (the recording one), or null when another service replaced it.
  platform::RecordingGraphicsDevice* recordingDevice() const {
    return engine->pXafGraphics ? dynamic_cast<platform::RecordingGraphicsDevice*>(engine->pXafGraphics->dxDevice.get())
                                : nullptr;
  }

  std::string folder;
  UString staticPath;
  FakeClock clock;
  std::unique_ptr<Xaf> engine;
};
