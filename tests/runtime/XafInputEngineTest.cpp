// Input inside a built engine: the pointer over the graphics service's viewport, the frame step
// behind the debug lock, the F9 screenshot, the focus manager's place in the turn, and the keys
// the network roles read. Headless: the graphics service draws on the recording device and the
// keyboard is scripted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StaticConfig.h"
#include "core/CoreServices.h"
#include "core/ObjectEvent.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "core/XafBase.h"
#include "net/Client.h"
#include "net/NetConnection.h"
#include "net/NetPlayback.h"
#include "net/NetRandom.h"
#include "net/NetRecorder.h"
#include "net/XafNetwork.h"
#include "platform/Clock.h"
#include "platform/ScriptedInputSystem.h"
#include "runtime/FocusManager.h"
#include "runtime/TouchContact.h"
#include "runtime/TurnContext.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

using namespace platform;

namespace {

// A 1024 × 768 window: the 800 × 480 screen fills its width, with bars above and below.
constexpr char LETTERBOXED[] = "[XafGraphics]\nvideoModeWidth=1024\nvideoModeHeight=768\n";
constexpr char LOCK_OPEN[] = "[Xaf]\ndebugCode=4242\n";

// A screen that is also an engine object, so the focus manager can pick it and focus it; it
// writes down the events it is sent.
struct Screen : XafBase, TurnContext {
  void update(double, double) override { ++updates; }
  void draw() override { ++draws; }
  bool onEvent(ObjectEvent* event) override {
    events.push_back(event->type);
    return true;
  }
  int updates = 0, draws = 0;
  std::vector<std::int32_t> events;
};

class XafInputEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary) << STATIC_CONFIG;
  }
  void TearDown() override {
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  Xaf& start(const std::string& userConfig = "") {
    engine.reset();
    std::remove(toUtf8(getUserConfigPath()).c_str());
    if (!userConfig.empty()) std::ofstream(toUtf8(getUserConfigPath()), std::ios::binary) << userConfig;
    XafSetup setup{nullptr, &clock, staticPath};
    setup.createInputSystem = [this] {
      auto system = std::make_unique<ScriptedInputSystem>();
      keyboard = system.get();
      return system;
    };
    engine = std::make_unique<Xaf>(setup);
    // The first read acquires the keyboard; from the next one on it reports the keys.
    engine->pXafInput->poll();
    return *engine;
  }
  void hold(std::initializer_list<int> keys, bool bDown = true) {
    for (int key : keys) keyboard->keys[key] = bDown ? 0x80 : 0;
  }
  void release(std::initializer_list<int> keys) { hold(keys, false); }

  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"input.cfg.static";
  ScriptedInputSystem* keyboard = nullptr;
  std::unique_ptr<Xaf> engine;
};

TEST_F(XafInputEngineTest, ThePointerMapsTheLetterboxedViewport) {
  Xaf& e = start(LETTERBOXED);
  XafInput& input = *e.pXafInput;
  ASSERT_EQ((Rect{0, 77, 691, 1024}), e.pXafGraphics->viewport);
  // Centred once the screen exists, in the keys mode.
  EXPECT_EQ(INPUT_MODE_KEYS, input.inputMode);
  EXPECT_EQ(Vector3f(400, 240, 0), input.pointerPosition);

  input.onMouseButtonDown(0, 77, 0);  // the viewport's top-left corner
  e.frame(nullptr);
  EXPECT_EQ(Vector3f(0, 480, 0), input.pointerPosition);
  ASSERT_NE(nullptr, input.getContact(0));
  EXPECT_EQ(Vector3f(0, 480, 0), input.getContact(0)->position);

  input.onMouseMove(512, 384);  // the window's centre is the screen's
  e.frame(nullptr);
  EXPECT_EQ(Vector3f(400, 240, 0), input.pointerPosition);
  input.onMouseMove(1000, 10);  // in the bar above: clamped to the top edge
  e.frame(nullptr);
  EXPECT_NEAR(781.25f, input.pointerPosition.x, 1e-3f);
  EXPECT_EQ(480.0f, input.pointerPosition.y);
}

TEST_F(XafInputEngineTest, F11AndF10ChangeTheFrameStepOnlyBehindTheOpenLock) {
  struct Case {
    bool bOpen;
    bool bF11, bF10;
    double step;
  } cases[] = {
      {false, false, false, 0.02}, {false, true, false, 0.02}, {false, false, true, 0.02}, {false, true, true, 0.02},
      {true, false, false, 0.02},  {true, true, false, 0.1},   {true, false, true, 0.002}, {true, true, true, 0.1},
  };
  for (const Case& c : cases) {
    Xaf& e = start(c.bOpen ? LOCK_OPEN : "");
    ASSERT_EQ(!c.bOpen, e.bRelease);
    keyboard->keys[DIK_F11] = c.bF11 ? 0x80 : 0;
    keyboard->keys[DIK_F10] = c.bF10 ? 0x80 : 0;
    e.pXafInput->poll();
    e.timer->previousFrameStart = 10.0;
    e.timer->frameStart = 10.02;
    EXPECT_NEAR(c.step, e.getDebugFrameStep(), 1e-12) << c.bOpen << c.bF11 << c.bF10;
  }
}

// The screenshots in the data folder, by name.
std::vector<std::string> screenshots() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(toUtf8(getUserDataFolder()))) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("QX7Pellavin ") && (name.ends_with(".bmp") || name.ends_with(".tga"))) names.push_back(name);
  }
  return names;
}

void removeScreenshots() {
  for (const std::string& name : screenshots()) std::remove((toUtf8(getUserDataFolder()) + name).c_str());
}

TEST_F(XafInputEngineTest, F9SavesTheBackBufferOnceAndRightShiftMakesItATga) {
  removeScreenshots();
  clock.setUtcSeconds(1700000000);  // 2023-11-14 22:13:20 UTC
  Xaf& e = start();
  Screen screen;
  e.frame(&screen);

  hold({DIK_F9});
  clock.advanceMilliseconds(1500);
  e.frame(&screen);
  const std::string time = toUtf8(formatString(u"%.3lf", e.getTime()));
  e.frame(&screen);  // still held: no second picture
  ASSERT_EQ(1u, screenshots().size());
  const std::string bmp = screenshots()[0];
  EXPECT_TRUE(bmp.starts_with("QX7Pellavin 2023-11-14 22.13.20 ")) << bmp;
  EXPECT_TRUE(bmp.ends_with(".bmp")) << bmp;
  // The engine clock as it stood at the statistics point of that turn.
  EXPECT_NEAR(std::stod(time), std::stod(bmp.substr(32, bmp.size() - 36)), 0.002) << bmp;

  release({DIK_F9});
  e.frame(&screen);
  const int drawsBefore = screen.draws;
  hold({DIK_F9, DIK_RSHIFT});
  e.frame(&screen);
  // The TGA's alpha pass draws the root context a second time.
  EXPECT_EQ(drawsBefore + 2, screen.draws);
  const std::vector<std::string> both = screenshots();
  ASSERT_EQ(2u, both.size());
  EXPECT_EQ(1, std::count_if(both.begin(), both.end(), [](const std::string& name) { return name.ends_with(".tga"); }));
  removeScreenshots();

  // A paused turn that does not tick takes none, even with F9 pressed at the last poll.
  release({DIK_F9, DIK_RSHIFT});
  e.frame(&screen);
  e.bWindowActive = false;
  e.frame(&screen);
  ASSERT_EQ(MODE_PAUSED, e.xafMode);
  hold({DIK_F9});
  e.pXafInput->poll();
  ASSERT_TRUE(e.pXafInput->wasKeyPressed(DIK_F9));
  const int drawsPaused = screen.draws;
  e.frame(&screen);
  EXPECT_EQ(drawsPaused + 1, screen.draws) << "a paused turn still draws";
  EXPECT_TRUE(screenshots().empty());
}

TEST_F(XafInputEngineTest, WithoutARootContextTheFocusManagerStaysIdle) {
  Xaf& e = start();
  Screen focus;
  e.pFocusManager->setFocus(&focus);
  focus.events.clear();
  Client role(*e.pXafNetwork, NetRole::GAME_LAN, u"QX7Pellavin test", 3.85, u"Guest", 0.05);
  e.pXafNetwork->THEROLE = &role;

  e.pXafInput->charTyped(u'a');
  e.frame(nullptr);
  EXPECT_TRUE(focus.events.empty());
  EXPECT_EQ(&role, e.pXafNetwork->THEROLE);

  Screen root;
  e.pXafInput->charTyped(u'a');
  e.frame(&root);
  EXPECT_EQ(1, root.updates);
  EXPECT_EQ(std::vector<std::int32_t>{FOCUS_EVENT_KEY}, focus.events);
  EXPECT_EQ(nullptr, e.pXafNetwork->THEROLE);
}

TEST_F(XafInputEngineTest, ControlAltXEndsAClientOfTheEngine) {
  Xaf& e = start();
  XafNetwork& network = *e.pXafNetwork;
  Client client(network, NetRole::GAME_LAN, u"QX7Pellavin test", 3.85, u"Guest", 0.05);
  client.connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
  client.bOwnsConnection = true;
  client.start(NetAddress(NetAddress::LOOPBACK, 4999));
  double time = 0.0;
  auto turn = [&] {
    e.frame(nullptr);
    client.tick(time += 0.02, 0.02);
  };

  hold({DIK_LCONTROL, DIK_LMENU});
  turn();
  EXPECT_EQ(NetRole::QUIT_NONE, client.quitReason);
  hold({DIK_X});
  turn();
  EXPECT_EQ(NetRole::QUIT_EMERGENCY, client.quitReason);
}

TEST_F(XafInputEngineTest, F11FastForwardsAPlaybackOfTheEngine) {
  const UString path = getUserDataFolder() + u"engine-forward.net";
  {
    NetRandom random;
    NetRecorder recorder(path);
    ASSERT_TRUE(recorder.isOpen());
    recorder.writeHeader(1, 0.05, random);
    for (double time : {10.0, 10.5}) {
      Packet packet(PACKET_FILTER_1, 0);
      packet.time = time;
      recorder.writePacket(packet);
    }
  }
  for (bool bF11 : {false, true}) {
    Xaf& e = start();
    NetPlayback playback(path, *e.pXafNetwork);
    std::uint32_t hostUID = 0;
    double interval = 0.0;
    NetRandom random;
    playback.playbackHeader(hostUID, interval, random);
    keyboard->keys[DIK_F11] = bF11 ? 0x80 : 0;
    e.frame(nullptr);
    ASSERT_NE(nullptr, playback.readPacket()) << bF11;
    EXPECT_EQ(bF11, playback.readPacket() != nullptr) << "the second record is half a second away";
  }
  std::remove(toUtf8(path).c_str());
}

}  // namespace
