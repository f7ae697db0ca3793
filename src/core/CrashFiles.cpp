/*
 * Builds each crash file's name around the game identifier and its path by joining the user data
 * folder and that name. No separator is added, so the folder text must already end in one.
 */
#include "core/CrashFiles.h"

#include "core/PlatformUtils.h"

UString getCrashLogFileName() { return u"crash." + getGameName() + u".log"; }
UString getCrashLogPath() { return getUserDataPath() + getCrashLogFileName(); }

UString getCrashScreenshotFileName() { return u"crash." + getGameName() + u".jpg"; }
UString getCrashScreenshotPath() { return getUserDataPath() + getCrashScreenshotFileName(); }

UString getCrashDumpFileName() { return u"crash." + getGameName() + u".mdmp"; }
UString getCrashDumpPath() { return getUserDataPath() + getCrashDumpFileName(); }

UString getCrashNetFileName() { return u"crash." + getGameName() + u".net"; }
UString getCrashNetPath() { return getUserDataPath() + getCrashNetFileName(); }
