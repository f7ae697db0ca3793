/*
 * Turns an input HRESULT into text by searching a fixed table of names.
 */
#include "platform/InputTypes.h"

#include <cstdio>

namespace platform {

namespace {

struct InputResultName {
  HRESULT code;
  const char* name;
};

constexpr InputResultName kInputResultNames[] = {
    {DIERR_INPUTLOST, "DIERR_INPUTLOST"},
    {DIERR_NOTACQUIRED, "DIERR_NOTACQUIRED"},
    {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED"},
    {DIERR_DEVICENOTREG, "DIERR_DEVICENOTREG"},
    {DIERR_UNPLUGGED, "DIERR_UNPLUGGED"},
    {DIERR_OTHERAPPHASPRIO, "DIERR_OTHERAPPHASPRIO"},
    {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM"},
    {DIERR_UNSUPPORTED, "DIERR_UNSUPPORTED"},
    {E_FAIL, "E_FAIL"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
};

}  // namespace

std::string getInputErrorString(HRESULT result) {
  // Failure codes are negative, so a success code starts as DI_OK and a failure missing from the
  // table stays Unknown; zero gives "DI_OK (0x00000000)". The search does not stop at a match, so
  // if two entries shared a code the later name would win.
  const char* name = result >= 0 ? "DI_OK" : "Unknown";
  for (const InputResultName& entry : kInputResultNames)
    if (entry.code == result) name = entry.name;
  char text[96];
  std::snprintf(text, sizeof text, "%s (0x%08x)", name, static_cast<unsigned>(result));
  return text;
}

}  // namespace platform
