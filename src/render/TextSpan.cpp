/*
 * The text is measured once, here; changing it later leaves width as it was.
 */
#include "render/TextSpan.h"

#include "render/FontQuad.h"

TextSpan::TextSpan(FontQuad& font, UColor colour, const UString& text)
    : text(text), width(font.getTextExtent(true, nullptr, 0, text).width), colour(colour) {}
