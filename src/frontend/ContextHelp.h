#pragma once
// The help screen: links to the documentation beside the program and to the on-line help, and
// Back. A link ends the program and has the browser open its page once the program has closed.
// While the on-line help's host is still the placeholder, its link opens the documentation too.

#include "frontend/MenuPage.h"

class MenuItemLink;

class ContextHelp : public MenuPage {
 public:
  ContextHelp();

  MenuItemLink* documentationLink;  // a child
  MenuItemLink* onlineHelpLink;     // a child
};
