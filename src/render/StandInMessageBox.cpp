/*
 * The answer travels through the caller's pointer, which must stay valid while the box can tick;
 * with a null pointer Enter just finishes the box.
 */
#include "render/StandInMessageBox.h"

#include "platform/InputTypes.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"

StandInMessageBox::StandInMessageBox(std::int32_t* result) : StandInScreen(u"ContextMessageBox"), result(result) {
  if (result) *result = -1;
}

void StandInMessageBox::tickContents(double time, double dt) {
  StandInScreen::tickContents(time, dt);
  if (bFinished || !xaf || !xaf->pXafInput || !xaf->pXafInput->wasKeyPressed(platform::DIK_RETURN)) return;
  if (result) *result = 0;
  bFinished = true;
}
