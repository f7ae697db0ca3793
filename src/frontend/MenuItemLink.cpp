#include "frontend/MenuItemLink.h"

#include "core/Logger.h"
#include "net/XafNetwork.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/OwnLinks.h"
#include "runtime/Xaf.h"

namespace {

// The address as the log shows it: control characters would garble or split the line.
UString printable(UString text) {
  for (char16_t& c : text)
    if (c < 0x20 || c == 0x7f) c = u'?';
  return text;
}

}  // namespace

void MenuItemLink::onClick() {
  MenuItemButton::onClick();
  // The exit opener hands the address to the browser after shut-down: only the program's own
  // pages go there, never an address a damaged or altered screen may have put in.
  const UString webServiceBase = xaf && xaf->pXafNetwork ? xaf->pXafNetwork->getWebServiceBase() : UString();
  if (!isOwnLink(url, webServiceBase)) {
    XAF_LOG(u"Dropped the link '" + printable(url) + u"': not one of the program's own addresses.");
    return;
  }
  if (!global || !global->contextManager) return;
  global->exitUrl = url;
  global->contextManager->bQuit = true;
}
