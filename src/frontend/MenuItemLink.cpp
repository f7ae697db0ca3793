#include "frontend/MenuItemLink.h"

#include <memory>

#include "core/Logger.h"
#include "core/TextEscape.h"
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

using platform::ProgramLauncher;

std::function<MenuItemLink::BrowserAnswer(const std::string& url)> MenuItemLink::opener =
    [](const std::string& url) -> BrowserAnswer {
  auto watch = std::make_shared<ProgramLauncher::Watch>(ProgramLauncher::openInBrowser(url));
  return [watch] { return watch->answer(); };
};

MenuItemLink::MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint)
    : MenuItemButton(x, y, z, caption, hint) {}

void MenuItemLink::tick(double time, double dt) {
  MenuItemButton::tick(time, dt);
  takeAnswer();
}

void MenuItemLink::onClick() {
  MenuItemButton::onClick();
  // Only the program's own pages go to the browser, never an address a damaged or altered screen
  // may have put in.
  const UString webServiceBase = xaf && xaf->pXafNetwork ? xaf->pXafNetwork->getWebServiceBase() : UString();
  if (!isOwnLink(url, webServiceBase)) {
    XAF_LOG(u"Dropped the link '" + escapeControls(url) + u"': not one of the program's own addresses.");
    return;
  }
  if (pendingAnswer) {
    XAF_LOG(u"The link '" + escapeControls(pendingUrl) + u"' still awaits the browser's answer.");
    return;
  }
  if (!global || !global->contextManager) return;
  XAF_LOG(u"Handing the link '" + escapeControls(url) + u"' to the browser.");
  pendingUrl = url;
  pendingAnswer = opener ? opener(toUtf8(url)) : BrowserAnswer();
  // Without an opener nothing takes the page, and the player hears so at once.
  if (!pendingAnswer) {
    onBrowserAnswer(-1);
    return;
  }
  takeAnswer();
}

void MenuItemLink::takeAnswer() {
  if (!pendingAnswer) return;
  const int status = pendingAnswer();
  if (status == ProgramLauncher::STILL_RUNNING) return;
  pendingAnswer = nullptr;
  onBrowserAnswer(status);
}

void MenuItemLink::onBrowserAnswer(int status) {
  if (!global || !global->contextManager) return;
  if (status == 0) {
    XAF_LOG(u"Opened the link '" + escapeControls(pendingUrl) + u"'; the game closes.");
    global->contextManager->bQuit = true;
    return;
  }
  // Nothing took the page: the player learns so, sees where it is, and goes on playing.
  XAF_LOG(u"No browser opened the link '" + escapeControls(pendingUrl) + u"'.");
  auto* box = new ContextMessageBox;
  box->title = caption;
  box->text = (xaf && xaf->pLanguage ? xaf->pLanguage->getText(FAILED) : UString(u"Failed.")) + u"|" + pendingUrl;
  box->build();
  global->contextManager->push(box);
}
