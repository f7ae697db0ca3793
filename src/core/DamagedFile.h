#pragma once
// A user file that is there but does not load is kept for the user under a name of its own
// before the next save can write over it; one that cannot be read at all is left where it is.

#include <string_view>

#include "core/UString.h"

// Renames path to "<path>.damaged" (or ".damaged.2", ".damaged.3", … when those exist) and logs a
// warning naming the file by its description ("profile file"). When it cannot be moved, the
// warning says that this run does not save the contents ("profiles") over it, and the result is
// false: the caller must then not save.
bool setDamagedFileAside(const UString& path, std::u16string_view description, std::u16string_view contents);

// A user file that is there but cannot be read (its permissions, a folder in its place) holds the
// user's data all the same: it is not damaged, it stays where it is, and nothing may be saved over
// it. True when so, after a warning naming the file by its description; the caller must then not
// save the contents over it.
bool reportUnreadableFile(const UString& path, std::u16string_view description, std::u16string_view contents);
