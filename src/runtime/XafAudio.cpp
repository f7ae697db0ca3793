/*
 * Opens an audio output at construction, keeps it fed and paused in step with the engine, and
 * closes it at destruction. The constructor works in a fixed order: settings, library options,
 * device listing, then opening, since the attempts run up to the count the listing found. A muted
 * or failed start ends on device 0 with bNoAudio set, so later calls to system still have an
 * initialised device behind them. Error codes become names in getBASSErrorString, which serves
 * both the log and the failure report.
 */
#include "runtime/XafAudio.h"

#include <array>

#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/MemoryIniFile.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "platform/SdlAudioBackend.h"
#include "runtime/SoundStream.h"
#include "runtime/XafMode.h"

XAF_REGISTER_CLASS_NO_FACTORY(XafAudio, XafAudio)

namespace {

const char16_t* const SECTION = u"XafAudio";

// A line of the device report, without the function name.
template <typename... Args>
void logPlain(std::u16string_view format, const Args&... args) {
  // Without a logger in the service table the line is dropped.
  if (Logger* logger = coreServices().logger) logger->log(format, args...);
}

UString textOrNone(const std::string& text) { return text.empty() ? UString(u"none") : fromUtf8(text); }

}  // namespace

// Takes ownership of the given backend; config is kept by reference and must outlive this object,
// because the destructor writes to it.
XafAudio::XafAudio(MemoryIniFile& config, std::unique_ptr<platform::AudioBackend> backend)
    : config(config),
      system(std::make_unique<platform::AudioSystem>(backend ? std::move(backend)
                                                             : std::make_unique<platform::SdlAudioBackend>())) {
  XAF_LOG(u"Starting...");
  bNoAudio = config.readBool(SECTION, u"bNoAudio", false);
  frequency = config.readInt(SECTION, u"frequency", 22050);
  config.readInt(SECTION, u"channels", 32);

  XAF_LOG(formatString(u"Using BASS version %08x", system->getVersion()));
  XAF_ASSERT(system->getVersion() >= 0x02040a08);
  // Both options go in before the first device query and before init, so that they already hold
  // for the listing; textOrNone decodes the names as UTF-8.
  system->setConfig(platform::AUDIO_CONFIG_DEV_DEFAULT, 1);
  system->setConfig(platform::AUDIO_CONFIG_UNICODE, 1);

  XAF_LOG(u"Available audio devices: ");
  XAF_LOG(u"-1.  (default device)");
  int deviceCount = 0;
  platform::AudioDeviceInfo device;
  // Indices run from 0 to the first one without a device, so deviceCount ends one past the last
  // valid index.
  while (system->getDeviceInfo(deviceCount, device)) {
    auto flag = [&](std::uint32_t bit, const char16_t* name) { return (device.flags & bit) ? name : u""; };
    XAF_LOG(formatString(u"%d.  %s (driver=%s) flags=%s %s %s", deviceCount, textOrNone(device.name),
                         textOrNone(device.driver), flag(platform::AUDIO_DEVICE_ENABLED, u"ENABLED"),
                         flag(platform::AUDIO_DEVICE_DEFAULT, u"DEFAULT"), flag(platform::AUDIO_DEVICE_INIT, u"INIT")));
    ++deviceCount;
  }

  if (!bNoAudio) {
    XAF_LOG(formatString(u"Creating audio: %d Hz.", frequency));
    bool bOpened = false;
    // Tries the default device (-1) first, then the listed ones, leaving out 0, the silent device.
    // With deviceCount 3 the attempts are -1, 1, 2.
    for (int n = -1; n < deviceCount && !bOpened; ++n) {
      if (n == 0) continue;
      XAF_LOG(formatString(u"Attempting to initialize device %d...", n));
      if (system->init(n, frequency, platform::AUDIO_DEVICE_3D)) {
        XAF_LOG(u"...success!");
        bOpened = true;
      } else {
        XAF_LOG(formatString(u"... failed with '%s'", getLastErrorString()));
      }
    }
    // Sends a failed start down the same path as a muted configuration.
    if (!bOpened) bNoAudio = true;
  } else {
    XAF_LOG(u"Sound has been muted.");
  }
  if (bNoAudio) {
    XAF_LOG(u"Attempting to initialize device 0 (mute)...");
    if (!system->init(0, frequency, platform::AUDIO_DEVICE_3D))
      XAF_AUDIO_FAILED(*this, u"BASS_Init(0, frequency, BASS_DEVICE_3D, xaf->hWindowHandle, NULL)");
  }
  logDeviceInfo();
  XAF_LOG(u"Started.");
}

// bNoAudio is not written back, so a run that fell back to silence does not by itself mute the
// next one.
XafAudio::~XafAudio() {
  config.setInt(SECTION, u"frequency", frequency);
  system->free();
}

// Reacts only to the direct step between these two modes; any other pair of modes leaves the
// output as it is.
void XafAudio::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  if (oldMode == MODE_OK && newMode == MODE_PAUSED)
    system->pause();
  else if (oldMode == MODE_PAUSED && newMode == MODE_OK)
    system->start();
}

// Setting the stream that is already current does nothing, so it does not restart. The old stream
// is still used here and must be alive when it is replaced.
void XafAudio::setCurrentMusic(SoundStream* stream) {
  if (stream == pCurrentMusic) return;
  if (pCurrentMusic) {
    // channelStop needs the stream's handle, so a missing one is recreated first.
    if (!pCurrentMusic->pStream) pCurrentMusic->recreateSoundStream();
    getMixer().channelStop(pCurrentMusic->pStream);
  }
  pCurrentMusic = stream;
  if (stream) stream->play(0.0f);
}

void XafAudio::update() { system->update(100); }

UString XafAudio::getBASSErrorString(int code) {
  // Indexed by the code itself, so the order matters: code 5 is BASS_ERROR_HANDLE.
  static constexpr std::array<const char16_t*, 10> LOW = {
      u"BASS_OK",           u"BASS_ERROR_MEM",    u"BASS_ERROR_FILEOPEN", u"BASS_ERROR_DRIVER", u"BASS_ERROR_BUFLOST",
      u"BASS_ERROR_HANDLE", u"BASS_ERROR_FORMAT", u"BASS_ERROR_POSITION", u"BASS_ERROR_INIT",   u"BASS_ERROR_START"};
  struct Named {
    int code;
    const char16_t* name;
  };
  // Codes from 10 up have gaps and -1 is negative, so these are searched by value.
  static constexpr Named OTHERS[] = {
      {14, u"BASS_ERROR_ALREADY"},  {18, u"BASS_ERROR_NOCHAN"},   {19, u"BASS_ERROR_ILLTYPE"},
      {20, u"BASS_ERROR_ILLPARAM"}, {21, u"BASS_ERROR_NO3D"},     {22, u"BASS_ERROR_NOEAX"},
      {23, u"BASS_ERROR_DEVICE"},   {24, u"BASS_ERROR_NOPLAY"},   {25, u"BASS_ERROR_FREQ"},
      {27, u"BASS_ERROR_NOTFILE"},  {29, u"BASS_ERROR_NOHW"},     {31, u"BASS_ERROR_EMPTY"},
      {32, u"BASS_ERROR_NONET"},    {33, u"BASS_ERROR_CREATE"},   {34, u"BASS_ERROR_NOFX"},
      {37, u"BASS_ERROR_NOTAVAIL"}, {38, u"BASS_ERROR_DECODE"},   {39, u"BASS_ERROR_DX"},
      {40, u"BASS_ERROR_TIMEOUT"},  {41, u"BASS_ERROR_FILEFORM"}, {42, u"BASS_ERROR_SPEAKER"},
      {43, u"BASS_ERROR_VERSION"},  {44, u"BASS_ERROR_CODEC"},    {45, u"BASS_ERROR_ENDED"},
      {46, u"BASS_ERROR_BUSY"},     {-1, u"BASS_ERROR_UNKNOWN"}};
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (code >= 0 && code < static_cast<int>(LOW.size())) return LOW[static_cast<std::size_t>(code)];
  for (const Named& named : OTHERS)
    if (named.code == code) return named.name;
  XAF_FATAL(formatString(u"Unknown BASS error: %08x", code));
}

void XafAudio::logDeviceInfo() {
  platform::AudioInfo info;
  system->getInfo(info);
  struct Capability {
    std::uint32_t bit;
    const char16_t* name;
  };
  // Each name begins with a space, so names can be appended without a separator: flags 0x30 give "
  // DSCAPS_CONTINUOUSRATE DSCAPS_EMULDRIVER".
  static constexpr Capability CAPABILITIES[] = {{0x10, u" DSCAPS_CONTINUOUSRATE"},   {0x20, u" DSCAPS_EMULDRIVER"},
                                                {0x40, u" DSCAPS_CERTIFIED"},        {0x100, u" DSCAPS_SECONDARYMONO"},
                                                {0x200, u" DSCAPS_SECONDARYSTEREO"}, {0x400, u" DSCAPS_SECONDARY8BIT"},
                                                {0x800, u" DSCAPS_SECONDARY16BIT"}};
  UString supported;
  UString unsupported;
  // The condition picks which of the two strings the name is added to.
  for (const Capability& capability : CAPABILITIES)
    (info.flags & capability.bit ? supported : unsupported) += capability.name;
  logPlain(u"\t%s:%s", u"info.flags", supported);
  if (!unsupported.empty()) logPlain(u"\t%s %s", u"(unsupported)", unsupported);
  logPlain(u"\t%s: %u", u"info.hwsize", info.hwsize);
  logPlain(u"\t%s: %u", u"info.hwfree", info.hwfree);
  logPlain(u"\t%s: %u", u"info.freesam", info.freesam);
  logPlain(u"\t%s: %u", u"info.free3d", info.free3d);
  logPlain(u"\t%s: %u", u"info.minrate", info.minrate);
  logPlain(u"\t%s: %u", u"info.maxrate", info.maxrate);
  logPlain(u"\tinfo.eax: %s", info.eax ? u"true" : u"false");
  logPlain(u"\t%s: %u", u"info.minbuf", info.minbuf);
  logPlain(u"\t%s: %u", u"info.dsver", info.dsver);
  logPlain(u"\t%s: %u", u"info.latency", info.latency);
  logPlain(u"\t%s: %u", u"info.initflags", info.initflags);
  logPlain(u"\t%s: %u", u"info.speakers", info.speakers);
}
