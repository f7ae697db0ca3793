// The file manager over the disk and over mounted archives: reading back what the writer wrote,
// which archive wins, the asset-scale overrides, damaged archives and the archive-creation mode.

#include <gtest/gtest.h>

#include <functional>

#include "core/ByteBuffer.h"
#include "core/ErrorManager.h"
#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "core/Logger.h"
#include "core/MemoryStream.h"
#include "core/WadDirectory.h"
#include "core/WadWriter.h"
#include "platform/Clock.h"
#include "support/FileTestSupport.h"

using namespace testsupport;

namespace {

using Compression = WadWriter::Compression;
using Contents = std::vector<std::pair<UString, Bytes>>;

// The ASSERT here leaves just this helper: a failed write marks the test as failed, but the caller
// goes on.
void buildArchive(const std::filesystem::path& path, const Contents& contents, Compression compression) {
  WadWriter writer;
  for (const auto& [name, bytes] : contents) writer.add(name, bytes.data(), bytes.size(), compression);
  ASSERT_TRUE(writer.write(fromUtf8(path.string())));
}

// open reports the entry's size through its first argument, and the read relies on it because a
// stream from an archive file does not stop at the end of its entry.
Bytes readEntry(FileManager& files, const UString& name) {
  int size = -1;
  std::unique_ptr<Stream> stream = files.open(&size, name);
  return readAll(*stream, size);
}

// The fatal text of running action, or empty when it ran through.
std::string fatalErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return toUtf8(error.text);
  }
  return {};
}

class FileManagerTest : public testing::Test {
 protected:
  // The order of these three matters. The folder exists before the working directory moves into
  // it, and the manager comes last; on destruction the manager goes first, then the directory is
  // restored, then the folder is removed. Relative names in the tests therefore resolve inside the
  // folder.
  TempFolder folder;
  ScopedCurrentDirectory inFolder{folder.path()};
  InstalledFileManager files;
};

}  // namespace

TEST_F(FileManagerTest, ReadsBackEveryEntryOfArchivesOfOneTwoAndThreeEntries) {
  // One entry that shrinks well, one of noise that does not, and one of zero bytes, to reach both
  // ways of storing and the empty case.
  const Contents all = {
      {u"gfx/gui/pointer.tga", compressibleBytes(4000)}, {u"noise.bin", randomBytes(3000)}, {u"empty.txt", {}}};
  int archive = 0;
  for (Compression compression : {Compression::STORED, Compression::ZLIB, Compression::ZOPFLI}) {
    // Takes the first one, two, then three entries, so a mistake in placing the data behind a
    // directory of another length shows up.
    for (std::size_t count = 1; count <= all.size(); ++count) {
      // Zopfli is slow under the sanitizers: one archive shows that its streams read back.
      if (compression == Compression::ZOPFLI && count < all.size()) continue;
      SCOPED_TRACE(archive);
      Contents contents(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
      // A new name for each archive, as all of them are written to the same folder.
      std::string name = "archive" + std::to_string(archive++) + ".dat";
      buildArchive(name, contents, compression);
      FileManager reader;
      reader.useWad(fromUtf8(name));
      for (const auto& [entryName, bytes] : contents) {
        EXPECT_TRUE(reader.exists(entryName));
        int size = -1;
        std::unique_ptr<Stream> stream = reader.open(&size, entryName);
        EXPECT_EQ(size, static_cast<int>(bytes.size()));
        EXPECT_EQ(readAll(*stream, size), bytes);
        ByteBuffer loaded;
        // load is a second way to the same bytes and must agree with the stream from open.
        reader.load(entryName, loaded);
        EXPECT_EQ(Bytes(loaded.data(), loaded.data() + loaded.length()), bytes);
        // Only the compressible entry is worth compressing; it comes inflated in memory, the
        // others straight from the archive file.
        bool bCompressed = compression != Compression::STORED && entryName == u"gfx/gui/pointer.tga";
        EXPECT_EQ(reader.getEntries().at(entryName).isCompressed(), bCompressed);
        if (bCompressed) {
          // The type of the stream shows where the bytes come from: inflated data is held in
          // memory, plain data is read from the file.
          EXPECT_NE(dynamic_cast<MemoryStream*>(stream.get()), nullptr);
        } else {
          EXPECT_NE(dynamic_cast<FileStream*>(stream.get()), nullptr);
        }
      }
      EXPECT_FALSE(reader.exists(u"nothere"));
    }
  }
}

// Both archives hold shared.txt with different contents, so the bytes read tell which one won.
// Mounting them the other way round in a second manager shows that order decides, not the name.
TEST_F(FileManagerTest, TheArchiveMountedFirstWinsAndAnArchiveMountsOnce) {
  buildArchive("a.dat", {{u"shared.txt", {'A'}}, {u"onlyA.txt", {'a'}}}, Compression::STORED);
  buildArchive("b.dat", {{u"shared.txt", {'B', 'B'}}, {u"onlyB.txt", {'b'}}}, Compression::ZLIB);

  files->useWad(u"a.dat");
  files->useWad(u"b.dat");
  // Mounting a.dat again must change nothing: the count stays 2 and the entries keep their source.
  files->useWad(u"a.dat");
  EXPECT_EQ(files->getOpenedWadCount(), 2);
  EXPECT_EQ(readEntry(*files, u"shared.txt"), Bytes{'A'});
  EXPECT_EQ(readEntry(*files, u"onlyA.txt"), Bytes{'a'});
  EXPECT_EQ(readEntry(*files, u"onlyB.txt"), Bytes{'b'});
  EXPECT_EQ(files->getEntries().at(u"shared.txt").wadName, u"a.dat");

  FileManager other;
  other.useWad(u"b.dat");
  other.useWad(u"a.dat");
  EXPECT_EQ(readEntry(other, u"shared.txt"), (Bytes{'B', 'B'}));
}

TEST_F(FileManagerTest, ReadsANameFieldThatIsNotScrambled) {
  buildArchive("plain.dat", {{u"sfx/shot.ogg", {1, 2, 3}}}, Compression::STORED);
  Bytes archive = readFile("plain.dat");
  // The first record's name starts right after the 8-byte header. Scrambling a scrambled name
  // restores it, so the field is now plain text.
  WadDirectory::scrambleName(archive.data() + 8);
  // Confirms that the field now starts with an ASCII character; without this the test could pass
  // on an archive that is still scrambled.
  ASSERT_LT(archive[8], 0x80);
  writeFile("plain.dat", archive);

  files->useWad(u"plain.dat");
  EXPECT_EQ(readEntry(*files, u"sfx/shot.ogg"), (Bytes{1, 2, 3}));
}

// Each case changes one good archive and expects a fatal report with the archive's name and the
// reason. Damage to the header or directory must show when the archive is mounted; damage inside
// the compressed data shows later, when the entry is read.
TEST_F(FileManagerTest, ADamagedArchiveEndsTheProgramWithItsReason) {
  // One compressed entry and one plain entry; record 0 is "a" (compressed), record 1 is "b".
  const Contents contents = {{u"a", compressibleBytes(2000)}, {u"b", randomBytes(100)}};
  // A record takes 92 bytes: the name in the first 80, then the data's offset at +80, the inflated
  // size at +84 and the stored size at +88. The directory starts at byte 8, so record 1 is at 100.
  constexpr int record0 = 8, record1 = 8 + 92;
  // Its first four bytes, "x = ", are 78 20 3D 20 in hex, and read as a little-endian integer they
  // give the version 540876920 expected below.
  static constexpr char TEXT[] = "x = 1\ny = 2\n";
  using Patch = std::function<void(Bytes&)>;
  // The inner lambda copies position and value, since it runs long after this call has returned.
  auto setInt = [](int position, std::int32_t value) {
    return Patch([=](Bytes& bytes) { writeInt32LE(bytes.data() + position, value); });
  };
  struct Case {
    const char* what;
    Patch patch;
    // True when mounting succeeds and the fault appears on reading the entry "a".
    bool bFailsOnOpen;
    const char* expected;
  };
  const Case cases[] = {
      {"empty file", [](Bytes& bytes) { bytes.clear(); }, false, "the header is cut short"},
      {"other version", setInt(0, 3), false, "its version is 3, not 2"},
      {"garbage", [](Bytes& bytes) { bytes = randomBytes(5000); }, false, "its version is "},
      {"a text file", [](Bytes& bytes) { bytes.assign(std::begin(TEXT), std::end(TEXT) - 1); }, false,
       "its version is 540876920, not 2"},
      {"negative count", setInt(4, -1), false, "a directory of -1 entries does not fit"},
      {"count beyond the file", setInt(4, 1000000), false, "a directory of 1000000 entries does not fit"},
      {"directory cut short", [](Bytes& bytes) { bytes.erase(bytes.begin() + 8 + 92 + 50, bytes.end()); }, false,
       "does not fit"},
      {"data cut short", [](Bytes& bytes) { bytes.pop_back(); }, false, "entry 'b' (100 bytes"},
      {"offset beyond the file", setInt(record1 + 80, 1 << 30), false, "lies outside the file"},
      {"negative offset", setInt(record1 + 80, -8), false, "entry 'b' has a negative offset or size"},
      {"negative size", setInt(record0 + 84, -5), false, "entry 'a' has a negative offset or size"},
      {"impossible inflated size", setInt(record0 + 84, 0x7fffffff), false, "entry 'a' claims 2147483647 bytes"},
      {"corrupt compressed data",
       [](Bytes& bytes) {
         // Skips the first two bytes, the zlib header, and flips bits in the ten after it, so the
         // header is still accepted and the inflating itself fails.
         std::int32_t offset = readInt32LE(bytes.data() + record0 + 80);
         for (int i = 2; i < 12; ++i) bytes[static_cast<std::size_t>(offset + i)] ^= 0x5a;
       },
       true, "entry 'a' cannot be inflated ("},
      {"check value damaged",
       [](Bytes& bytes) {
         // Offset plus stored size is the end of the stream. Its last byte belongs to zlib's
         // Adler-32 checksum, so the data inflates in full and then fails the comparison.
         std::int32_t end = readInt32LE(bytes.data() + record0 + 80) + readInt32LE(bytes.data() + record0 + 88);
         bytes[static_cast<std::size_t>(end - 1)] ^= 0x01;
       },
       true, "entry 'a' cannot be inflated (data error)"},
      {"inflated size too small", setInt(record0 + 84, 1999), true, "entry 'a' cannot be inflated (buffer error)"},
      {"inflated size too large", setInt(record0 + 84, 2001), true, "entry 'a' inflates to 2000 bytes, not 2001"},
  };
  buildArchive("good.dat", contents, Compression::ZLIB);
  const Bytes good = readFile("good.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the good bytes, so damage does not add up from case to case.
    Bytes damaged = good;
    c.patch(damaged);
    std::string name = std::string("damaged-") + c.what + ".dat";
    writeFile(name, damaged);
    FileManager reader;
    std::string text = fatalErrorText([&] {
      reader.useWad(fromUtf8(name));
      // For damage that must show on mounting, nothing more is tried. If useWad let it pass, the
      // text stays empty and the checks below fail.
      if (!c.bFailsOnOpen) return;
      readEntry(reader, u"a");
    });
    // Every damage is the one report naming the archive, never an assertion.
    const std::string report = "WAD archive '" + name + "' is damaged: ";
    EXPECT_NE(text.find(report), std::string::npos) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    // An assertion would mean that bad data had got past the checks to code that relies on them.
    EXPECT_EQ(text.find("Assertion"), std::string::npos) << text;
    if (c.bFailsOnOpen) {
      ByteBuffer bytes;
      std::string loadText = fatalErrorText([&] { reader.load(u"a", bytes); });
      // load has to give the same reason as open, directly behind the archive's name.
      EXPECT_NE(loadText.find(report + c.expected), std::string::npos) << loadText;
    }
  }
}

// Goes through the ways a name can be missing, each with its own message: an archive entry, a file
// on disk, an archive and a verified file. The disk messages quote the working directory, so it is
// asked for here and not written out.
TEST_F(FileManagerTest, MissingFilesAndEntriesAreFatal) {
  buildArchive("main.dat", {{u"present", {1}}}, Compression::STORED);
  files->useWad(u"main.dat");
  std::string cwd = std::filesystem::current_path().string();
  // The 46 characters end within the word "Function", before the parts of the report that change
  // with the source.
  EXPECT_EQ(fatalErrorText([&] { files->open(nullptr, u"nothere.tga"); }).substr(0, 46),
            "Error: WAD entry nothere.tga not found.\n Funct");
  EXPECT_NE(fatalErrorText([&] {
              files->openDisk(nullptr, u"nothere.tga");
            }).find("Failed to open file 'nothere.tga' (errno 2:No such file or directory, cwd " + cwd + ")"),
            std::string::npos);
  EXPECT_NE(fatalErrorText([&] { files->useWad(u"missing.dat"); }).find("Failed to open file 'missing.dat'"),
            std::string::npos);
  EXPECT_NE(fatalErrorText([&] { files->verifyFile(u"nothere.tga"); }).find("File 'nothere.tga' does not exist."),
            std::string::npos);
  EXPECT_EQ(fatalErrorText([&] { files->verifyFile(u"present"); }), "");
  // The entry "present" is in the archive but not on disk, so the same call that passed above must
  // now fail.
  files->bReadFromDisk = true;
  EXPECT_NE(fatalErrorText([&] {
              files->verifyFile(u"present");
            }).find("File present verification failed (errno 2:No such file or directory, cwd "),
            std::string::npos);
}

TEST_F(FileManagerTest, ReadFromDiskBypassesTheArchivesInArchiveMode) {
  buildArchive("main.dat", {{u"config.ini", {'w'}}, {u"archived.only", {'x'}}}, Compression::STORED);
  writeFile("config.ini", "disk");
  files->useWad(u"main.dat");
  EXPECT_EQ(readEntry(*files, u"config.ini"), Bytes{'w'});
  files->bReadFromDisk = true;
  EXPECT_EQ(readEntry(*files, u"config.ini"), (Bytes{'d', 'i', 's', 'k'}));
  // exists follows bReadFromDisk, while existsInWad goes on looking at the mounted archives.
  EXPECT_FALSE(files->exists(u"archived.only"));
  EXPECT_TRUE(files->existsInWad(u"archived.only"));
}

TEST_F(FileManagerTest, AssetScaleTwoSelectsOverrideFilesOnDiskAndTheScaledArchives) {
  writeFile("gfx/a.tga", "small");
  writeFile("override.hq2x/gfx/a.tga", "large");
  buildArchive("main.dat.hq2x", {{u"gfx/a.tga", {'w'}}}, Compression::STORED);
  files->hq2x = 2;
  // Without archives the scale works through a folder: resolvePath gives the name under
  // override.hq2x if that file exists and the plain name if not, as for gfx/b.tga.
  files->bUseWad = false;
  EXPECT_EQ(files->resolvePath(u"gfx/a.tga"), u"override.hq2x/gfx/a.tga");
  EXPECT_EQ(files->resolvePath(u"gfx/b.tga"), u"gfx/b.tga");
  EXPECT_EQ(readEntry(*files, u"gfx/a.tga"), (Bytes{'l', 'a', 'r', 'g', 'e'}));

  files->bUseWad = true;
  // The plain name is given, but at scale 2 main.dat.hq2x is mounted; the folder has no main.dat
  // at all. The entry holds other bytes than both disk files, so the read shows its source.
  files->useWad(u"main.dat");
  // A mounted archive's own file name counts as present too, beside the names of its entries.
  EXPECT_TRUE(files->existsInWad(u"main.dat.hq2x"));
  EXPECT_EQ(readEntry(*files, u"gfx/a.tga"), Bytes{'w'});

  files->hq2x = 1;
  EXPECT_EQ(files->resolvePath(u"gfx/a.tga"), u"gfx/a.tga");
}

TEST_F(FileManagerTest, CreationModeRecordsTheFilesReadAndWritesThemPerArchive) {
  writeFile("gfx/one.tga", compressibleBytes(3000));
  writeFile("gfx/two.tga", "two");
  writeFile("sfx/three.ogg", "three");
  writeFile("config.ini", "not recorded");
  // Finished archives go into this folder, which has to exist beforehand; the next test shows the
  // write failing without it.
  std::filesystem::create_directories("wad/win");
  {
    InstalledFileManager creator(true, false);
    // In creation mode useWad mounts nothing. It names the archive to which the files opened from
    // here on belong.
    creator->useWad(u"main.dat");
    creator->open(nullptr, u"gfx/one.tga");
    creator->open(nullptr, u"gfx/two.tga");
    // Reading from disk suspends the recording, so config.ini is read but ends up in neither
    // archive.
    creator->bReadFromDisk = true;
    creator->open(nullptr, u"config.ini");
    creator->bReadFromDisk = false;
    creator->useWad(u"sounds.dat");
    creator->open(nullptr, u"sfx/three.ogg");
    creator->open(nullptr, u"gfx/one.tga");  // recorded already, for main.dat
    EXPECT_EQ(creator->getOpenedWadCount(), 0);
    // Destroying the manager writes out what is still waiting, so the archives may be read back
    // only after this.
    creator.destroy();
  }
  FileManager reader;
  reader.useWad(u"wad/win/main.dat");
  reader.useWad(u"wad/win/sounds.dat");
  EXPECT_EQ(readEntry(reader, u"gfx/one.tga"), compressibleBytes(3000));
  EXPECT_FALSE(reader.getEntries().at(u"gfx/one.tga").isCompressed()) << "archives written at the end are plain";
  // The second request for gfx/one.tga came under sounds.dat, yet the file stays with the archive
  // that asked first.
  EXPECT_EQ(reader.getEntries().at(u"gfx/one.tga").wadName, u"wad/win/main.dat");
  EXPECT_EQ(readEntry(reader, u"gfx/two.tga"), (Bytes{'t', 'w', 'o'}));
  EXPECT_EQ(reader.getEntries().at(u"sfx/three.ogg").wadName, u"wad/win/sounds.dat");
  EXPECT_FALSE(reader.existsInWad(u"config.ini"));
}

TEST_F(FileManagerTest, CreationModeCompressesOnRequestAndReportsAnArchiveItCannotWrite) {
  writeFile("gfx/one.tga", compressibleBytes(3000));
  FileManager creator(true, false);
  creator.useWad(u"main.dat");
  creator.open(nullptr, u"gfx/one.tga");
  // No "wad/win" folder yet: the archive cannot be written, and the failure says so.
  EXPECT_FALSE(creator.saveSubWad(true, u"main.dat"));
  // The record is emptied even though the write failed, so the file has to be opened again before
  // another try.
  EXPECT_TRUE(creator.getEntries().empty());

  std::filesystem::create_directories("wad/win");
  creator.open(nullptr, u"gfx/one.tga");
  // The first argument asks for compression, which also adds ".z" to the name of the file written.
  EXPECT_TRUE(creator.saveSubWad(true, u"main.dat"));
  FileManager reader;
  reader.useWad(u"wad/win/main.dat.z");
  EXPECT_TRUE(reader.getEntries().at(u"gfx/one.tga").isCompressed());
  EXPECT_EQ(readEntry(reader, u"gfx/one.tga"), compressibleBytes(3000));
}

// The first flag asks for creating archives, the second for using them. The constructor refuses
// both together, so no manager comes into being.
TEST(FileManager, BothCreatingAndUsingArchivesIsFatal) {
  try {
    FileManager files(true, true);
    ADD_FAILURE();
  } catch (const FatalError& error) {
    EXPECT_NE(toUtf8(error.text).find("Statement: !bUseWad"), std::string::npos);
  }
}

TEST_F(FileManagerTest, LogsWhatItMountsAndWrites) {
  FakeClock clock;
  // Held by pointer so that it can be closed before its file is read.
  auto logger = std::make_unique<Logger>(folder / "files.log", clock);
  Logger* previous = coreServices().logger;
  coreServices().logger = logger.get();

  buildArchive("a.dat", {{u"x.tga", {1, 2, 3}}, {u"y.ogg", compressibleBytes(800)}}, Compression::ZLIB);
  writeFile("gfx/one.tga", "one");
  std::filesystem::create_directories("wad/win");
  {
    FileManager reader;
    // Opens the debug lock for the reader, whose lines about the archive's contents are expected
    // below.
    reader.isDebugLockOpen = [] { return true; };
    reader.useWad(u"a.dat");
    FileManager creator(true, false);
    creator.useWad(u"main.dat");
    creator.open(nullptr, u"gfx/one.tga");
    // The second request for the same file is there to produce the "Skipping already existing
    // file" line.
    creator.open(nullptr, u"gfx/one.tga");
  }
  // The shared pointer goes back to its old value before the logger is destroyed, so it does not
  // point at a dead object.
  coreServices().logger = previous;
  logger.reset();

  std::string log = readText(folder.path() / "files.log");
  // The data starts behind the header and two records, 8 + 2 × 92 = 192, and x.tga's slot takes 8
  // bytes for its 3, which puts y.ogg at 200.
  std::size_t offsetY = 8 + 2 * 92 + 8;  // x.tga's 3 bytes end at 199; y.ogg starts at 200
  // The line for y.ogg is looked for in two pieces, around its compressed size, since that number
  // depends on the zlib in use.
  for (std::string line :
       {std::string("FileManager::FileManager(): Starting..."),
        std::string("FileManager::useWad(): a.dat WAD contents: x.tga @ 192 (3/3 bytes) OK\r\n"),
        "FileManager::useWad(): a.dat WAD contents: y.ogg @ " + std::to_string(offsetY) + " (",
        std::string("/800 bytes) COMPRESSED\r\n"),
        std::string("FileManager::openDisk(): Skipping already existing file 'gfx/one.tga' in wad creation.\r\n"),
        std::string("FileManager::~FileManager(): 0 opened WAD files.\r\n"),
        std::string("FileManager::saveSubWad(): Writing: WAD main.dat (1 entries).\r\n"),
        std::string("FileManager::saveSubWad(): Writing: gfx/one.tga (3/3 bytes).\r\n"),
        std::string("FileManager::~FileManager(): 1 opened WAD files.\r\n")})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
}
