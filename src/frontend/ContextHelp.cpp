/*
 * Both link addresses are settled once, while the page is built, and the page adds no tick of its
 * own: following a link or going back is left to the items and the base class. The order of the
 * addItem calls is also the navigation order: documentation, on-line help, Back.
 */
#include "frontend/ContextHelp.h"

#include "frontend/MenuItemBack.h"
#include "frontend/MenuItemLink.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextBlender.h"
#include "render/Global.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/OwnLinks.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

namespace {

constexpr UColor WHITE{0xffffffffu};

// Without an engine or a language table the caption is empty, so the page can still be built.
UString text(int key) { return xaf && xaf->pLanguage ? UString(xaf->pLanguage->getText(key)) : UString(); }

}  // namespace

ContextHelp::ContextHelp() {
  bAutoDelete = true;
  // Without the globals the page simply has no underlay.
  if (global) underlay = global->backgroundContext;
  auto* title = new TextLabel(Vector3f(0.0f, static_cast<float>(cornerY), 0.0f), text(HELPTITLE), &fontLarge(), WHITE);
  title->flags |= TEXT_VCENTRE;
  addChild(title);

  // "readme.htm" alone would be looked up in whatever folder the program was started from.
  documentationLink =
      new MenuItemLink(0.0f, static_cast<float>(itemSpacing), 0.0f, text(DOCUMENTATION), text(DOCUMENTATIONHINT));
  documentationLink->url = readmeLink();
  addItem(documentationLink);

  onlineHelpLink = new MenuItemLink(0.0f, 0.0f, 0.0f, text(ONLINEHELP), text(ONLINEHELPHINT));
  onlineHelpLink->url = isPlaceholderLink(OWN_HELP_URL) ? readmeLink() : UString(OWN_HELP_URL);
  addItem(onlineHelpLink);

  auto* back =
      new MenuItemBack(static_cast<float>(80 - cornerX), static_cast<float>(-cornerY), 0.0f, text(BACK), UString());
  back->setWidth(CORNER_BUTTON_WIDTH);
  addItem(back);
}
