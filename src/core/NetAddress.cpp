#include "core/NetAddress.h"

#include "core/TextFormat.h"

UString NetAddress::toString() const {
  return formatString(u"%d.%d.%d.%d:%d", static_cast<int>(address >> 24), static_cast<int>((address >> 16) & 0xFF),
                      static_cast<int>((address >> 8) & 0xFF), static_cast<int>(address & 0xFF),
                      static_cast<int>(port));
}
