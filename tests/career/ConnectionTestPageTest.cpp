// The network wizard's connection-test page on the headless engine with the test's text table,
// driven by clicks, posting to the web-service stand-in in process: the switch to a window and back,
// the request, the reply's master server and lines, the failure's advice, Next to the speed test,
// Help above the page, and a game port another program holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "career/ContextNetworkWizard1.h"
#include "career/ContextSpeedTest.h"
#include "career/NettestReply.h"
#include "frontend/ContextHelp.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MessageViewer.h"
#include "net/XafNetwork.h"
#include "platform/UdpSocket.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "server/NettestReply.h"
#include "support/LogCapture.h"
#include "support/MenuTestSupport.h"
#include "support/WaitUntil.h"
#include "support/WebServiceStandIn.h"

namespace {

using Call = std::pair<int, int>;  // the width and height of one hand-over

// Application globals that write down each hand-over of the configuration.
class SpyGlobal : public GameGlobal {
 public:
  // The size is written down first and the call then goes on to Global, so the page still gets the
  // normal effect of a hand-over while a test can count and compare the calls.
  void applyConfiguration(std::int32_t width, std::int32_t height) override {
    calls.emplace_back(width, height);
    Global::applyConfiguration(width, height);
  }
  // In call order for as long as the globals live, so a test clears it before the steps it wants
  // to count.
  std::vector<Call> calls;
};

// A port no other program holds right now.
std::uint16_t freePort() {
  // Binding to port 0 makes the system choose an unused port, which getLocalEndpoint reads back.
  // Nothing reserves the number after the return, so the port is only known to have been free at
  // this moment.
  platform::UdpSocket socket;
  platform::Ipv4Endpoint local;
  EXPECT_EQ(0, socket.open());
  EXPECT_EQ(0, socket.bind({NetAddress::LOOPBACK, 0}));
  EXPECT_EQ(0, socket.getLocalEndpoint(local));
  return local.port;
}

class ConnectionTestPageTest : public menutest::WidgetTest {
 protected:
  ConnectionTestPageTest() {
    // Set in the constructor so that the factory is in place before SetUp runs. handOvers() casts
    // globals to SpyGlobal without a check and depends on this factory having made them.
    world.makeGlobals = [] { return std::unique_ptr<Global>(std::make_unique<SpyGlobal>()); };
  }
  // The texts go into the world before WidgetTest::SetUp, while the engine and the configuration
  // are used only after it.
  void SetUp() override {
    const std::pair<int, const char16_t*> english[] = {
        {NETTESTINTRO1, u"This wizard will help you set up your network."},
        {NETTESTINTRO2, u"Your internet connection will now be tested."},
        {NETTESTINTRO3, u"If your firewall asks,"},
        {NETTESTINTRO4, u"please allow access to the internet."},
        {STARTINGDOTS, u"Starting..."},
        {NETTESTSUCCESS, u"Connection test was successful."},
        {DONEDOT, u"Done."},
        {CHECKCONNECTION, u"Please check your connection."},
        {NETTESTFAIL1, u"You can continue."},
    };
    for (const auto& [key, line] : english) world.texts.at(0, key) = line;
    WidgetTest::SetUp();
    addSheet(u"percentageBar", 2, 100, 10);
    addSheet(u"explosion", 4, 16, 16);
    // The stand-in answers the test with whatever the test sets, or as it does by itself.
    webservice::WebServiceServer::Route nettest;
    // The handler reads replyBody when a request arrives, so a test can set another reply before
    // each page it opens.
    nettest.handler = [this](const webservice::WebRequest& request) {
      ++requests;
      // The size is checked first, so the four indexed parts exist. Further parts are allowed, and
      // the flag tells only about the latest request.
      standardFields = request.parts.size() >= 4 && request.parts[0].name == "platform" &&
                       request.parts[1].name == "gameName" && request.parts[2].name == "gameVersion" &&
                       request.parts[3].name == "gamePatch";
      webservice::WebReply reply;
      reply.body = replyBody;
      return reply;
    };
    standIn.server.setRoute(webservice::WebServiceServer::NETTEST_PATH, nettest);
    standIn.start();
    engine->pXafNetwork->webService = standIn.host();
    config().bNetworkSetUp = false;
    config().bFullScreen = false;
    config().masterServer = NetAddress(0x0a000001, 1);
  }
  // Leaving a page can change the configuration and hand it over through the globals, so the stack
  // is emptied before WidgetTest::TearDown runs.
  void TearDown() override {
    while (root->getTop()) closeTop();
    WidgetTest::TearDown();
  }

  GameConfiguration& config() { return *globals->gameConfiguration; }
  std::vector<Call>& handOvers() { return static_cast<SpyGlobal*>(globals)->calls; }
  UString text(int key) const { return engine->pLanguage->getText(key); }
  std::vector<UString> shown(const ContextNetworkWizard1& page) const {
    return {page.viewer->lines.begin(), page.viewer->lines.end()};
  }
  void closeTop() {
    // The flag only marks the context as done. The turn that follows takes it off the stack, and
    // the loop in TearDown ends only because of that.
    root->getTop()->bFinished = true;
    step();
  }
  ContextNetworkWizard1* openPage() {
    auto* page = new ContextNetworkWizard1;
    // Set before the push, so that no turn of the page runs with another port that may be in use
    // on this machine.
    page->firewallPort = freePort();
    root->push(page);
    step();
    return page;
  }
  // Next, then turns until the request has ended and its result is on the page.
  void testAndWait(ContextNetworkWizard1& page) {
    // Stepping is part of the wait: the page's own turns read the reply and add the lines that
    // tests check afterwards. The 30 seconds turn a hanging request into a failure. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    clickItem(*page.nextButton);
    ASSERT_TRUE(page.uploader) << "the request started";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (page.uploader->state.load() != HttpUploader::UPLOAD_IDLE && std::chrono::steady_clock::now() < limit) step();
    ASSERT_EQ(HttpUploader::UPLOAD_IDLE, page.uploader->state.load());
    EXPECT_FALSE(page.nextButton->bDisabled);
  }

  // The address is the 0x0a000005 and 23006 that the tests look for in the configuration.
  std::string replyBody = webservice::NettestReply::encode("masterServer=10.0.0.5:23006\r\nmessage=Welcome\r\n");
  int requests = 0;
  bool standardFields = false;
  // Declared last and so destroyed first, while replyBody, requests and standardFields, which its
  // handler uses through this, still exist.
  testsupport::WebServiceStandIn standIn;
};

TEST_F(ConnectionTestPageTest, AWindowedGameTestsAtOnceTakesTheMasterServerAndGoesOnToTheSpeedTest) {
  {
    // The inner scope deletes this wizard before the hand-overs are cleared, so nothing it does
    // counts for the page under test.
    std::unique_ptr<Context> registered(ScreenRegistry::create(ScreenRegistry::NETWORK_WIZARD));
    EXPECT_NE(nullptr, dynamic_cast<ContextNetworkWizard1*>(registered.get())) << "the registry's wizard";
  }
  handOvers().clear();
  auto* page = openPage();
  EXPECT_TRUE(page->desktopCheckbox->bHidden && page->desktopCheckbox->bDisabled) << "windowed";
  EXPECT_TRUE(page->bRunOnDesktop) << "the network is not set up";
  // Five lines, the second one empty. What the test adds therefore starts at index 5.
  const std::vector<UString> intro{text(NETTESTINTRO1), u"", text(NETTESTINTRO2), text(NETTESTINTRO3),
                                   text(NETTESTINTRO4)};
  EXPECT_EQ(intro, shown(*page));

  testAndWait(*page);
  EXPECT_EQ(1, requests);
  EXPECT_TRUE(standardFields);
  std::vector<UString> expected = intro;
  // Only the reply's message becomes a line. Its masterServer entry goes into the configuration
  // and is not shown.
  for (const UString& line : {text(STARTINGDOTS), text(NETTESTSUCCESS), UString(u"Welcome"), text(DONEDOT)})
    expected.push_back(line);
  EXPECT_EQ(expected, shown(*page));
  EXPECT_EQ(NetAddress(0x0a000005, 23006), config().masterServer);
  EXPECT_TRUE(handOvers().empty()) << "a windowed game never leaves full screen";

  // The same button has two uses: the first click starts the request, and a click after the result
  // opens the speed test.
  clickItem(*page->nextButton);
  EXPECT_NE(nullptr, dynamic_cast<ContextSpeedTest*>(root->getTop()));
  EXPECT_EQ(1, requests) << "Next after the test only goes on";
  EXPECT_FALSE(config().bFullScreen);
}

TEST_F(ConnectionTestPageTest, FullScreenSwitchesToAWindowForTheTestAndEveryWayOutRestoresIt) {
  config().bFullScreen = true;
  // Leaving by Next or by Cancel (Escape).
  for (bool bNext : {true, false}) {
    // Cleared in each pass, so the comparison below sees exactly one hand-over, the one that
    // leaves full screen.
    handOvers().clear();
    auto* page = openPage();
    EXPECT_FALSE(page->desktopCheckbox->bHidden);
    // One Next leaves full screen and runs the test in the window.
    testAndWait(*page);
    EXPECT_FALSE(config().bFullScreen) << bNext;
    EXPECT_EQ(std::vector<Call>{Call(-1, -1)}, handOvers()) << bNext;
    EXPECT_TRUE(page->desktopCheckbox->bHidden && page->desktopCheckbox->bDisabled);
    if (bNext) {
      // Full screen has to be back by the time the speed test is on top, not only once that
      // context closes.
      clickItem(*page->nextButton);
      EXPECT_NE(nullptr, dynamic_cast<ContextSpeedTest*>(root->getTop()));
      EXPECT_TRUE(config().bFullScreen) << "before the speed test";
      closeTop();
    } else {
      tap(*root, platform::DIK_ESCAPE);
      EXPECT_EQ(nullptr, root->getTop());
    }
    EXPECT_TRUE(config().bFullScreen) << bNext;
    EXPECT_EQ(Call(-1, -1), handOvers().back()) << bNext;
  }
  EXPECT_EQ(2, requests);

  // Deleted by its owner, the page not on the stack.
  handOvers().clear();
  auto page = std::make_unique<ContextNetworkWizard1>();
  page->firewallPort = freePort();
  // With no stack to deliver a click, the button is marked as clicked and the page's turn is
  // called by hand. This single turn both leaves full screen and starts the request.
  page->nextButton->bClicked = true;
  page->tickContents(0.0, 0.0);
  EXPECT_FALSE(config().bFullScreen);
  ASSERT_TRUE(page->uploader) << "the test runs in the window";
  // No turn runs here, so the page is deleted with its request ended but the result not yet taken.
  // Its destructor still has to restore full screen, which makes the second of the two hand-overs.
  testsupport::waitUntil([&] { return page->uploader->state.load() != HttpUploader::UPLOAD_RUNNING; });
  page.reset();
  EXPECT_TRUE(config().bFullScreen);
  EXPECT_EQ((std::vector<Call>{Call(-1, -1), Call(-1, -1)}), handOvers());
}

TEST_F(ConnectionTestPageTest, WithTheNetworkSetUpAFullScreenGameTestsAtOnce) {
  config().bFullScreen = true;
  config().bNetworkSetUp = true;
  auto* page = openPage();
  // Only bNetworkSetUp differs from the full-screen test above, and it alone turns bRunOnDesktop
  // off, so the request runs without leaving full screen.
  EXPECT_FALSE(page->bRunOnDesktop);
  EXPECT_FALSE(page->desktopCheckbox->bHidden);
  testAndWait(*page);
  EXPECT_TRUE(config().bFullScreen);
  EXPECT_EQ(1, requests);
}

TEST_F(ConnectionTestPageTest, RepliesShowTheirLinesAndLogWhatCouldNotBeUsed) {
  std::string wrongDigest = webservice::NettestReply::encode("masterServer=10.0.0.5:23006\r\n");
  // Changing one bit keeps the length of the reply but makes it fail to decode.
  wrongDigest[8] = static_cast<char>(wrongDigest[8] ^ 1);
  const struct {
    std::string reply;
    std::vector<UString> lines;  // between "Connection test was successful." and "Done."
    const char* logged;          // null: nothing
    NetAddress masterServer;
  } cases[] = {
      {webservice::NettestReply::encode(""), {}, nullptr, NetAddress()},
      {webservice::NettestReply::encode("[Game]\r\nmasterServer=10.0.0.5:23006\r\n"), {}, nullptr, NetAddress()},
      {webservice::NettestReply::encode("masterServer=master.example.com:23006\r\n"), {}, nullptr, NetAddress()},
      {wrongDigest, {}, "ContextNetworkWizard1::tickContents(): Could not decode reply!", NetAddress()},
      {"Line one\r\nLine two", {u"Line one", u"Line two"}, nullptr, NetAddress()},
      {"\x01\x02", {}, "ContextNetworkWizard1::tickContents(): Received unprintable reply!", NetAddress()},
      {"", {}, "ContextNetworkWizard1::tickContents(): Received unprintable reply!", NetAddress()},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a line logged by an earlier case cannot satisfy a later one.
    LogCapture log;
    replyBody = c.reply;
    auto* page = openPage();
    testAndWait(*page);
    const std::vector<UString> lines = shown(*page);
    const auto success = std::find(lines.begin(), lines.end(), text(NETTESTSUCCESS));
    ASSERT_NE(lines.end(), success) << c.reply;
    EXPECT_EQ(text(STARTINGDOTS), *(success - 1));
    // With no reply lines, success is at index 6 and "Done." at 7, so the range is empty. "Line
    // one" and "Line two" take 7 and 8 and move "Done." to 9.
    EXPECT_EQ(c.lines, std::vector<UString>(success + 1, lines.end() - 1)) << c.reply;
    EXPECT_EQ(text(DONEDOT), lines.back());
    EXPECT_EQ(c.masterServer, config().masterServer) << c.reply;
    const std::vector<std::string> texts = log.texts();
    EXPECT_EQ(c.logged != nullptr, std::find(texts.begin(), texts.end(), c.logged ? c.logged : "") != texts.end())
        << c.reply;
    closeTop();
  }
}

TEST_F(ConnectionTestPageTest, AFailedTestAdvisesAndStillLeadsOn) {
  // A port where nothing listens.
  engine->pXafNetwork->webService = u"127.0.0.1:" + fromUtf8(std::to_string(freePort()));
  auto* page = openPage();
  testAndWait(*page);
  const std::vector<UString> lines = shown(*page);
  // Five intro lines and "Starting..." fill indexes 0 to 5, which leaves 6 to 8 for the error and
  // the two lines of advice.
  ASSERT_EQ(9u, lines.size());
  EXPECT_EQ(page->uploader->errorText, lines[6]);
  EXPECT_FALSE(lines[6].empty());
  EXPECT_EQ(text(CHECKCONNECTION), lines[7]);
  EXPECT_EQ(text(NETTESTFAIL1), lines[8]);
  EXPECT_EQ(NetAddress(), config().masterServer);
  clickItem(*page->nextButton);
  EXPECT_NE(nullptr, dynamic_cast<ContextSpeedTest*>(root->getTop()));
}

TEST_F(ConnectionTestPageTest, HelpLeavesThePageAndItsRequestBelow) {
  auto* page = openPage();
  clickItem(*page->nextButton);
  // Kept to compare by address: the same object after Help opens means the request was neither
  // dropped nor started again.
  HttpUploader* request = page->uploader.get();
  ASSERT_NE(nullptr, request);
  clickItem(*page->helpButton);
  ASSERT_NE(nullptr, dynamic_cast<ContextHelp*>(root->getTop()));
  EXPECT_EQ(request, page->uploader.get());
  closeTop();
  EXPECT_EQ(page, root->getTop());
  // Next is not clicked again, so the result can only come from the request that began before Help
  // was opened.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (shown(*page).back() != text(DONEDOT) && std::chrono::steady_clock::now() < limit) step();
  EXPECT_EQ(NetAddress(0x0a000005, 23006), config().masterServer);
}

TEST_F(ConnectionTestPageTest, AGamePortAnotherProgramHoldsIsLoggedAndTheTestGoesOn) {
  LogCapture log;
  auto* page = openPage();
  platform::UdpSocket holder;
  ASSERT_EQ(0, holder.open());
  // The bind succeeds after openPage, so the page does not hold the port yet and tries to open it
  // only once the test starts. The holder lives to the end of the test and keeps the port taken
  // throughout.
  ASSERT_EQ(0, holder.bind({NetAddress::ANY, page->firewallPort}));
  testAndWait(*page);
  EXPECT_EQ(NetAddress(0x0a000005, 23006), config().masterServer);
  const std::string expected = "ContextNetworkWizard1::openFirewallPort(): Could not open UDP port " +
                               std::to_string(page->firewallPort) + " (WSAEADDRINUSE); the test goes on.";
  const std::vector<std::string> texts = log.texts();
  EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), expected));
}

}  // namespace
