#pragma once
// An ini-style text file held in memory: named sections of key=value lines, all text, read and
// written through typed accessors.
//
// Reading: the text is split into trimmed lines; empty lines are skipped. A line without "=" names
// the current section by dropping its first and last characters (whatever they are); a line with
// "=" is a key up to the first "=" and a value after it, neither trimmed further. The first value
// of a key in a section wins. Lines before any section line belong to the section "". There are
// no comments.
//
// Every operation that names a section creates it, so even a section only asked about is saved.

#include <string_view>
#include <unordered_map>

#include "core/UString.h"

class ByteBuffer;

class MemoryIniFile {
 public:
  // Loads fileName through the file manager (from the archives or the disk, by its flags) when it
  // exists there; otherwise starts empty. save() writes to fileName.
  explicit MemoryIniFile(const UString& fileName);
  // Parses bytes in memory (UTF-8 with or without its mark, or UTF-16 with its mark); no file name.
  explicit MemoryIniFile(const ByteBuffer& bytes);
  virtual ~MemoryIniFile();

  // --- reading ---
  bool hasKey(const UString& section, const UString& key);
  // The value; a missing key is a fatal error.
  UString getString(const UString& section, const UString& key);
  // The value read as "%d"; 0 when it does not start with a number. A number beyond the range of
  // an int is clamped to it, with a log line.
  int getInt(const UString& section, const UString& key);
  // The value read as "%lf"; 0.0 when it does not start with a number.
  double getDouble(const UString& section, const UString& key);
  // True when the value starts with a capital Y.
  bool getBool(const UString& section, const UString& key);

  // The number of sections, those only asked about included.
  int getSectionCount() const { return static_cast<int>(sections.size()); }

  // --- writing ---
  void setString(const UString& section, const UString& key, const UString& value);
  void setInt(const UString& section, const UString& key, int value);
  // Stored as "%.8lf".
  void setDouble(const UString& section, const UString& key, double value);
  // Stored as "Yes" or "No".
  void setBool(const UString& section, const UString& key, bool value);

  // --- settings: a missing key is first written with its default, then read back ---
  UString readString(const UString& section, const UString& key, const UString& defaultValue);
  int readInt(const UString& section, const UString& key, int defaultValue);
  double readDouble(const UString& section, const UString& key, double defaultValue);
  bool readBool(const UString& section, const UString& key, bool defaultValue);

  // Writes every section to the file name as UTF-8 with its mark and CR LF line ends, replacing
  // the file whole. False when it could not be written; the old file then stays as it was.
  bool save() const;
  // Whether the last save() failed (false before the first).
  bool hasLastSaveFailed() const { return bLastSaveFailed; }
  // The file's text as save() writes it: sections and keys in name order.
  std::string serialize() const;

  const UString& getPath() const { return fileName; }
  // Whether the text read was whole: every line a section line ("[name]") or a key line, no
  // control character but tab and the line ends, and a line end after the last line. A file cut
  // short or overwritten with other bytes is not; a missing file is.
  bool isWhole() const { return bWhole; }
  // The first line (counted from 1, empty lines too) that made the text not whole, 0 when it is
  // whole; and that line's text as read.
  int getFaultyLine() const { return faultyLine; }
  const UString& getFaultyLineText() const { return faultyLineText; }

 private:
  using Section = std::unordered_map<UString, UString>;

  void parse(std::u16string_view text);

  UString fileName;
  std::unordered_map<UString, Section> sections;
  mutable bool bLastSaveFailed = false;
  bool bWhole = true;
  int faultyLine = 0;
  UString faultyLineText;
};
