#include "frontend/ContextKeyCapture.h"

#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

ContextKeyCapture::ContextKeyCapture(std::int32_t* captured, const UString& title, const UString& text) {
  // The message box's own answer (-1, 0, 1) never arises without buttons: its int carries the code.
  result = captured;
  bShowPointer = false;
  this->title = title;
  this->text = text;
  button1.clear();
  build();
  *result = 0;
}

void ContextKeyCapture::tickContents(double time, double dt) {
  ContextMessageBox::tickContents(time, dt);
  const XafInput& input = *xaf->pXafInput;
  for (std::int32_t code = 1; code < XafInput::NUM_INPUT_CODES; ++code) {
    if (input.wasKeyPressed(code)) {
      *result = code;
      return;
    }
  }
  if (*result != 0) bFinished = true;
}
