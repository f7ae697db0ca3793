#pragma once
// Skins and textures looked up by their registered names ("explosion", "glint:0"). A missing name
// ends the program with the resource registry's "Could not find resource '%s'.": the effects that
// ask for them cannot be drawn without them.

#include "core/UString.h"

class Skin;
class Texture;

// The skin registered under name ("<texture>:<index>").
Skin* findSkin(const UString& name);
// The texture registered under name.
Texture* findTexture(const UString& name);
