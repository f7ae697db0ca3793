// The network wizard on the real OpenGL device: run end to end, as a new player would, against the
// web-service and master-server stand-ins started as programs on loopback, with a fake frame rate
// for the speed test; full screen left for a window during the connection test and restored by
// every way out, as the graphics service receives it; and the location page and the speed test from the
// built archives, in English, driven by engine turns with a scripted mouse, frames read back and kept in the test
// program's folder under "captures/": the location page after choosing France, with the pin where
// the map's geometry puts Paris and on France's land, the crosshair over the map and the normal
// pointer off it; the speed test a moment in, with its bar and its burst; and the net manager matched
// with a player in Paris, the small map under its log with the peer's pin. tests/e2e/
// network_wizard.sh runs these on a virtual X server with Mesa's software renderer; without DISPLAY they
// are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "career/ContextLocation.h"
#include "career/ContextNetManager.h"
#include "career/ContextNetworkConfiguration.h"
#include "career/ContextNetworkWizard1.h"
#include "career/ContextSpeedTest.h"
#include "career/CountryTable.h"
#include "career/GameConfigurationFile.h"
#include "career/MasterServerCodec.h"
#include "career/MenuItemCountry.h"
#include "career/WorldMap.h"
#include "core/Packet.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "net/NetConnection.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "platform/ScriptedInputSystem.h"
#include "platform/UdpSocket.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"
#include "support/MathConstants.h"
#include "support/ToolRunner.h"

namespace {

constexpr platform::D3DCOLOR WIZARD_BACKGROUND = 0xff000818u;

// The pixels of a frame that differ from another one's, as a bounding box in world units (x to
// the right, y up, the origin at the screen's centre).
struct Box {
  int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN, count = 0;
  void add(int x, int y) {
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    ++count;
  }
};

class NetworkWizardGlTest : public GlEngineTest {
 protected:
  NetworkWizardGlTest() : GlEngineTest(u"network-wizard-gl.cfg.static") {
    createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
  }

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltScreens();
    loadTexture(0, u"pellavin-edition/gfx/system/worldmap_QX7.jpg", u"worldmap");
    loadTexture(0, u"gfx/system/pushpin.tga", u"pushpin");
    loadTexture(0, u"gfx/system/crosshair.tga", u"crosshair");
    loadTexture(0, u"gfx/gui/game/mousepointer.tga", u"mousePointer");
    loadTexture(2, u"pellavin-edition/gfx/gui/game/percentageBar.tga", u"percentageBar");
    loadTexture(0, u"gfx/explosion.tga", u"explosion");
    globals = makeScreenGlobals(*this);
    root = globals->contextManager;
    root->clearColor = UColor(WIZARD_BACKGROUND);
    config = globals->gameConfiguration;
    config->bFullScreen = false;
    // The first read acquires the devices.
    engine->frame(root);
  }

  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  // The mouse at a world point, a few turns for the pointer to get there, and the frame drawn,
  // read back and kept as captures/<name>.tga, and .bmp for tests/e2e/lib/contrast.py, when named.
  PixelImage frameWithPointerAt(float x, float y, const char* name = nullptr) {
    XafInput& input = *engine->pXafInput;
    input.setInputMode(1);
    input.setMousePosition(400.0f + x, 240.0f + y, 0.0f);
    for (int i = 0; i < 3; ++i) engine->frame(root);
    PixelImage frame = drawContext(*root);
    if (name) keep(frame, name);
    return frame;
  }
  static void keep(const PixelImage& frame, const char* name) {
    const std::filesystem::path folder = toUtf8(getExecutableFolder()) + "captures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame.saveTGA(fromUtf8((folder / (std::string(name) + ".tga")).string())));
    EXPECT_TRUE(frame.saveBMP(fromUtf8((folder / (std::string(name) + ".bmp")).string())));
  }

  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, 400 + x, 240 - y); }
  // Where two frames differ clearly, within the world rectangle [left, right] × [bottom, top].
  Box differences(const PixelImage& a, const PixelImage& b, int left, int right, int bottom, int top) const {
    Box box;
    for (int y = std::max(bottom, -239); y <= std::min(top, 240); ++y)
      for (int x = std::max(left, -400); x <= std::min(right, 399); ++x)
        if (channelStep(worldPixel(a, x, y), worldPixel(b, x, y)) > 60) box.add(x, y);
    return box;
  }
  // What the skin draws alone with its point at the origin, against the empty background.
  Box skinShape(const UString& skinName) {
    Context alone;
    alone.clearColor = UColor(WIZARD_BACKGROUND);
    Renderable reference;
    reference.setSkin(findSkin(skinName));
    alone.addChild(&reference);
    const PixelImage referenceFrame = drawContext(alone);
    alone.removeChild(&reference);
    Context empty;
    empty.clearColor = UColor(WIZARD_BACKGROUND);
    return differences(referenceFrame, drawContext(empty), -50, 50, -50, 50);
  }
  // Explosion colours in the middle of the screen, clear of the buttons' pink captions.
  int warmPixels(const PixelImage& frame) const {
    int warm = 0;
    for (int y = -180; y <= 180; ++y)
      for (int x = -380; x <= 380; ++x) {
        const std::uint32_t p = worldPixel(frame, x, y);
        warm += ((p >> 16) & 255) > (p & 255) + 80;
      }
    return warm;
  }
  static bool isLand(std::uint32_t p) { return ((p >> 8) & 255) > (p & 255) + 10; }
  static bool isSea(std::uint32_t p) { return (p & 255) > ((p >> 8) & 255) + 20 && (p & 255) > ((p >> 16) & 255) + 40; }

  // Turns of a second's twentieth until the test holds, at most 30 s of wall time.
  template <typename Test>
  bool turnsUntil(Test test) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!test() && std::chrono::steady_clock::now() < limit) {
      clock.advanceSeconds(0.05);
      engine->frame(root);
    }
    return test();
  }
  // A click on the item as its clicked flag, and a turn.
  void press(MenuItem& item) {
    item.bClicked = true;
    clock.advanceSeconds(0.05);
    engine->frame(root);
  }
  // The connection-test page on top, with a free port for the firewall's socket.
  ContextNetworkWizard1* openWizard() {
    auto* page = new ContextNetworkWizard1;
    platform::UdpSocket probe;
    platform::Ipv4Endpoint local;
    probe.open();
    probe.bind({NetAddress::LOOPBACK, 0});
    probe.getLocalEndpoint(local);
    page->firewallPort = local.port;
    root->push(page);
    engine->frame(root);
    return page;
  }
  // The port a stand-in printed in "Listening on 127.0.0.1:PORT".
  static std::uint16_t listeningPort(testsupport::RunningTool& tool) {
    if (!tool.waitForOutput("\n")) return 0;
    const std::string& output = tool.getOutput();
    const std::size_t at = output.find("Listening on 127.0.0.1:");
    return at == std::string::npos ? 0 : static_cast<std::uint16_t>(std::stoi(output.substr(at + 23)));
  }

  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
  GameConfiguration* config = nullptr;
};

TEST_F(NetworkWizardGlTest, TheWizardEndToEndAgainstTheStandInsOnLoopback) {
  testsupport::RunningTool master{"masterserver", {"--listen", "127.0.0.1:0"}};
  const std::uint16_t masterPort = listeningPort(master);
  ASSERT_NE(0, masterPort) << master.getOutput();
  testsupport::RunningTool web{"webservice",
                               {"--listen", "127.0.0.1:0", "--master", "127.0.0.1:" + std::to_string(masterPort)}};
  const std::uint16_t webPort = listeningPort(web);
  ASSERT_NE(0, webPort) << web.getOutput();
  engine->pXafNetwork->webService = u"127.0.0.1:" + fromUtf8(std::to_string(webPort));
  config->bNetworkSetUp = false;

  // Page 1: the connection test names the master stand-in.
  auto* wizard = openWizard();
  press(*wizard->nextButton);
  ASSERT_TRUE(wizard->uploader);
  ASSERT_TRUE(turnsUntil([&] { return !wizard->nextButton->bDisabled; }));
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, masterPort), config->masterServer);
  keep(drawContext(*root), "wizard-connection-test");
  press(*wizard->nextButton);
  // Page 2: the speed test at a steady 60 frames per second.
  auto* speedTest = dynamic_cast<ContextSpeedTest*>(root->getTop());
  ASSERT_NE(nullptr, speedTest);
  speedTest->frameRate = [] { return 60.0; };
  ASSERT_TRUE(turnsUntil([&] { return !speedTest->nextButton->bDisabled; }));
  press(*speedTest->nextButton);
  // Page 3: the configuration as it stands.
  auto* configuration = dynamic_cast<ContextNetworkConfiguration*>(root->getTop());
  ASSERT_NE(nullptr, configuration);
  press(*configuration->nextButton);
  // Page 4: France, then Finish.
  auto* location = dynamic_cast<ContextLocation*>(root->getTop());
  ASSERT_NE(nullptr, location);
  engine->frame(root);
  rebuildCountrySortOrder();
  config->country = static_cast<std::int32_t>(std::find(countrySortOrder.begin(), countrySortOrder.end(), 74) -
                                              countrySortOrder.begin());
  press(*location->countrySelector);
  ASSERT_TRUE(turnsUntil([&] { return !location->finishButton->bDisabled; }));
  press(*location->finishButton);
  engine->frame(root);
  EXPECT_EQ(nullptr, root->getTop()) << "the wizard has ended";
  EXPECT_TRUE(config->bNetworkSetUp);

  // Written to the configuration file and read back.
  globals->saveUserData();
  GameConfigurationFile reread;
  EXPECT_TRUE(reread.bNetworkSetUp);
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, masterPort), reread.masterServer);

  EXPECT_EQ(0, web.stop());
  EXPECT_EQ(0, master.stop());
}

// The engine applies a change of full screen by restarting its graphics; this reads what the page
// handed to the graphics service.
TEST_F(NetworkWizardGlTest, FullScreenIsLeftForTheTestAndRestoredByEveryWayOut) {
  // The web stand-in stopped: the test fails and the wizard still leads on.
  {
    testsupport::RunningTool web{"webservice", {"--listen", "127.0.0.1:0"}};
    const std::uint16_t webPort = listeningPort(web);
    ASSERT_NE(0, webPort);
    engine->pXafNetwork->webService = u"127.0.0.1:" + fromUtf8(std::to_string(webPort));
    EXPECT_EQ(0, web.stop());
  }
  config->bNetworkSetUp = false;
  config->bFullScreen = true;
  globals->applyConfiguration(-1, -1);
  ASSERT_TRUE(engine->pXafGraphics->bFullScreen);

  // Leaving by Next or by Cancel.
  for (bool bNext : {true, false}) {
    SCOPED_TRACE(bNext ? "Next" : "Cancel");
    config->masterServer = NetAddress(0x0a000001, 1);
    auto* page = openWizard();
    EXPECT_TRUE(engine->pXafGraphics->bFullScreen);
    EXPECT_FALSE(page->desktopCheckbox->bHidden);
    press(*page->nextButton);
    EXPECT_FALSE(engine->pXafGraphics->bFullScreen) << "Next switches to a window";
    EXPECT_TRUE(page->desktopCheckbox->bHidden);
    ASSERT_TRUE(page->uploader) << "and starts the test there";
    EXPECT_EQ(NetAddress(), config->masterServer);
    if (bNext) {
      ASSERT_TRUE(turnsUntil([&] { return !page->nextButton->bDisabled; }));
      const std::vector<UString> lines(page->viewer->lines.begin(), page->viewer->lines.end());
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(page->uploader->errorText, lines[lines.size() - 3]);
      EXPECT_EQ(engine->pLanguage->getText(CHECKCONNECTION), lines[lines.size() - 2]);
      EXPECT_EQ(engine->pLanguage->getText(NETTESTFAIL1), lines.back());
      keep(drawContext(*root), "wizard-test-failed");
      EXPECT_EQ(NetAddress(), config->masterServer);
      press(*page->nextButton);
      EXPECT_NE(nullptr, dynamic_cast<ContextSpeedTest*>(root->getTop()));
      root->getTop()->bFinished = true;
    } else {
      page->bFinished = true;
    }
    engine->frame(root);
    EXPECT_EQ(nullptr, root->getTop());
    EXPECT_TRUE(config->bFullScreen);
    EXPECT_TRUE(engine->pXafGraphics->bFullScreen) << "restored";
  }
  // Deleted by its owner, the page not on the stack.
  auto page = std::make_unique<ContextNetworkWizard1>();
  page->nextButton->bClicked = true;
  page->tickContents(0.0, 0.0);
  EXPECT_FALSE(engine->pXafGraphics->bFullScreen);
  page.reset();
  EXPECT_TRUE(engine->pXafGraphics->bFullScreen) << "restored on deletion";

  config->bFullScreen = false;
  globals->applyConfiguration(-1, -1);
}

TEST_F(NetworkWizardGlTest, TheLocationPageAfterChoosingFrance) {
  auto* page = new ContextLocation;
  root->push(page);
  engine->frame(root);
  // France chosen in the selector.
  rebuildCountrySortOrder();
  config->country = static_cast<std::int32_t>(std::find(countrySortOrder.begin(), countrySortOrder.end(), 74) -
                                              countrySortOrder.begin());
  ASSERT_EQ(u"FR", std::u16string(page->countrySelector->getSelectedCountry().code));
  page->countrySelector->bClicked = true;
  // The pointer in the South Pacific, far from the pin.
  const PixelImage withPin = frameWithPointerAt(-250.0f, -60.0f, "location-france");
  EXPECT_EQ('F', config->countryCode[0]);
  EXPECT_FALSE(page->finishButton->bDisabled);

  // Where the map's geometry puts the pin: the skin's 960 × 480 units at scale 0.8.
  const Vector3f paris = countryToLocation(countryTable[74]);
  float longitude = 0.0f, latitude = 0.0f;
  directionToLongLat(paris.x, paris.y, paris.z, longitude, latitude);
  const float w = page->worldMap->pSkin->width, h = page->worldMap->pSkin->height;
  ASSERT_EQ(960.0f, w);
  ASSERT_EQ(480.0f, h);
  const float expectedX = (-w / 2.0f + w * (longitude + PI) / (2.0f * PI)) * 0.8f;
  const float expectedY = (-h / 2.0f + h * (latitude + PI / 2.0f) / PI) * 0.8f;

  // The drawn pin: what changes when it is hidden, against the same skin drawn alone with its
  // point at the origin.
  page->worldMap->pushpin->bHidden = true;
  const PixelImage withoutPin = drawContext(*root);
  page->worldMap->pushpin->bHidden = false;
  const Box pin = differences(withPin, withoutPin, -100, 100, 0, 200);
  ASSERT_GT(pin.count, 50) << "the pin shows";
  const Box shape = skinShape(u"pushpin:0");
  ASSERT_GT(shape.count, 50);
  // The head's outline is crisp on both backgrounds; the needle's faint tip is not, so the pin's
  // point is found from its top and its middle.
  EXPECT_NEAR(expectedX, (pin.left + pin.right) / 2.0f - (shape.left + shape.right) / 2.0f, 1.0f);
  EXPECT_NEAR(expectedY, static_cast<float>(pin.top - shape.top), 1.0f);

  // Under the point, France's land; west of Brittany and in the Bay of Biscay, the sea.
  const auto mapPoint = [&](float lon, float lat) {
    return worldPixel(withoutPin, static_cast<int>(lon / 180.0f * w / 2.0f * 0.8f),
                      static_cast<int>(lat / 90.0f * h / 2.0f * 0.8f));
  };
  EXPECT_TRUE(isLand(worldPixel(withoutPin, static_cast<int>(expectedX), static_cast<int>(expectedY))))
      << std::hex << worldPixel(withoutPin, static_cast<int>(expectedX), static_cast<int>(expectedY));
  EXPECT_TRUE(isLand(mapPoint(2.0f, 46.0f))) << "central France";
  EXPECT_TRUE(isSea(mapPoint(-12.0f, 48.0f))) << std::hex << mapPoint(-12.0f, 48.0f);
  EXPECT_TRUE(isSea(mapPoint(-30.0f, 40.0f))) << "the Atlantic";

  // Over the map the crosshair stands on the pointer, symmetric about it; off the map the
  // pointer's arrow reaches only right of and below its tip.
  struct Case {
    float x, y;
    bool bOverMap;
    const char* name;
  };
  const Case cases[] = {{-250.0f, 120.0f, true, "location-crosshair"}, {150.0f, -215.0f, false, "location-pointer"}};
  for (const Case& c : cases) {
    const PixelImage here = frameWithPointerAt(c.x, c.y, c.name);
    const PixelImage away = frameWithPointerAt(c.x + 60.0f, c.y, nullptr);
    EXPECT_EQ(!c.bOverMap, page->bShowPointer) << c.name;
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    const Box left = differences(here, away, x - 20, x - 4, y - 20, y + 20);
    const Box right = differences(here, away, x + 4, x + 20, y - 20, y + 20);
    EXPECT_GT(right.count, 10) << c.name << ": something follows the pointer";
    if (c.bOverMap)
      EXPECT_GT(left.count, 10) << c.name << ": the crosshair";
    else
      EXPECT_EQ(0, left.count) << c.name << ": the arrow, no crosshair";
  }
}

TEST_F(NetworkWizardGlTest, TheSpeedTestWithItsBarAndBurst) {
  auto* page = new ContextSpeedTest;
  page->frameRate = [] { return 60.0; };
  root->push(page);
  engine->frame(root);
  // Three twentieths of a second in, the burst fills the screen with warm explosion colours.
  const auto advance = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) page->tickContents(page->time + 0.05, 0.05);
  };
  advance(3);
  const PixelImage burst = drawContext(*root);
  keep(burst, "speed-test-burst");
  EXPECT_GT(warmPixels(burst), 100000) << "the burst";

  // By 0.6 s the particles, which live half a second at most, have burnt out; the bar is a
  // little shorter.
  advance(9);
  ASSERT_EQ(ContextSpeedTest::STATE_MEASURING, page->state);
  const PixelImage frame = drawContext(*root);
  keep(frame, "speed-test");
  EXPECT_GT(page->progressBar->value, 0.75f);
  EXPECT_LT(page->progressBar->value, 0.85f);
  EXPECT_EQ(0, warmPixels(frame)) << "the burst has gone";
  // The bar, a quarter of the screen's height below the middle.
  page->progressBar->bHidden = true;
  const PixelImage withoutBar = drawContext(*root);
  page->progressBar->bHidden = false;
  const Box bar = differences(frame, withoutBar, -300, 300, -200, -40);
  EXPECT_GT(bar.count, 1000) << "the bar";
  EXPECT_NEAR(-120.0f, (bar.top + bar.bottom) / 2.0f, 3.0f);
  // The fill runs from the bar's left end to most of the way along.
  EXPECT_LT(bar.left, -100);
  EXPECT_GT(bar.right, 50);
  // The two lines of the introduction, white, above the middle.
  int white = 0;
  for (int y = 20; y <= 80; ++y)
    for (int x = -200; x <= 200; ++x) {
      const std::uint32_t p = worldPixel(frame, x, y);
      white += ((p >> 16) & 255) > 160 && ((p >> 8) & 255) > 160 && (p & 255) > 160;
    }
  EXPECT_GT(white, 200) << "the introduction";
}

TEST_F(NetworkWizardGlTest, TheMatchingScreenWithThePeersPin) {
  // A scripted master server on loopback: the registration reply, then a match with a host in Paris.
  platform::UdpSocket master;
  ASSERT_EQ(0, master.open());
  ASSERT_EQ(0, master.bind({NetAddress::LOOPBACK, 0}));
  platform::Ipv4Endpoint masterEnd;
  ASSERT_EQ(0, master.getLocalEndpoint(masterEnd));
  config->masterServer = NetAddress(masterEnd.address, masterEnd.port);
  ContextNetManager screen(NetRole::GAME_INTERNET, false, false);
  const platform::Ipv4Endpoint game{NetAddress::LOOPBACK, screen.link.masterConnection->address.getPort()};
  std::uint8_t heartbeat[512];
  platform::Ipv4Endpoint from;
  ASSERT_TRUE(master.waitForDatagram(5000));
  ASSERT_GT(master.receiveFrom(heartbeat, sizeof heartbeat, from), 0);
  const auto answer = [&](const Packet& packet, NetManagerState next) {
    ASSERT_EQ(0, master.sendTo(packet.getData(), static_cast<std::size_t>(packet.getLength()), game));
    for (int i = 0; i < 100 && screen.state != static_cast<std::int32_t>(next); ++i) {
      engine->frame(root);
      screen.tick(0.0, 0.0);
    }
    ASSERT_EQ(static_cast<std::int32_t>(next), screen.state);
  };
  Packet reply(PACKET_FILTER_1, 64);
  MasterServerCodec::writeRegistrationReply(reply, 30.0);
  answer(reply, NetManagerState::WAITING_FOR_MATCH);
  const Vector3f paris = countryToLocation(countryTable[74]);
  Packet notice(PACKET_FILTER_1, 64);
  MasterServerCodec::writeMatchNotice(notice, false, NetAddress(NetAddress::LOOPBACK, 23006), paris);
  answer(notice, NetManagerState::WAITING_FOR_HOST);
  ASSERT_NE(nullptr, screen.worldMap);
  const std::vector<UString> lines(screen.messageViewer->lines.begin(), screen.messageViewer->lines.end());
  EXPECT_EQ(u"Matched with: 127.0.0.1:23006", lines.at(lines.size() - 2));
  EXPECT_EQ(u"Game is hosted remotely.", lines.back());

  const PixelImage frame = drawContext(screen);
  keep(frame, "net-manager-match");
  // The map, a quarter of the location page's 960 × 480, centred 140 units below the middle.
  screen.worldMap->bHidden = true;
  const PixelImage withoutMap = drawContext(screen);
  screen.worldMap->bHidden = false;
  const Box map = differences(frame, withoutMap, -200, 200, -239, 0);
  EXPECT_GT(map.count, 240 * 120 / 2);
  EXPECT_GE(map.left, -124);
  EXPECT_LE(map.right, 124);
  EXPECT_GE(map.bottom, -206);
  EXPECT_LT(map.top, -40) << "the map, and the pin standing on it";

  // The pin stands where the map's geometry at that scale puts Paris.
  float longitude = 0.0f, latitude = 0.0f;
  directionToLongLat(paris.x, paris.y, paris.z, longitude, latitude);
  const float expectedX = (-480.0f + 960.0f * (longitude + PI) / (2.0f * PI)) * 0.25f;
  const float expectedY = -140.0f + (-240.0f + 480.0f * (latitude + PI / 2.0f) / PI) * 0.25f;
  screen.worldMap->pushpin->bHidden = true;
  const PixelImage withoutPin = drawContext(screen);
  screen.worldMap->pushpin->bHidden = false;
  const Box pin = differences(frame, withoutPin, -100, 100, -200, 0);
  ASSERT_GT(pin.count, 50) << "the pin shows";
  const Box shape = skinShape(u"pushpin:1");
  ASSERT_GT(shape.count, 50);
  // The float16 location of the notice moves the point a little.
  EXPECT_NEAR(expectedX, (pin.left + pin.right) / 2.0f - (shape.left + shape.right) / 2.0f, 2.0f);
  EXPECT_NEAR(expectedY, static_cast<float>(pin.top - shape.top), 2.0f);
}

}  // namespace
