// The archive writer: the on-disk layout, the choice between compressed and plain entries, and the
// names it refuses.

#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "core/LittleEndian.h"
#include "core/WadDirectory.h"
#include "core/WadWriter.h"
#include "support/FileTestSupport.h"

using namespace testsupport;

namespace {

constexpr int RECORD = WadDirectory::WADDISKENTRY_BYTESIZE;

// Decodes one directory record of a finished archive. Records start after the 8-byte header and
// lie RECORD bytes apart, so index must be below the stored count. A decoding failure is reported
// but does not stop the test; the caller then gets whatever the record holds.
WadRecord recordAt(const Bytes& archive, int index) {
  WadRecord record;
  UString problem;
  EXPECT_TRUE(WadDirectory::decodeRecord(archive.data() + 8 + RECORD * index, static_cast<std::int64_t>(archive.size()),
                                         record, problem))
      << toUtf8(problem);
  return record;
}

}  // namespace

TEST(WadWriter, LaysOutScrambledRecordsAndAlignedDataInNameOrder) {
  TempFolder folder;
  for (int count : {1, 2, 3}) {
    WadWriter writer;
    // Added out of order on purpose: the directory is sorted by name.
    for (int i = count - 1; i >= 0; --i) {
      // Sizes 13, 14 and 15 are not multiples of 8, so the next entry's data cannot follow
      // directly and stay aligned. The second argument differs per entry, which makes swapped
      // contents show, and the same arguments below reproduce the same bytes.
      Bytes bytes = randomBytes(static_cast<std::size_t>(13 + i), static_cast<std::uint32_t>(i + 1));
      writer.add(formatString(u"dir/entry%d.bin", i), bytes.data(), bytes.size(), WadWriter::Compression::STORED);
    }
    ASSERT_TRUE(writer.write(folder / "a.dat"));
    Bytes archive = readFile(folder.path() / "a.dat");

    // The header is two little-endian 32-bit numbers, 2 and then the entry count, which is why the
    // records begin at byte 8.
    EXPECT_EQ(readInt32LE(archive.data()), 2);
    EXPECT_EQ(readInt32LE(archive.data() + 4), count);
    std::size_t directoryEnd = 8 + static_cast<std::size_t>(RECORD * count);
    for (int i = 0; i < count; ++i) {
      // A trace of 21 means entry 1 of the archive with 2 entries.
      SCOPED_TRACE(count * 10 + i);
      const std::uint8_t* field = archive.data() + 8 + RECORD * i;
      // Unscrambled, the field would begin with 'd', 0x64, whose top bit is clear.
      EXPECT_NE(field[0] & 0x80, 0) << "the name field is scrambled";
      WadRecord record = recordAt(archive, i);
      EXPECT_EQ(record.name, formatString(u"dir/entry%d.bin", i));
      EXPECT_EQ(record.offset % 8, 0);
      EXPECT_EQ(record.size, 13 + i);
      EXPECT_EQ(record.storedSize, record.size);
      Bytes expected = randomBytes(static_cast<std::size_t>(13 + i), static_cast<std::uint32_t>(i + 1));
      EXPECT_EQ(Bytes(archive.begin() + record.offset, archive.begin() + record.offset + record.size), expected);
    }
    // An odd number of records leaves the directory 4 bytes short of a multiple of 8.
    WadRecord first = recordAt(archive, 0);
    EXPECT_EQ(static_cast<std::size_t>(first.offset), directoryEnd + (count % 2 ? 4 : 0));
    // The padding has to be zeros: leftover memory here could make equal inputs give different
    // files.
    for (std::size_t i = directoryEnd; i < static_cast<std::size_t>(first.offset); ++i) EXPECT_EQ(archive[i], 0);
  }
}

TEST(WadWriter, SameContentsGiveTheSameFile) {
  TempFolder folder;
  for (const char* name : {"one.dat", "two.dat"}) {
    WadWriter writer;
    Bytes bytes = compressibleBytes(500);
    writer.add(u"b", bytes.data(), bytes.size(), WadWriter::Compression::ZLIB);
    writer.add(u"a", bytes.data(), 7, WadWriter::Compression::STORED);
    ASSERT_TRUE(writer.write(folder / name));
  }
  EXPECT_EQ(readFile(folder.path() / "one.dat"), readFile(folder.path() / "two.dat"));
}

TEST(WadWriter, KeepsCompressedBytesOnlyWhenTheySaveMoreThanTwoPercent) {
  // Random bytes do not compress; a run of zeros behind them saves about its own length, and 2%
  // of these 3000 bytes is 60.
  struct Case {
    std::size_t zeros;
    bool bCompressed;
  };
  // Zopfli is slow under the sanitizers: it runs only the case that keeps its output.
  for (WadWriter::Compression compression : {WadWriter::Compression::ZLIB, WadWriter::Compression::ZOPFLI}) {
    // With 40 zeros the total is 3040 and the limit 60.8, more than the roughly 40 bytes saved, so
    // the entry stays plain. With 200 zeros the total is 3200 and the limit 64, well below the
    // saving, so the compressed bytes are kept.
    for (Case c : {Case{0, false}, Case{40, false}, Case{200, true}}) {
      if (compression == WadWriter::Compression::ZOPFLI && !c.bCompressed) continue;
      SCOPED_TRACE(c.zeros);
      Bytes bytes = randomBytes(3000);
      bytes.resize(bytes.size() + c.zeros, 0);
      WadWriter writer;
      writer.add(u"x", bytes.data(), bytes.size(), compression);
      // The choice is made in add(), so the pending entry shows it before anything is laid out or
      // written.
      const WadWriter::PendingEntry& entry = writer.getEntries().at(u"x");
      EXPECT_EQ(entry.size, static_cast<std::int32_t>(bytes.size()));
      // A plain entry is recognised by its two sizes being equal.
      EXPECT_EQ(entry.storedSize != entry.size, c.bCompressed);
      if (c.bCompressed) {
        EXPECT_LT(entry.storedSize, entry.size * 0.98);
      }
    }
  }
}

TEST(WadWriter, RefusesNamesThatReadersCouldNotReadBack) {
  Bytes bytes = {1, 2, 3};
  struct Case {
    UString name;
    // Text of the condition that must fail, or null for a name that is accepted. It is searched
    // for in the error text, so rewording the check in the writer means changing it here too.
    const char* statement;
  };
  // 79 and 80 characters sit on either side of the limit. The length counts UTF-8 bytes: 'a' and
  // 40 two-byte letters are 41 characters but 81 bytes. That name starts with a plain 'a' so that
  // only the length check can fail; the last one is short but its first byte is 0xC3.
  for (const Case& c :
       {Case{UString(79, u'n'), nullptr},
        Case{UString(80, u'n'), "i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE"},
        Case{u"a" + UString(40, u'\u00e9'), "i->second.filename.length() < WADDISKENTRY_FILENAME_BYTESIZE"},
        Case{u"\u00e9t\u00e9.tga", "static_cast<std::uint8_t>(i->second.filename[0]) < 0x80"}}) {
    WadWriter writer;
    // add() accepts the name; the refusal comes from layout(), so only that call stands in the try
    // block.
    writer.add(c.name, bytes.data(), bytes.size(), WadWriter::Compression::STORED);
    if (!c.statement) {
      EXPECT_NO_THROW(writer.layout());
      continue;
    }
    try {
      writer.layout();
      ADD_FAILURE() << "no fatal error for " << toUtf8(c.name);
    } catch (const FatalError& error) {
      EXPECT_NE(toUtf8(error.text).find(c.statement), std::string::npos) << toUtf8(error.text);
    }
  }
}

TEST(WadWriter, ReportsAFileItCannotCreate) {
  TempFolder folder;
  WadWriter writer;
  Bytes bytes = {1};
  writer.add(u"a", bytes.data(), bytes.size(), WadWriter::Compression::STORED);
  EXPECT_FALSE(writer.write(folder / "missing/folder/a.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}
