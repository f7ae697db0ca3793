// What the upload screens show when their request ends: the reply line by line without control
// characters and an enabled Finish, or the error with the advice and a Next left disabled; each
// result once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/HttpUploader.h"
#include "career/UploadReplyDisplay.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MessageViewer.h"
#include "platform/HttpWorkers.h"
#include "runtime/TextTable.h"
#include "support/MenuTestSupport.h"

namespace {

// Checks how UploadReplyDisplay::show() turns an ended request into viewer lines and a button
// state. No request is sent: each test puts the reply or the error text into the uploader, then
// stores the end state by hand. show() returns false while the uploader is idle and sets a handled
// result back to idle, so a second call adds no lines.
class UploadReplyDisplayTest : public menutest::WidgetTest {
 protected:
  UString text(int key) const { return engine->pLanguage->getText(key); }
  std::vector<UString> shown() const { return {viewer->lines.begin(), viewer->lines.end()}; }

  void SetUp() override {
    WidgetTest::SetUp();
    viewer = std::make_unique<MessageViewer>();
    next = std::make_unique<MenuItemButton>(0.0f, 0.0f, 0.0f, u"Next", u"");
    // Starts disabled, so the tests can tell a reply that enables it from a failure that leaves it
    // alone.
    next->bDisabled = true;
  }
  void TearDown() override {
    next.reset();
    viewer.reset();
    WidgetTest::TearDown();
  }

  // Declared before the uploader, which is created with it; members are destroyed in reverse
  // order, so the workers outlive the uploader.
  platform::HttpWorkers workers;
  HttpUploader::Owner uploader = HttpUploader::create(u"localhost:1", u"/qx7/careerupload.php", workers);
  std::unique_ptr<MessageViewer> viewer;
  std::unique_ptr<MenuItemButton> next;
};

TEST_F(UploadReplyDisplayTest, ADoneReplyIsShownLineByLineWithoutControlCharactersAndNextBecomesFinish) {
  EXPECT_FALSE(UploadReplyDisplay::show(*uploader, *viewer, *next)) << "idle: nothing to show";
  // The literal is split after \x01 because a hex escape takes every hex digit that follows and
  // would swallow the 7.
  const std::string reply =
      "Thank you.\r\nRank \x01"
      "7\x1b of 9\r\nbye";
  uploader->reply = ByteBuffer(reply.data(), static_cast<int>(reply.size()));
  uploader->state.store(HttpUploader::UPLOAD_DONE);

  EXPECT_TRUE(UploadReplyDisplay::show(*uploader, *viewer, *next));
  EXPECT_EQ((std::vector<UString>{text(CONNECTED), u"Thank you.", u"Rank 7 of 9", u"bye", text(DONEDOT)}), shown());
  EXPECT_EQ(text(FINISH), next->caption);
  EXPECT_FALSE(next->bDisabled);
  EXPECT_EQ(HttpUploader::UPLOAD_IDLE, uploader->state.load()) << "the result is handled once";
  EXPECT_FALSE(UploadReplyDisplay::show(*uploader, *viewer, *next));
  EXPECT_EQ(5u, viewer->lines.size());
}

TEST_F(UploadReplyDisplayTest, AFailureShowsTheErrorAndTheAdviceAndLeavesNextDisabled) {
  uploader->errorText = u"Failed with HTTP status code 503";
  uploader->state.store(HttpUploader::UPLOAD_FAILED);
  EXPECT_TRUE(UploadReplyDisplay::show(*uploader, *viewer, *next));
  EXPECT_EQ((std::vector<UString>{u"Failed with HTTP status code 503", text(CHECKCONNECTION), text(FAILED)}), shown());
  EXPECT_TRUE(next->bDisabled);
  EXPECT_EQ(u"Next", next->caption);
  EXPECT_EQ(HttpUploader::UPLOAD_IDLE, uploader->state.load());
}

}  // namespace
