/*
 * Lays out a message dialog from the fields the caller has set and turns a button click into a
 * number. build measures the wrapped text and the title first, because the frame, labels and
 * buttons are all placed from the final size, working down from the top edge. After that, each
 * tick reads the buttons' clicked flags, writes the answer through result and finishes the box.
 */
#include "frontend/ContextMessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "frontend/DialogFrame.h"
#include "frontend/MenuItemButton.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ContextManager.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

namespace {

constexpr float MIN_WIDTH = 192.0f;
// Two 160-wide buttons centred at -85 and 85 span -165 to 165, which is exactly 330, with a gap of
// 10 between them.
constexpr float MIN_WIDTH_WITH_BUTTONS = 330.0f;
constexpr float FRAME_MARGIN = 100.0f;
constexpr float BUTTON_ROW = 50.0f;
constexpr float BUTTON_OFFSET = 85.0f;
constexpr std::int32_t BUTTON_WIDTH = 160;
constexpr UColor WHITE{0xffffffffu};

float screenWidth() { return static_cast<float>(xaf && xaf->pXafGraphics ? xaf->pXafGraphics->screenWidth : 800); }

// A label of the box: no drop shadow, never ending by itself.
TextLabel* makeLabel(const Vector3f& at, const UString& text, FontQuad& font, UColor colour) {
  auto* label = new TextLabel(at, text, &font, colour);
  label->bShadow = false;
  label->bDeleteWhenDone = false;
  return label;
}

}  // namespace

ContextMessageBox::ContextMessageBox() {
  bAutoDelete = true;
  const TextTable* texts = xaf ? xaf->pLanguage : nullptr;
  if (texts && texts->current >= 0) button1 = texts->getText(OK);
}

ContextMessageBox::~ContextMessageBox() = default;

void ContextMessageBox::build() {
  // A dismissal without a button writes no answer in tickContents, so the caller then reads this
  // -1.
  if (result) *result = -1;
  FontQuad& fontM = fontMedium();
  FontQuad& fontL = fontLarge();
  // The row step is cut to a whole number: a font height of 18 gives 22.5, so 22.
  const float lineH = std::trunc(static_cast<float>(fontM.fontHeight) * 1.25f);
  const auto block = std::make_unique<TextBlock>(fontM, 0.75f * screenWidth(), lineH, text);

  float titleH = 0.0f;
  float boxW = MIN_WIDTH;
  if (!title.empty()) {
    boxW = std::max(boxW, fontL.getTextExtent(false, nullptr, 0, title).width);
    titleH = static_cast<float>(fontL.fontHeight) + lineH;
  }
  boxW = std::max(boxW, block->width);
  float contentH = block->height + titleH;
  const int buttons = (button1.empty() ? 0 : 1) + (button2.empty() ? 0 : 1);
  if (buttons > 0) {
    contentH += lineH + BUTTON_ROW;
    boxW = std::max(boxW, MIN_WIDTH_WITH_BUTTONS);
  }
  if (buttons <= 1) bSkippable = true;
  boxW = std::max(boxW, contentH);
  const float halfH = contentH * 0.5f;

  addChild(new DialogFrame(position.x, position.y, position.z, boxW + FRAME_MARGIN, contentH + FRAME_MARGIN, true,
                           UString()));
  float cursor = halfH;
  if (!title.empty()) {
    addChild(makeLabel(position + Vector3f(0.0f, halfH, 0.0f), title, fontL, WHITE));
    cursor = halfH - static_cast<float>(fontL.fontHeight) - lineH;
  }
  for (TextLine* line : block->getLines()) {
    // Centres the whole line on x = 0, however many spans it has: a width of 101 starts at -50,
    // and each span then begins where the one before it ended.
    float x = std::trunc(-(line->width * 0.5f));
    for (TextSpan* span : line->getSpans()) {
      const UColor colour = span->colour == TextSpan::DEFAULT_TEXT_COLOUR ? WHITE : span->colour;
      TextLabel* label = makeLabel(position + Vector3f(x, cursor, 0.0f), span->text, fontM, colour);
      // x and cursor are the span's left edge and the line's top, so the label must be anchored by
      // that corner.
      label->flags = TEXT_TOP | TEXT_LEFT;
      addChild(label);
      x = std::trunc(x + span->width);
    }
    cursor -= lineH;
  }

  if (buttons > 0) {
    cursor -= lineH;
    if (!button1.empty()) {
      const float dx = buttons == 1 ? 0.0f : -BUTTON_OFFSET;
      // The 25 is half of BUTTON_ROW, which puts the button's centre in the middle of the row
      // reserved in contentH.
      firstButton = new MenuItemButton(position.x + dx, position.y + cursor - 25.0f, position.z, button1, UString());
      firstButton->setWidth(BUTTON_WIDTH);
      addItem(firstButton);
    }
    if (!button2.empty()) {
      secondButton =
          new MenuItemButton(position.x + BUTTON_OFFSET, position.y + cursor - 25.0f, position.z, button2, UString());
      secondButton->setWidth(BUTTON_WIDTH);
      addItem(secondButton);
    }
  }
}

void ContextMessageBox::onActivate(bool bFirst) {
  ContextMenu::onActivate(bFirst);
  if (bFirst) playSoundAtFrequency(u"pop", 1.0f);
}

void ContextMessageBox::tickContents(double time, double dt) {
  // The base tick must come first, because the items and the navigation it runs can set the flags
  // read below. If both flags are set in one tick, the second button's 1 overwrites the 0.
  ContextMenu::tickContents(time, dt);
  if (firstButton && firstButton->bClicked) {
    firstButton->bClicked = false;
    if (result) *result = 0;
    bFinished = true;
  }
  if (secondButton && secondButton->bClicked) {
    secondButton->bClicked = false;
    if (result) *result = 1;
    bFinished = true;
  }
}

void ContextMessageBox::renderContents() {
  if (clearColor == UColor()) {
    if (auto* below = static_cast<Context*>(prev)) below->draw();
  }
  ContextMenu::renderContents();
}

namespace {

// The fields must be set before build, which reads them once. An empty button1 replaces the
// constructor's OK caption and so leaves that button out. The box is returned without being
// pushed.
Context* makeMessageBox(const UString& title, const UString& text, const UString& button1, const UString& button2,
                        std::int32_t* result) {
  auto* box = new ContextMessageBox;
  box->title = title;
  box->text = text;
  box->button1 = button1;
  box->button2 = button2;
  box->result = result;
  box->build();
  return box;
}

const MessageBoxSeam::Filler messageBoxSeam(&makeMessageBox);

}  // namespace
