/*
 * Builds each data file's name from the game name plus an extension, and its path by putting the
 * user data folder in front.
 */
#include "career/DataFileNames.h"

#include "core/PlatformUtils.h"

UString getProfileFileName() { return getGameName() + u".pro"; }
UString getProfileFilePath() { return getUserDataPath() + getProfileFileName(); }

UString getConfigurationFileName() { return getGameName() + u".hst"; }
UString getConfigurationFilePath() { return getUserDataPath() + getConfigurationFileName(); }
