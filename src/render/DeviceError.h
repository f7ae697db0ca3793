#pragma once
// A failed graphics device call ends the program in the assertion form, with the call as written
// in the source for the statement and the result's name ("D3DERR_INVALIDCALL (0x8876086c)") for
// the error.

#include <cstdint>
#include <string_view>

#include "core/ErrorManager.h"

[[noreturn]] inline void reportDeviceError(std::u16string_view statement, std::int32_t result,
                                           std::string_view function, const char* file, int line) {
  ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", getHRESULTString(result),
                      statement, function, getFileName(fromUtf8(file)), line);
}

#define XAF_DEVICE_ERROR(statement, result) reportDeviceError((statement), (result), XAF_FUNCTION, __FILE__, __LINE__)
