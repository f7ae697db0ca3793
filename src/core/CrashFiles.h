#pragma once
// The files a fatal error or a crash leaves in the data folder for the crash-report screen of the
// next start, and the session recording beside them. Each name is "crash." + the game identifier
// + its extension; each path is the data folder followed by the name.

#include "core/UString.h"

// crash.QX7Pellavin.log: the copy of the log made when the program ends on an error.
UString getCrashLogFileName();
UString getCrashLogPath();
// crash.QX7Pellavin.jpg: the screenshot taken before the error's message box.
UString getCrashScreenshotFileName();
UString getCrashScreenshotPath();
// crash.QX7Pellavin.mdmp: the crash dump written when the program crashes.
UString getCrashDumpFileName();
UString getCrashDumpPath();
// crash.QX7Pellavin.net: the session recording that playback games and the crash report read.
UString getCrashNetFileName();
UString getCrashNetPath();
