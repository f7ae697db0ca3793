#pragma once
// Stands in for the user's browser while a test clicks links: writes down each address the links
// hand on and takes it, or refuses it as a machine without a browser does. The test program
// starts without any browser (tests/TestMain.cpp), so no test opens a real one.

#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "core/UString.h"
#include "frontend/MenuItemLink.h"

struct BrowserStandIn {
  std::vector<UString> opened;  // every address handed on, taken or not
  bool bTakes = true;

  BrowserStandIn() {
    MenuItemLink::opener = [this](const std::string& url) {
      opened.push_back(fromUtf8(url));
      return bTakes;
    };
  }
  ~BrowserStandIn() { MenuItemLink::opener = nullptr; }
  BrowserStandIn(const BrowserStandIn&) = delete;
  BrowserStandIn& operator=(const BrowserStandIn&) = delete;
};
