// Recording files from outside, played back by a playback client role until they finish, never end
// the program and never read out of bounds: a damaged header is refused, damaged records end the
// playback, and the commands inside the records are peer data like any other.
//
// The role plays the game's own session in the fuzz targets' session world (FuzzSessionWorld.h),
// so that whatever class a recording creates runs as it would in the program: the engine and its
// resources are made once per run, the application globals and the role for each input.
//
// Input: the file's bytes. Every record falls due at once (time stamps are ignored by holding the
// fast-forward key), and the role ticks at most 400 network ticks.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSessionWorld.h"
#include "core/TextUtils.h"
#include "net/Client.h"
#include "net/NetClock.h"
#include "net/NetInput.h"
#include "net/NetPlayback.h"
#include "net/XafNetwork.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

struct FastForward : NetInput {
  int getModifierState() const override { return 0; }
  bool isKeyDown(int keyCode) const override { return keyCode == KEY_F11; }
  bool wasKeyDown(int keyCode) const override { return keyCode == KEY_F11; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("fuzz_recording." + std::to_string(::getpid()) + ".net")).string();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  {
    // The role goes before the globals its objects reach.
    const std::unique_ptr<Global> globals = fuzzing::SessionWorld::get("fuzz_recording").makeGlobals();
    ManualNetClock clock(100.0);
    XafNetwork network(clock);
    FastForward keys;
    network.setInput(&keys);
    Client role(network, NetRole::GAME_PLAYBACK, u"QX7 fuzz", 3.85, u"Viewer", 0.05);
    role.startPlayback(fromUtf8(path));
    check(role.netTickInterval >= NetPlayback::MIN_TICK_INTERVAL &&
          role.netTickInterval <= NetPlayback::MAX_TICK_INTERVAL);
    for (int tick = 0; tick < 400 && role.quitReason == NetRole::QUIT_NONE; ++tick) {
      clock.advance(role.netTickInterval);
      role.tick(clock.getTime(), role.netTickInterval);
    }
    for (const auto& [uid, object] : role.objectMap) check(uid > 0 && object->objectUID == uid);
  }
  std::remove(path.c_str());
  return 0;
}
