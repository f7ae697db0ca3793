/*
 * Runs one network test request from a menu page and reports its outcome. The uploader pointer
 * doubles as the page's progress: while it is null, Next starts the test, and afterwards Next
 * moves on to the speed test. startTest disables Next and starts the request; showResult, polled
 * every tick, enables Next again once the request has succeeded or failed. The full-screen setting
 * is saved at construction and put back both when Next moves on and in the destructor.
 */
#include "career/ContextNetworkWizard1.h"

#include "career/ContextSpeedTest.h"
#include "career/NettestReply.h"
#include "core/Logger.h"
#include "core/TextFormat.h"
#include "frontend/ContextHelp.h"
#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemCheckbox.h"
#include "frontend/MessageViewer.h"
#include "generated/TextKey.h"
#include "platform/SocketErrors.h"
#include "platform/UdpSocket.h"
#include "render/Global.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"

namespace {

Context* makeNetworkWizard() { return new ContextNetworkWizard1; }
const ScreenRegistry::Filler networkWizardScreen(ScreenRegistry::NETWORK_WIZARD, &makeNetworkWizard);

}  // namespace

ContextNetworkWizard1::ContextNetworkWizard1()
    : OptionsPage(text(NETWORKWIZARD)),
      bSavedFullScreen(options().bFullScreen),
      bRunOnDesktop(!options().bNetworkSetUp) {
  viewer = new MessageViewer;
  viewer->centreOnScreen();
  addChild(viewer);
  viewer->addMessage(text(NETTESTINTRO1));
  viewer->addMessage(UString());
  for (std::int32_t key : {NETTESTINTRO2, NETTESTINTRO3, NETTESTINTRO4}) viewer->addMessage(text(key));
  const auto top = static_cast<float>(cornerY), right = static_cast<float>(cornerX);
  nextButton = addCornerButtons(text(CANCEL), text(NEXT));
  helpButton = new MenuItemButton(0.0f, -top, 0.0f, text(HELP), UString());
  helpButton->setWidth(CORNER_BUTTON_WIDTH);
  addItem(helpButton);
  // The checkbox works on bRunOnDesktop through its address, so startTest reads the current choice
  // without asking the widget. It sits one item spacing above the row of corner buttons at -top.
  desktopCheckbox = new MenuItemCheckbox(right - 80.0f, static_cast<float>(itemSpacing) - top, 0.0f, &bRunOnDesktop,
                                         text(RUNTESTONDESKTOP), text(RUNTESTONDESKTOPHINT));
  addItem(desktopCheckbox);
  // In a window there is nothing to switch, but the item is still created, so startTest can set
  // its flags without a null check.
  if (!bSavedFullScreen) desktopCheckbox->bDisabled = desktopCheckbox->bHidden = true;
}

ContextNetworkWizard1::~ContextNetworkWizard1() {
  uploader.reset();
  // restoreFullScreen dereferences global, so it is skipped when the page is destroyed after the
  // engine globals have gone.
  if (global && xaf) restoreFullScreen();
}

void ContextNetworkWizard1::tickContents(double time, double dt) {
  OptionsPage::tickContents(time, dt);
  if (const char16_t* problem = uploader ? showResult() : nullptr) XAF_LOG(problem);
  if (takeClick(nextButton)) {
    if (!uploader) {
      startTest();
    } else {
      bFinished = true;
      restoreFullScreen();
      pushScreen(new ContextSpeedTest);
    }
  }
  if (takeClick(helpButton)) pushScreen(new ContextHelp);
}

void ContextNetworkWizard1::startTest() {
  desktopCheckbox->bDisabled = desktopCheckbox->bHidden = true;
  GameConfiguration& configuration = options();
  // Cleared before the request, so that a failed test, or a reply that names no master server,
  // does not leave an address from an earlier test in use.
  configuration.masterServer = NetAddress();
  if (bRunOnDesktop && configuration.bFullScreen) {
    // The game leaves full screen for the test, which the same click starts in the window.
    configuration.bFullScreen = false;
    global->applyConfiguration(-1, -1);
  }
  // From here until the result arrives uploader is set, and a click on Next would count as going
  // on to the speed test; disabling the button prevents that.
  nextButton->bDisabled = true;
  viewer->addMessage(text(STARTINGDOTS));
  openFirewallPort();
  uploader = HttpUploader::toWebService(NETTEST_PATH);
  uploader->addStandardFields();
  uploader->start();
}

void ContextNetworkWizard1::openFirewallPort() {
  // On Linux nothing asks: the socket only stands in for the prompt a desktop firewall may show,
  // so a port another program holds does not stop the test.
  platform::UdpSocket socket;
  std::int32_t error = socket.open();
  // Each step runs only while the previous one returned 0, so error keeps the first failure: if
  // open fails, bind is not tried and the log names the error from open.
  if (error == 0) error = socket.setNonBlocking();
  if (error == 0) error = socket.bind(platform::Ipv4Endpoint{NetAddress::ANY, firewallPort});
  if (error == 0) return;
  const char* name = platform::socketErrorName(error);
  XAF_LOG(formatString(u"Could not open UDP port %d (%hs); the test goes on.", static_cast<int>(firewallPort),
                       name ? name : "unknown error"));
}

const char16_t* ContextNetworkWizard1::showResult() {
  // The acquire load comes before any use of reply or errorText, so what the worker wrote before
  // publishing its final state with a release store is visible here.
  const std::int32_t result = uploader->state.load(std::memory_order_acquire);
  if (result != HttpUploader::UPLOAD_DONE && result != HttpUploader::UPLOAD_FAILED) return nullptr;
  // Going back to idle makes the result a one-time event: the next tick returns at the check above
  // instead of adding the same messages again. Relaxed order is enough because this store hands no
  // data to another thread.
  uploader->state.store(HttpUploader::UPLOAD_IDLE, std::memory_order_relaxed);
  if (result == HttpUploader::UPLOAD_DONE) {
    viewer->addMessage(text(NETTESTSUCCESS));
    const NettestReply reply = NettestReply::read(uploader->reply);
    if (reply.masterServer) options().masterServer = *reply.masterServer;
    for (const UString& line : reply.lines) viewer->addMessage(line);
    viewer->addMessage(text(DONEDOT));
    nextButton->bDisabled = false;
    // The reply's lines are shown and Next is enabled even when there is a problem to report; the
    // caller only logs it.
    return reply.problem;
  }
  viewer->addMessage(uploader->errorText);
  viewer->addMessage(text(CHECKCONNECTION));
  viewer->addMessage(text(NETTESTFAIL1));
  // A failure enables Next as well, so the wizard can be continued without a master server.
  nextButton->bDisabled = false;
  return nullptr;
}

void ContextNetworkWizard1::restoreFullScreen() {
  options().bFullScreen = bSavedFullScreen;
  global->applyConfiguration(-1, -1);
}
