#include "core/CrashFiles.h"

#include "core/PlatformUtils.h"

UString getCrashLogPath() { return getUserDataFolder() + u"crash." + GAME_NAME + u".log"; }

UString getCrashScreenshotPath() { return getUserDataFolder() + u"crash." + GAME_NAME + u".jpg"; }

UString getCrashDumpPath() { return getUserDataFolder() + u"crash." + GAME_NAME + u".mdmp"; }
