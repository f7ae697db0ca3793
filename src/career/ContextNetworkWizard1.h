#pragma once
// The first page of the network wizard: it explains the test and, on request, runs a full-screen
// game in a window while the page is open (a firewall's question would otherwise hide behind the
// game); Next then opens the game's UDP port for one frame, so that a firewall asks now rather than
// in the first network game, and posts the network test to the web service. The reply names the
// master server (NettestReply), which Internet games need: each test first clears the configured
// one. After the result, Next goes on to the speed test, a failure included; Cancel leaves the
// wizard, Help shows the help screen above the page.
//
// The test runs once per page. A request still running when the page goes is left to its worker.
//
// The game's ScreenRegistry::NETWORK_WIZARD.

#include <cstdint>

#include "career/HttpUploader.h"
#include "frontend/OptionsPage.h"

class MenuItemButton;
class MenuItemCheckbox;
class MessageViewer;

class ContextNetworkWizard1 : public OptionsPage {
 public:
  static constexpr char16_t NETTEST_PATH[] = u"/qx7/nettest.php";
  static constexpr std::uint16_t GAME_PORT = 23006;

  // The title "Network Wizard", the viewer with the introduction, Cancel, Next, Help and the
  // run-on-desktop checkbox (hidden and disabled in a window). Run-on-desktop starts checked while
  // the network is not set up.
  ContextNetworkWizard1();
  // Drops the uploader (a running request stays with its worker), restores full screen as it was
  // when the page was built and hands the configuration to the engine.
  ~ContextNetworkWizard1() override;

  // The menu, the result of the request once, Next (start the test, or go on to the speed test)
  // and Help.
  void tickContents(double time, double dt) override;

  // --- fields ---
  MessageViewer* viewer;              // a child
  HttpUploader::Owner uploader;       // null until the test starts
  MenuItemButton* nextButton;         // a child
  MenuItemButton* helpButton;         // a child
  MenuItemCheckbox* desktopCheckbox;  // a child
  bool bSavedFullScreen;              // bFullScreen when the page was built
  bool bRunOnDesktop;                 // bound to the checkbox
  // The port opened for the firewall; tests take a free one.
  std::uint16_t firewallPort = GAME_PORT;

 private:
  // Next before the test: the switch to a window first when asked for, else the test itself.
  void startTest();
  // Opens and closes the UDP port; a port another program holds is logged and the test goes on.
  void openFirewallPort();
  // The request's result, once: the reply's lines and master server, or the failure and advice.
  // What to log about a reply that could not be used, or null.
  const char16_t* showResult();
  // bFullScreen back to the saved value, handed to the engine.
  void restoreFullScreen();
};
