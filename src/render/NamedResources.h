#pragma once
// The one place the code finds a registered resource by its name ("explosion", "glint:0",
// "musicMenu", "fontSmall"). Every lookup checks the kind of what it finds:
//   - a missing name ends the program with the resource registry's "Could not find resource '%s'.";
//   - a name registered for another kind ends it with "Resource '%s' is a %s, not a %s." (the name,
//     the kind found, the kind asked for).
// The objects that ask cannot be drawn or heard without them. The optional lookups give null for a
// missing name, for the few resources a build may lack; a name of the wrong kind is fatal there too.

#include "core/UString.h"

class FontQuad;
class Quad;
class Skin;
class Sound;
class SoundStream;
class SourceData;
class Texture;

// The skin registered under name ("<texture>:<index>").
Skin* findSkin(const UString& name);
// The texture registered under name.
Texture* findTexture(const UString& name);
// The skin registered under name, which must be a plain quad (one that no tiling split).
Quad* findQuad(const UString& name);
// The sound registered under name ("eggDrop").
Sound* findSound(const UString& name);
// The music stream registered under name ("musicMenu").
SoundStream* findSoundStream(const UString& name);
// The bitmap font registered under name ("fontSmall").
FontQuad* findFont(const UString& name);
// The data block registered under name ("Korean.codepointLUT").
SourceData* findDataBlock(const UString& name);

// The texture registered under name, or null when none is.
Texture* findOptionalTexture(const UString& name);
// Whether a resource of any kind is registered under name.
bool isResourceRegistered(const UString& name);

// Plays the sound registered under name once.
void playSound(const UString& name);
// The same at a frequency factor.
void playSoundAtFrequency(const UString& name, float factor);
