/*
 * Turns one prototype label into a child label per span of the wrapped text, laid out around a
 * local origin; the prototype's position goes to the parent alone. After construction the parent
 * only passes things on: tick ages the children, render draws them and updateXform hands them its
 * transform.
 */
#include "render/MultiLineLabel.h"

#include "render/FontQuad.h"
#include "render/TextAlignFlags.h"
#include "render/TextBlock.h"
#include "render/TextLabel.h"
#include "render/TextLine.h"
#include "render/TextSpan.h"

MultiLineLabel::MultiLineLabel(const TextLabel& prototype, std::int32_t maxWidth)
    : bDeleteWhenDone(prototype.bDeleteWhenDone) {
  if (prototype.pFont) {
    FontQuad& font = *prototype.pFont;
    const float lineHeight = static_cast<float>(font.fontHeight);
    const TextBlock block(font, static_cast<float>(maxWidth), lineHeight, prototype.text);
    width = block.width;
    height = block.height;
    float y = 0.0f;
    // Y points up: a block 61 high starts at 30 when centred (30.5 truncated) or at 61 with the
    // bottom flag, and each line then steps down by lineHeight.
    if (prototype.flags & TEXT_VCENTRE) y = static_cast<float>(static_cast<std::int32_t>(height * 0.5f));
    if (prototype.flags & TEXT_BOTTOM) y += static_cast<float>(static_cast<std::int32_t>(height));
    for (const TextLine* line : block.getLines()) {
      float x = 0.0f;
      if (prototype.flags & TEXT_HCENTRE) x = static_cast<float>(static_cast<std::int32_t>(line->width * -0.5f));
      if (prototype.flags & TEXT_RIGHT) x = -static_cast<float>(static_cast<std::int32_t>(line->width));
      for (const TextSpan* span : line->getSpans()) {
        const UColor colour = span->colour == TextSpan::DEFAULT_TEXT_COLOUR ? prototype.color : span->colour;
        auto* label = new TextLabel(Vector3f(x, y, 0.0f), span->text, prototype.pFont, colour);
        label->flags = TEXT_TOP | TEXT_LEFT;
        label->bDeleteWhenDone = prototype.bDeleteWhenDone;
        label->bShadow = prototype.bShadow;
        label->delay = prototype.delay;
        label->lifetime = prototype.lifetime;
        label->fadeInTime = prototype.fadeInTime;
        label->fadeOutTime = prototype.fadeOutTime;
        addChild(label);
        x += span->width;
      }
      y -= lineHeight;
    }
  }
  setPosition(prototype.position);
}

void MultiLineLabel::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // Without a font the constructor makes no children, so the first tick already gets here.
  if (bDeleteWhenDone && !firstChild) bDeleted = true;
}

void MultiLineLabel::render() {
  Renderable::render();
  XafBase::render();
}

void MultiLineLabel::updateXform() {
  Renderable::updateXform();
  // The cast is unchecked, so only TextLabels may be added as children.
  for (BasicLink* child = firstChild; child; child = child->next) static_cast<TextLabel*>(child)->setPostXform(xform);
}
