#pragma once
// The files a fatal error leaves in the data folder for the crash-report screen of the next start.

#include "core/UString.h"

// <data folder>crash.QX7Pellavin.log: the copy of the log made when the program ends on an error.
UString getCrashLogPath();
// <data folder>crash.QX7Pellavin.jpg: the screenshot taken before the error's message box.
UString getCrashScreenshotPath();
// <data folder>crash.QX7Pellavin.mdmp: the crash dump written when the program crashes.
UString getCrashDumpPath();
