/*
 * Frees the owned frames; nulling each pointer lets deleteFrames run again.
 */
#include "frontend/ThemedWidget.h"

#include "render/NinePatchFrame.h"

ThemedWidget::~ThemedWidget() { deleteFrames(); }

void ThemedWidget::deleteFrames() {
  for (NinePatchFrame** frame : {&frame1, &frame3, &frame2}) {
    delete *frame;
    *frame = nullptr;
  }
}
