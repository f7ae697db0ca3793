/*
 * Round trips through FileStream are checked against the bytes on disk, which a helper reads back
 * through std::ifstream, so a fault shared by FileStream's own reading and writing would still
 * show. The first tests cover content, position and truncation. The later ones cover streams that
 * fail to open, whose calls must report failure without creating a file. Most checks depend on
 * order, because a write stream has to be closed or flushed before its bytes are compared.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/FileStream.h"
#include "core/PlatformUtils.h"
#include "core/TextUtils.h"

namespace {

UString dataPath(std::u16string_view name) { return getUserDataFolder() + UString(name); }

// Binary mode keeps CR LF as two bytes on platforms that translate line ends. A missing file reads
// as an empty string, so an empty result alone does not prove that the file exists.
std::string fileContents(const UString& path) {
  std::ifstream in(toUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileStream, WrittenBytesReadBack) {
  const UString path = dataPath(u"stream-roundtrip.bin");
  {
    FileStream out(path, FileStream::MODE_WRITE);
    ASSERT_TRUE(out.isOpen());
    EXPECT_EQ(0, out.getSize());
    EXPECT_TRUE(out.write("\xEF\xBB\xBF", 3));
    // The explicit length keeps the NUL in the data; without it the string would end after "a".
    EXPECT_TRUE(out.write(std::string("a\0\xFF", 3).data(), 3));
    EXPECT_TRUE(out.writeLine(u"\u00E9t\u00E9"));
    EXPECT_TRUE(out.write("", 0));
  }  // closed here
  const std::string expected = std::string(
                                   "\xEF\xBB\xBF"
                                   "a\0\xFF",
                                   6) +
                               "\xC3\xA9t\xC3\xA9\r\n";
  EXPECT_EQ(expected, fileContents(path));

  FileStream in(path, FileStream::MODE_READ);
  ASSERT_TRUE(in.isOpen());
  // 3 mark bytes + 3 raw bytes + 5 bytes of UTF-8 text + CR LF = 13.
  EXPECT_EQ(static_cast<int>(expected.size()), in.getSize());
  std::string buffer(64, '\0');
  EXPECT_EQ(in.getSize(), in.read(buffer.data(), 64));  // a short read gives what is there
  EXPECT_EQ(expected, buffer.substr(0, expected.size()));
  EXPECT_EQ(0, in.read(buffer.data(), 64));  // at the end
  EXPECT_EQ(nullptr, in.directPointer());
}

TEST(FileStream, SeekMovesFromTheStart) {
  const UString path = dataPath(u"stream-seek.bin");
  // The temporary stream is destroyed at the end of this statement, so the file is complete before
  // it is opened again.
  FileStream(path, FileStream::MODE_WRITE).write("0123456789", 10);

  FileStream in(path, FileStream::MODE_READ | FileStream::MODE_WRITE);  // reading wins
  ASSERT_TRUE(in.isOpen());
  char out[4] = {};
  in.seek(6);
  EXPECT_EQ(3, in.read(out, 3));
  EXPECT_STREQ("678", out);
  in.seek(-1);  // ignored
  // Reading 3 bytes from 6 left the position at 9, and the ignored seek must leave it there.
  EXPECT_EQ(1, in.read(out, 1));
  EXPECT_EQ('9', out[0]);
  in.seek(2);
  EXPECT_EQ(2, in.read(out, 2));
  EXPECT_EQ('2', out[0]);
  EXPECT_EQ(0, in.read(out, 0));
  in.seek(20);
  // A position past the 10 bytes reads as the end of the file, 0, and not as the error value -1.
  EXPECT_EQ(0, in.read(out, 1));
  EXPECT_FALSE(in.write("x", 1));  // opened for reading
  EXPECT_EQ("0123456789", fileContents(path));
}

TEST(FileStream, WritingTruncatesAndFlushReachesTheFile) {
  const UString path = dataPath(u"stream-truncate.txt");
  std::ofstream(toUtf8(path)) << "a much longer old content";
  FileStream out(path, FileStream::MODE_WRITE);
  ASSERT_TRUE(out.isOpen());
  // Opening alone empties the file, before anything is written.
  EXPECT_EQ("", fileContents(path));
  out.writeLine(u"new");
  out.flush();
  // The stream is still open here, so only the flush can be relied on to have delivered the line.
  EXPECT_EQ("new\r\n", fileContents(path));
}

TEST(FileStream, MissingFileIsNotOpenAndIgnoresEverything) {
  const UString path = dataPath(u"no-such-file.bin");
  // A successful library call need not reset errno, so a stale value has to be cleared first.
  errno = 0;
  FileStream in(path, FileStream::MODE_READ);
  EXPECT_EQ(ENOENT, errno);
  EXPECT_FALSE(in.isOpen());
  EXPECT_EQ(0, in.getSize());
  char out[4];
  // -1 tells a stream that never opened from one at its end, which gives 0.
  EXPECT_EQ(-1, in.read(out, 4));
  in.seek(2);
  EXPECT_FALSE(in.write("abc", 3));
  EXPECT_FALSE(in.writeLine(u"abc"));
  in.flush();
  EXPECT_FALSE(fileExists(path));
}

TEST(FileStream, UnopenablePathsAreNotOpen) {
  // A folder that does not exist cannot hold a new file.
  const UString inMissingFolder = dataPath(u"missing-folder/file.bin");
  FileStream out(inMissingFolder, FileStream::MODE_WRITE);
  EXPECT_FALSE(out.isOpen());
  EXPECT_FALSE(out.writeLine(u"lost"));
  EXPECT_FALSE(fileExists(inMissingFolder));

  // A folder is no file to read, although the C library opens it.
  errno = 0;
  FileStream folder(getUserDataFolder(), FileStream::MODE_READ);
  EXPECT_FALSE(folder.isOpen());
  EXPECT_EQ(EISDIR, errno);
  EXPECT_EQ(0, folder.getSize());
  char out1[1];
  EXPECT_EQ(-1, folder.read(out1, 1));

  // No mode, no file.
  const UString path = dataPath(u"stream-nomode.bin");
  FileStream none(path, 0);
  EXPECT_FALSE(none.isOpen());
  EXPECT_FALSE(fileExists(path));
}

}  // namespace
