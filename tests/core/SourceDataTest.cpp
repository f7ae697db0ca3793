// Data blocks: loaded at once or, with delayed loading, only verified until first use; the count
// of loaded bytes follows them.

#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "core/SourceData.h"
#include "support/FileTestSupport.h"

using namespace testsupport;

TEST(SourceData, LoadsAtOnceOrOnFirstUseAndCountsItsBytes) {
  TempFolder folder;
  ScopedCurrentDirectory inFolder(folder.path());
  InstalledFileManager files;
  files->bUseWad = false;
  writeFile("music.ogg", randomBytes(1000));
  std::int64_t before = SourceData::getLoadedByteCount();

  SourceData now(SourceData::SOURCEDATA_DELAYABLE, u"music.ogg");
  EXPECT_TRUE(now.isLoaded());
  EXPECT_EQ(Bytes(now.data.data(), now.data.data() + now.data.length()), randomBytes(1000));
  EXPECT_EQ(SourceData::getLoadedByteCount(), before + 1000);

  files->bEnableDelayedLoad = true;
  {
    SourceData later(SourceData::SOURCEDATA_DELAYABLE, u"music.ogg");
    EXPECT_FALSE(later.isLoaded());
    EXPECT_EQ(SourceData::getLoadedByteCount(), before + 1000);
    later.load();
    later.load();
    EXPECT_EQ(later.data.length(), 1000);
    EXPECT_EQ(SourceData::getLoadedByteCount(), before + 2000);
    SourceData notDelayable(0, u"music.ogg");
    EXPECT_TRUE(notDelayable.isLoaded());
    EXPECT_EQ(SourceData::getLoadedByteCount(), before + 3000);
  }
  EXPECT_EQ(SourceData::getLoadedByteCount(), before + 1000);
  now.release();
  EXPECT_EQ(now.data.length(), 0);
  EXPECT_EQ(SourceData::getLoadedByteCount(), before);

  // Even a delayed block needs its file to exist.
  EXPECT_THROW(SourceData(SourceData::SOURCEDATA_DELAYABLE, u"nothere.ogg"), FatalError);
}
