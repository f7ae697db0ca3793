/*
 * Turns a contact's press and release into a click by claiming the contact through its userObject.
 * The release checks that claim, then either clicks at once or pushes a message box that writes
 * its answer into confirmResult, which tick reads last.
 */
#include "frontend/MenuItemButton.h"

#include "core/ErrorManager.h"
#include "frontend/ContextMessageBox.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/TextTable.h"
#include "runtime/TouchContact.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

MenuItemButton::MenuItemButton(float x, float y, float z, const UString& caption, const UString& hint)
    : MenuItem(x, y, z, caption, hint) {
  captionLocation = CAPTION_INSIDE;
  setFrame(findTexture(u"gui-game-button"), 25, 0, 0, 25);
  setWidth(256);
}

void MenuItemButton::tick(double time, double dt) {
  MenuItem::tick(time, dt);
  if (!bDisabled && !bHidden) {
    XafInput& keys = *xaf->pXafInput;
    TouchContact* contact = keys.getContact(0);
    // The press must begin on the button: a press begun elsewhere belongs to whatever it began on.
    if (contact && bHovered && keys.isContactPressed(0) && !contact->userObject) contact->userObject = this;
    // A contact that moved must end on the button; one that did not move clicks even if the hover
    // is already gone.
    if (contact && keys.isContactReleased(0) && contact->userObject == this && (!contact->bMoved || bHovered)) {
      if (confirmTitle.empty() && confirmText.empty()) {
        onClick();
      } else {
        const TextTable& texts = *xaf->pLanguage;
        auto* box = new ContextMessageBox;
        box->title = confirmTitle;
        box->text = confirmText;
        box->button1 = texts.getText(YES);
        box->button2 = texts.getText(NO);
        // The box answers through this pointer, so the button must outlive it.
        box->result = &confirmResult;
        box->build();
        global->contextManager->push(box);
      }
    }
  }
  // Stands outside the enabled check, so a Yes still clicks a button disabled or hidden in the
  // meantime.
  if (confirmResult == 0) {
    onClick();
    // Without this reset one Yes would click again on each later tick.
    confirmResult = -1;
  }
}
