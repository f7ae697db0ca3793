#pragma once
// Stands in for the user's browser while a test clicks links: writes down each address the links
// hand on and takes it, or refuses it as a machine without a browser does, at once or after being
// asked for its answer a number of times (as xdg-open can try browsers for seconds before it
// answers). The test program starts without any browser (tests/TestMain.cpp), so no test opens a
// real one.

#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "core/UString.h"
#include "frontend/MenuItemLink.h"
#include "platform/ProgramLauncher.h"

struct BrowserStandIn {
  std::vector<UString> opened;  // every address handed on, taken or not
  bool bTakes = true;
  int asksBeforeAnswer = 0;  // of each address handed on
  int asks = 0;              // how often the links asked for an answer

  BrowserStandIn() {
    MenuItemLink::opener = [this](const std::string& url) {
      opened.push_back(fromUtf8(url));
      return [this, left = asksBeforeAnswer]() mutable {
        ++asks;
        if (left-- > 0) return platform::ProgramLauncher::STILL_RUNNING;
        return bTakes ? 0 : 3;
      };
    };
  }
  ~BrowserStandIn() { MenuItemLink::opener = nullptr; }
  BrowserStandIn(const BrowserStandIn&) = delete;
  BrowserStandIn& operator=(const BrowserStandIn&) = delete;
};
