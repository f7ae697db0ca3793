// Packed data files: what is saved loads back; a changed, renamed, cut or other-version file does
// not, and leaves the caller's record untouched; a failed save keeps the previous file.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "core/Md5.h"
#include "core/PackedFile.h"
#include "core/PlatformUtils.h"
#include "support/FileTestSupport.h"

using namespace testsupport;

namespace {

class PackedFileTest : public testing::Test {
 protected:
  bool save(const Bytes& record, const UString& version = u"3.85") {
    return files.savePackedFile(folderText, u"QX7Pellavin.pro", version, record.data(),
                                static_cast<int>(record.size()));
  }
  // Loads into a record pre-filled with 0xEE, which must stay so when loading fails.
  bool load(Bytes& record, const UString& name = u"QX7Pellavin.pro", const UString& version = u"3.85") {
    // assign keeps the vector's size, so a caller states the record size it expects by sizing the
    // vector beforehand.
    record.assign(record.size(), 0xEE);
    return files.loadPackedFile(folderText, name, version, record.data(), static_cast<int>(record.size()));
  }
  std::filesystem::path file() const { return folder.path() / "QX7Pellavin.pro"; }

  TempFolder folder;
  // Must stay below folder: members are initialised in declaration order, and this one reads the
  // folder's path.
  UString folderText = fromUtf8(folder.path().string());
  FileManager files;
  Bytes record = compressibleBytes(5000, 3);
};

bool untouched(const Bytes& record) {
  for (std::uint8_t byte : record)
    if (byte != 0xEE) return false;
  return true;
}

}  // namespace

TEST_F(PackedFileTest, SavesTheDocumentedLayoutAndLoadsItBack) {
  ASSERT_TRUE(save(record));
  Bytes image = readFile(file());
  // The fixed offsets used below need 64 header bytes and the 4-byte size field; anything beyond
  // 68 is packed data.
  ASSERT_GT(image.size(), 68u);
  // The name is stored without its extension. Both text fields are compared as C strings, so each
  // needs a NUL within the image.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data())), "QX7Pellavin");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 32)), "3.85");
  // The size is stored low byte first: 5000 is 0x1388, so bytes 64 to 67 hold 0x88, 0x13, 0 and 0.
  EXPECT_EQ(image[64] | image[65] << 8 | image[66] << 16 | image[67] << 24, 5000);
  // The key hashes the full file name, extension included, followed directly by the version. The
  // digest at 48 to 63 covers everything from the size field on, so it ties the data to both name
  // and version.
  std::uint32_t key = FileManager::hashName(u"QX7Pellavin.pro3.85");
  MD5Digest digest = md5DigestPrefixed(key, image.data() + 64, image.size() - 64);
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), image.begin() + 48));

  Bytes loaded(record.size());
  EXPECT_TRUE(load(loaded));
  EXPECT_EQ(loaded, record);
}

TEST_F(PackedFileTest, AnyChangedByteFromTheDigestOnFailsButTheTextFieldsAreNotChecked) {
  ASSERT_TRUE(save(record));
  const Bytes image = readFile(file());
  Bytes loaded(record.size());
  for (std::size_t position = 0; position < image.size(); ++position) {
    Bytes changed = image;
    changed[position] ^= 0x01;
    writeFile(file(), changed);
    SCOPED_TRACE(position);
    // Bytes 0 to 47 hold the name and version text, which loading ignores. From 48 on, a flipped
    // bit changes either the stored digest or the data it covers.
    if (position < 48) {
      EXPECT_TRUE(load(loaded));
      EXPECT_EQ(loaded, record);
    } else {
      EXPECT_FALSE(load(loaded));
      EXPECT_TRUE(untouched(loaded));
    }
  }
}

TEST_F(PackedFileTest, AnotherVersionNameOrSizeDoesNotLoad) {
  ASSERT_TRUE(save(record));
  Bytes loaded(record.size());
  EXPECT_FALSE(load(loaded, u"QX7Pellavin.pro", u"3.84"));
  EXPECT_TRUE(untouched(loaded));

  // The copy's bytes are intact, but its digest was made with the key of the .pro name, so it
  // cannot match under the .hst name.
  std::filesystem::copy_file(file(), folder.path() / "QX7Pellavin.hst");
  EXPECT_FALSE(load(loaded, u"QX7Pellavin.hst"));
  EXPECT_TRUE(untouched(loaded));

  // One byte either way is enough to be refused: the record size must match the saved one exactly.
  Bytes smaller(record.size() - 1), larger(record.size() + 1);
  EXPECT_FALSE(load(smaller));
  EXPECT_TRUE(untouched(smaller));
  EXPECT_FALSE(load(larger));
  EXPECT_TRUE(untouched(larger));
}

TEST_F(PackedFileTest, ShortMissingAndEmptyCases) {
  Bytes loaded(record.size());
  EXPECT_FALSE(load(loaded)) << "no file yet";

  ASSERT_TRUE(save(record));
  const Bytes image = readFile(file());
  // Cuts at nothing, inside the header, one byte short of it, exactly after it, and inside the
  // 4-byte size field.
  for (std::size_t length : {0, 1, 63, 64, 65, 67}) {
    SCOPED_TRACE(length);
    writeFile(file(), Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_FALSE(load(loaded));
    EXPECT_TRUE(untouched(loaded));
  }

  std::filesystem::remove(file());
  EXPECT_TRUE(save(Bytes()));
  EXPECT_FALSE(std::filesystem::exists(file())) << "an empty record writes no file";
  Bytes none;
  // Asking for zero bytes succeeds although no file exists, which mirrors the empty save above.
  EXPECT_TRUE(files.loadPackedFile(folderText, u"QX7Pellavin.pro", u"3.85", none.data(), 0));
}

TEST_F(PackedFileTest, AClaimedSizeIsCheckedBeforeAnythingIsAllocated) {
  // A file whose digest is right but whose size field claims far more than its data can hold.
  ASSERT_TRUE(save(record));
  Bytes image = readFile(file());
  // Read low byte first, these bytes claim 0x7fffffff, or 2147483647 bytes.
  image[64] = 0xff, image[65] = 0xff, image[66] = 0xff, image[67] = 0x7f;
  std::uint32_t key = FileManager::hashName(u"QX7Pellavin.pro3.85");
  // The digest has to be computed after the size is changed. Otherwise the digest check would
  // refuse the image and the size check would not be reached.
  MD5Digest digest = md5DigestPrefixed(key, image.data() + 64, image.size() - 64);
  std::copy(digest.begin(), digest.end(), image.begin() + 48);
  PackedFile packed;
  EXPECT_FALSE(packed.unpack(image.data(), static_cast<std::int64_t>(image.size()), key));
  EXPECT_TRUE(packed.getBlock().empty());
}

TEST_F(PackedFileTest, AFailedSaveKeepsThePreviousFileWhole) {
  ASSERT_TRUE(save(record));
  const Bytes before = readFile(file());

  // A file-size limit makes the disk "full" after 4 KiB: the new, larger file cannot be written.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write reports an error instead, so this has to come before the limit is
  // set.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Lowering just the soft limit lets the process raise it again afterwards without special
  // rights.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Random bytes hardly compress, so 50000 of them stay far above 4096 bytes. The result is kept
  // in a variable so that the limit and handler are restored before anything is checked.
  bool saved = save(randomBytes(50000));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(file()), before);
  int filesInFolder = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) filesInFolder += entry.is_regular_file();
  EXPECT_EQ(filesInFolder, 1) << "no temporary file is left behind";

  Bytes loaded(record.size());
  EXPECT_TRUE(load(loaded));
  EXPECT_EQ(loaded, record);
}
