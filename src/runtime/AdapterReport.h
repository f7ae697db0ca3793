#pragma once
// The log report of the display adapter and of the graphics device's capabilities, written once
// when the graphics service starts so that a user's log tells which hardware and driver ran the
// game; and the names and bit depths of the device's pixel formats, which the report, the mode
// matching and the texture code use.

#include "core/UString.h"
#include "platform/GraphicsCaps.h"
#include "platform/GraphicsDevice.h"

class AdapterReport {
 public:
  // Logs the default adapter's identifier: driver, description, driver version, vendor, device,
  // sub-system and revision numbers, device GUID and WHQL level.
  static void dumpAdapterInfo(platform::GraphicsDevice& device);
  // Logs every reported member of the capabilities, flag members as the names of their set flags
  // with a second "(unsupported)" line naming the clear ones.
  static void dumpDeviceCaps(const platform::D3DCAPS9& caps);
  // "D3DFMT_X8R8G8B8", or "unknown(%d)" for a format without a name.
  static UString formatName(platform::D3DFORMAT format);
  // 32 or 16 for the colour formats a back buffer or texture can have; 0, with a log line, for
  // any other.
  static int formatBits(platform::D3DFORMAT format);
};
