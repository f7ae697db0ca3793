#pragma once
// The vocabulary of the platform audio layer: handles, flags, attributes, configuration options,
// error codes and the records it fills. The engine's audio code speaks these; the values of the
// error codes are the ones its error names (XafAudio::getBASSErrorString) are keyed by.

#include <cstdint>
#include <string>

namespace platform {

// A sample, a stream or a playing voice; 0 is no handle, and every call on it fails quietly.
using AudioHandle = std::uint32_t;

// --- sample and stream flags ---
inline constexpr std::uint32_t AUDIO_SAMPLE_LOOP = 0x4;          // loops when it reaches its end
inline constexpr std::uint32_t AUDIO_SAMPLE_OVER_VOL = 0x10000;  // a full sample steals its quietest voice
inline constexpr std::uint32_t AUDIO_SAMPLE_OVER_POS = 0x20000;  // a full sample steals its furthest voice
inline constexpr std::uint32_t AUDIO_SAMPLE_VAM = 0x40000;       // voice management by the mixer (accepted)

// --- device flags ---
inline constexpr std::uint32_t AUDIO_DEVICE_3D = 0x4;  // accepted at init; nothing is positioned in 3D

inline constexpr std::uint32_t AUDIO_DEVICE_ENABLED = 1;
inline constexpr std::uint32_t AUDIO_DEVICE_DEFAULT = 2;
inline constexpr std::uint32_t AUDIO_DEVICE_INIT = 4;

// --- channel attributes ---
inline constexpr int AUDIO_ATTRIB_FREQ = 1;  // Hz; 0 is the source's own rate
inline constexpr int AUDIO_ATTRIB_VOL = 2;   // 0..1; a slide to a value below 0 stops the channel at its end
inline constexpr int AUDIO_ATTRIB_PAN = 3;   // -1 (left) .. 1 (right)

// --- channel activity ---
inline constexpr int AUDIO_ACTIVE_STOPPED = 0;
inline constexpr int AUDIO_ACTIVE_PLAYING = 1;

// --- configuration options ---
inline constexpr int AUDIO_CONFIG_GVOL_SAMPLE = 4;   // 0..10000, all sample voices
inline constexpr int AUDIO_CONFIG_GVOL_STREAM = 5;   // 0..10000, all streams
inline constexpr int AUDIO_CONFIG_GVOL_MUSIC = 6;    // 0..10000, tracker music (kept, nothing uses it)
inline constexpr int AUDIO_CONFIG_DEV_DEFAULT = 36;  // follow the system's default device
inline constexpr int AUDIO_CONFIG_UNICODE = 42;      // device texts in UTF-8 (they always are)
inline constexpr int AUDIO_GLOBAL_VOLUME_MAX = 10000;

// --- error codes ---
inline constexpr int AUDIO_OK = 0;
inline constexpr int AUDIO_ERROR_MEM = 1;
inline constexpr int AUDIO_ERROR_DRIVER = 3;
inline constexpr int AUDIO_ERROR_HANDLE = 5;
inline constexpr int AUDIO_ERROR_FORMAT = 6;
inline constexpr int AUDIO_ERROR_POSITION = 7;
inline constexpr int AUDIO_ERROR_INIT = 8;
inline constexpr int AUDIO_ERROR_START = 9;
inline constexpr int AUDIO_ERROR_ALREADY = 14;
inline constexpr int AUDIO_ERROR_NOCHAN = 18;
inline constexpr int AUDIO_ERROR_ILLTYPE = 19;
inline constexpr int AUDIO_ERROR_ILLPARAM = 20;
inline constexpr int AUDIO_ERROR_DEVICE = 23;
inline constexpr int AUDIO_ERROR_FILEFORM = 41;
inline constexpr int AUDIO_ERROR_UNKNOWN = -1;

// The version of the interface this layer provides.
inline constexpr std::uint32_t AUDIO_VERSION = 0x02040a08;

// One output device as listed to the engine.
struct AudioDeviceInfo {
  std::string name;         // UTF-8; empty when the device has none
  std::string driver;       // UTF-8; empty when there is none
  std::uint32_t flags = 0;  // AUDIO_DEVICE_ENABLED, _DEFAULT, _INIT
};

// What the open device offers.
struct AudioInfo {
  std::uint32_t flags = 0;  // capability bits (continuous rate 0x10, mono 0x100, stereo 0x200, 16 bit 0x800)
  std::uint32_t hwsize = 0;
  std::uint32_t hwfree = 0;
  std::uint32_t freesam = 0;
  std::uint32_t free3d = 0;
  std::uint32_t minrate = 0;
  std::uint32_t maxrate = 0;
  bool eax = false;
  std::uint32_t minbuf = 0;  // milliseconds
  std::uint32_t dsver = 0;
  std::uint32_t latency = 0;  // milliseconds
  std::uint32_t initflags = 0;
  std::uint32_t speakers = 0;
  std::uint32_t freq = 0;  // output rate
};

// A loaded sample's properties; lengths count 16-bit frames, as the sample would be held.
struct AudioSampleInfo {
  std::uint32_t freq = 0;  // default rate
  float volume = 1.0f;     // default volume
  float pan = 0.0f;        // default pan
  std::uint32_t flags = 0;
  std::uint32_t length = 0;   // bytes
  std::uint32_t max = 0;      // most voices at once
  std::uint32_t origres = 0;  // bits per sample of the source
  std::uint32_t chans = 0;
};

}  // namespace platform
