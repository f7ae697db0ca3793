#pragma once
// The names of the data files the career keeps in the data folder, all after the game identifier,
// so renaming the game renames every file together. The crash files and the session recording
// are named beside their paths in core/CrashFiles.h. Each path is the data folder followed by the
// name; the packed-file reader and writer take the folder (getUserDataPath) and the name apart.

#include "core/UString.h"

// QX7Pellavin.pro: the ten player profiles. The save games are named after its path.
UString getProfileFileName();
UString getProfileFilePath();
// QX7Pellavin.hst: the game configuration with the high-score table.
UString getConfigurationFileName();
UString getConfigurationFilePath();
