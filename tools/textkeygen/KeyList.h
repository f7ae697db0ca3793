#pragma once
// The committed list of text keys, read and checked line by line.
//
// One key per line, in index order: its index, its key string and, where its texts are formatted,
// the printf placeholders every language's text carries, in order; or one of two marks instead:
// "empty", a row whose text is the empty text in every language, and "plain", a key whose texts
// are never formats, so a percent sign in them is a plain character.
//
//   # comment (also after the fields)
//   1161  WAVEX                %d
//   845   NETPLACEHOLDER0      empty
//   770   MEDALWAVE90COINSHINT plain
//
// The index of a key is its position in the list; the list must name every index from 0 upwards
// once, and every key string once, since the key string is also the name of its TextKey enumerator.
// A row that holds no key of its own still takes its index under a stand-in key string,
// "RESERVED_<index>" or "UNUSED_<index>", which must carry its own index and be marked empty.

#include <istream>
#include <map>
#include <string>
#include <vector>

struct TextKeyEntry {
  int index = 0;
  std::string key;
  // The enumerator that names the key in code: the key string, or a stand-in where the key string
  // is already taken by the C library (NULL).
  std::string enumerator;
  std::vector<std::string> placeholders;
  bool empty = false;  // the empty text in every language
  bool plain = false;  // never a format: a percent sign in its texts is a plain character
  int line = 0;        // line of the list, from 1
};

class KeyList {
 public:
  // Reads the whole list; every fault found is kept as "<name>:<line>: <what>".
  void read(std::istream& in, const std::string& name);

  // The keys in index order; complete only when errors is empty.
  const std::vector<TextKeyEntry>& getEntries() const { return entries; }
  const std::vector<std::string>& getErrors() const { return errors; }

  // The enumerator of a key string.
  static std::string enumeratorFor(const std::string& key);

 private:
  void readLine(const std::string& text, int line);
  void fail(int line, const std::string& what);

  std::string name;
  std::vector<TextKeyEntry> entries;
  std::vector<std::string> errors;
  std::map<int, int> lineOfIndex;  // each listed index with its first line
};
