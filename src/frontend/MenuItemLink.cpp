#include "frontend/MenuItemLink.h"

#include "core/Logger.h"
#include "core/TextUtils.h"
#include "frontend/ContextMessageBox.h"
#include "generated/TextKey.h"
#include "net/XafNetwork.h"
#include "platform/ProgramLauncher.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "runtime/OwnLinks.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

// The address as the log shows it: control characters would garble or split the line.
UString printable(UString text) {
  for (char16_t& c : text)
    if (c < 0x20 || c == 0x7f) c = u'?';
  return text;
}

}  // namespace

std::function<bool(const std::string& url)> MenuItemLink::opener = &platform::ProgramLauncher::openInBrowser;

MenuItemLink::MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint)
    : MenuItemButton(x, y, z, caption, hint) {}

void MenuItemLink::onClick() {
  MenuItemButton::onClick();
  // Only the program's own pages go to the browser, never an address a damaged or altered screen
  // may have put in.
  const UString webServiceBase = xaf && xaf->pXafNetwork ? xaf->pXafNetwork->getWebServiceBase() : UString();
  if (!isOwnLink(url, webServiceBase)) {
    XAF_LOG(u"Dropped the link '" + printable(url) + u"': not one of the program's own addresses.");
    return;
  }
  if (!global || !global->contextManager) return;
  if (opener && opener(toUtf8(url))) {
    XAF_LOG(u"Opened the link '" + printable(url) + u"'; the game closes.");
    global->contextManager->bQuit = true;
    return;
  }
  // Nothing took the page: the player learns so, sees where it is, and goes on playing.
  XAF_LOG(u"No browser opened the link '" + printable(url) + u"'.");
  auto* box = new ContextMessageBox;
  box->title = caption;
  box->text = (xaf && xaf->pLanguage ? xaf->pLanguage->getText(FAILED) : UString(u"Failed.")) + u"|" + url;
  box->build();
  global->contextManager->push(box);
}
