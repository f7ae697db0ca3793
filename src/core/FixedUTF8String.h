#pragma once
// A fixed field of N bytes holding NUL-terminated UTF-8 text, as stored in persisted records.
// The field is nothing but its bytes, so records holding it are copied and written byte for byte.
// The text is always the UTF-8 form of whole UTF-16 code units and takes at most N - 1 bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/TextUtils.h"
#include "core/UString.h"

template <std::size_t N>
class FixedUTF8String {
  static_assert(N == 16 || N == 32 || N == 256, "persisted text fields are 16, 32 or 256 bytes");

 public:
  // Empty, every byte zero: records holding the field are written byte for byte.
  FixedUTF8String() : bytes{} {}

  // Stores text, dropping characters from its end until its UTF-8 form fits; a surrogate pair
  // goes as one. The bytes after the terminator keep whatever they held.
  void store(std::u16string_view text) {
    std::string utf8 = toUtf8(text);
    while (utf8.size() > N - 1) {
      // Dropping the last code unit removes exactly the bytes it encoded.
      char16_t last = text.back();
      text.remove_suffix(1);
      utf8.erase(utf8.size() - (last < 0x80 ? 1 : last < 0x800 ? 2 : 3));
      if (isLowSurrogate(last) && !text.empty() && isHighSurrogate(text.back())) {
        text.remove_suffix(1);
        utf8.erase(utf8.size() - 3);
      }
    }
    std::memcpy(bytes, utf8.data(), utf8.size());
    bytes[utf8.size()] = 0;
  }
  FixedUTF8String& operator=(std::u16string_view text) {
    store(text);
    return *this;
  }

  // The text up to the first NUL, never reading past the field.
  UString retrieve() const {
    const void* nul = std::memchr(bytes, 0, N);
    std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : N;
    return fromUtf8(std::string_view(bytes, length));
  }

  static constexpr std::size_t size() { return N; }
  const char* data() const { return bytes; }
  char* data() { return bytes; }

 private:
  static bool isHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
  static bool isLowSurrogate(char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

  char bytes[N];
};

// Writes text into a zero-filled field of N bytes at destination, as packed data files and
// recordings store their names: nothing of the process's memory reaches the file.
template <std::size_t N>
void writeZeroFilledField(std::uint8_t* destination, std::u16string_view text) {
  FixedUTF8String<N> field;
  field.store(text);
  std::memcpy(destination, field.data(), N);
}

static_assert(sizeof(FixedUTF8String<16>) == 16);
static_assert(sizeof(FixedUTF8String<32>) == 32);
static_assert(sizeof(FixedUTF8String<256>) == 256);
