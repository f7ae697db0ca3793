#pragma once
// Skins, textures, fonts and sounds looked up by their registered names ("explosion", "glint:0"). A
// missing name ends the program with the resource registry's "Could not find resource '%s'.": the
// objects that ask for them cannot be drawn or heard without them.

#include "core/UString.h"

class FontQuad;
class Quad;
class Skin;
class Sound;
class Texture;

// The skin registered under name ("<texture>:<index>").
Skin* findSkin(const UString& name);
// The texture registered under name.
Texture* findTexture(const UString& name);
// The skin registered under name, which must be a plain quad (one that no tiling split).
Quad* findQuad(const UString& name);
// The sound registered under name ("missileLaunch").
Sound* findSoundByName(const UString& name);
// The bitmap font registered under name ("fontSmall").
FontQuad* findFont(const UString& name);
// The sound registered under name ("eggDrop").
Sound* findSound(const UString& name);
