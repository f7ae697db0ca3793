#pragma once
// The tables that map the glyph positions of the bitmap fonts (and the bytes of the 8-bit texts) to
// Unicode code points: five built-in Windows code pages, and the code-point table files of the code
// pages that have more glyphs than a byte holds. The fonts, the font pages of the asset builder and
// the language texts' check all read them from here.
//
// The built-in tables convert each byte on its own as Windows converts it. A byte the code page
// leaves undefined maps to the code point of the same value, except where Windows gives it a
// private-use code point (1253: 0xAA, 0xD2, 0xFF; 1255: 0xD9 to 0xDF, 0xFB, 0xFC, 0xFF) and 1255's
// 0xCA, which Windows reads as U+05BA. Bytes 0 to 31 are the fonts' icon glyphs, U+0000 to U+001F.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CodePageTable {
 public:
  static constexpr std::size_t BUILT_IN_ENTRIES = 256;
  using Table = std::array<std::uint16_t, BUILT_IN_ENTRIES>;

  // The code-page names of the built-in tables.
  static constexpr std::array<std::string_view, 5> BUILT_IN_NAMES = {"1250", "1251", "1252", "1253", "1255"};

  // The built-in table of a code-page name ("1252"), or null when there is none.
  static const Table* findBuiltIn(std::string_view codePage);
  static const Table* findBuiltIn(std::u16string_view codePage);

  // --- code-point table files ---
  // Layout, little-endian: 4 bytes not read, an int32 entry count at offset 4, then one 32-bit
  // entry per glyph position whose low 16 bits are the code point.
  static constexpr std::size_t FILE_HEADER_BYTES = 8;
  static constexpr std::size_t FILE_ENTRY_BYTES = 4;
  // More entries than glyph indices a font can number are no table but a damaged count.
  static constexpr std::int32_t MAX_FILE_ENTRIES = 65536;
  // What the writer puts in the first word, which no reader reads.
  static constexpr std::uint32_t FILE_VERSION = 1;

  // Reads the entries of a table file into entries. A file too short for its header, a negative
  // count, a count above MAX_FILE_ENTRIES, or a count its bytes cannot hold gives false and the problem in words;
  // nothing is read past length.
  static bool readFile(const std::uint8_t* bytes, std::size_t length, std::vector<std::uint16_t>& entries,
                       std::string& problem);
  // The bytes of a table file holding the entries (the first word FILE_VERSION).
  static std::vector<std::uint8_t> writeFile(const std::vector<std::uint16_t>& entries);
};
