// The career menu and its pages on the headless engine with the test's text table and fixture
// skins, driven by clicks, with doubles registered for the net manager, the network wizard and
// the career upload: the value formats of the statistics, the medals' copies, fade, hover and
// texts, the unlockable switches, and the career menu's mission choice, difficulty rules and
// buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "career/CareerMedal.h"
#include "career/ContextCareer.h"
#include "career/ContextCareerMedals.h"
#include "career/ContextCareerStatistics.h"
#include "career/ContextCareerUnlockables.h"
#include "career/ProfileManagerFile.h"
#include "frontend/GameButton.h"
#include "frontend/MenuItemLink.h"
#include "frontend/MenuItemRadio.h"
#include "frontend/MenuItemTextChoice.h"
#include "generated/TextKey.h"
#include "net/XafNetwork.h"
#include "render/MultiLineLabel.h"
#include "render/ScreenRegistry.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "support/MenuTestSupport.h"
#include "support/RootContextTestSupport.h"

namespace {

using roottest::RecordingScreen;

// Reads from whichever language is current, so a text expected after setLanguage comes from the
// new language. The screens are compared with the same table, so these tests prove that the right
// key was chosen, not how the text is worded.
UString text(int key) { return xaf->pLanguage->getText(key); }

// The children of a kind, in list order.
template <typename Kind>
std::vector<Kind*> childrenOf(XafBase& parent) {
  std::vector<Kind*> found;
  for (BasicLink* child = parent.firstChild; child; child = child->next)
    if (auto* item = dynamic_cast<Kind*>(child)) found.push_back(item);
  return found;
}

// Every test starts with one fresh profile, no network set up, and doubles in place of the screens
// that a career page leads to. A test usually writes to the profile first and opens the page
// afterwards, because the statistics and medals pages read the record once, when they are made.
class CareerScreensTest : public menutest::WidgetTest {
 protected:
  static constexpr int MEDAL_SKIN = 64;
  // The fixture fonts' glyph pages, in the order FrontEndWorld makes them.
  static constexpr int SMALL_FONT = 1, MEDIUM_FONT = 3;
  // The switches' arrows stand 24 units inside their 128-wide frames.
  static constexpr float ARROW_X = 40.0f;

  void SetUp() override {
    WidgetTest::SetUp();
    addSheet(u"medals", MEDAL_COUNT, MEDAL_SKIN, MEDAL_SKIN);
    // fill hands back the factory that was registered before, which is kept so that TearDown can
    // put it back. The registry is static and outlives the test, so a double left in it would be
    // met by later tests.
    savedWizard = ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, &roottest::makeRecordingScreen<"wizard">);
    savedUpload = ScreenRegistry::fill(ScreenRegistry::CAREER_UPLOAD, &roottest::makeRecordingScreen<"upload">);
    // With the flag off, the upload button leads to the wizard first. The box test relies on this
    // and turns the flag on itself.
    globals->gameConfiguration->bNetworkSetUp = false;
    // The tests need the concrete class for deleting profiles and writing to the current one. The
    // assertion stops SetUp here, before a null pointer is used.
    profiles = dynamic_cast<ProfileManagerFile*>(globals->profileManager);
    ASSERT_NE(nullptr, profiles) << "the game's profile manager";
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    // All earlier profiles have been deleted by now, so this one is alone and carries no medals,
    // save games or options from elsewhere.
    profiles->addProfile(u"Ann");
  }
  // The factories go back before the base class takes down the engine, the reverse of the order in
  // SetUp.
  void TearDown() override {
    ScreenRegistry::fill(ScreenRegistry::NETWORK_WIZARD, savedWizard);
    ScreenRegistry::fill(ScreenRegistry::CAREER_UPLOAD, savedUpload);
    WidgetTest::TearDown();
  }

  ProfileData& profile() { return profiles->current(); }

  // What stands on top of the stack now: a double's name, or what kind of screen it is.
  std::string topScreen() const {
    // The doubles are asked first, since they answer with their own recorded name. A screen of
    // another kind gives "other" and an empty stack gives "none", so a failed comparison tells the
    // two apart.
    Context* top = root->getTop();
    if (auto* recording = dynamic_cast<RecordingScreen*>(top)) return recording->name;
    if (dynamic_cast<ContextCareerMedals*>(top)) return "medals";
    if (dynamic_cast<ContextCareerStatistics*>(top)) return "statistics";
    if (dynamic_cast<ContextCareerUnlockables*>(top)) return "unlockables";
    if (dynamic_cast<ContextCareer*>(top)) return "career";
    return top ? "other" : "none";
  }
  // Marking the screen finished does not remove it; the engine turn after it does. In that same
  // turn a follow-up screen may be pushed, as the upload is after the wizard, so the stack need
  // not be shorter afterwards. There must be a screen on top.
  void closeTop() {
    root->getTop()->bFinished = true;
    step();
  }
  void closeAll() {
    while (root->getTop()) closeTop();
  }

  // Draws made with a fixture font's glyph page in one engine turn.
  int fontDrawsInATurn(int font) {
    // Clearing the records first limits the count to this one turn. The turn also moves the clock
    // on by 0.05 s, so each call advances the hover of a medal as well: two calls in a row look at
    // two different moments.
    device->clearRecords();
    clock.advanceSeconds(0.05);
    step();
    int count = 0;
    for (const auto& draw : device->draws()) count += draw.texture == world.pages[font]->dxTexture.get();
    return count;
  }

  // The small-font hint labels of the career menu, in the order they were added.
  std::vector<TextLabel*> hintLabels(ContextCareer& screen) const {
    // The labels are told apart by their font alone. The hint for continuing, when there is one,
    // comes before the hint for a new mission, so the last entry is the new mission's hint in
    // either case.
    std::vector<TextLabel*> hints;
    for (TextLabel* label : childrenOf<TextLabel>(screen))
      if (label->pFont == globals->fontSmall) hints.push_back(label);
    return hints;
  }

  ScreenRegistry::Factory savedWizard = nullptr;
  ScreenRegistry::Factory savedUpload = nullptr;
  // Being a member, the seam is filled before SetUp runs and lasts until after TearDown, so a game
  // started by any test here meets the double.
  roottest::FilledSeam<NetManagerScreenSeam> netManagerSeam{&roottest::makeNetManagerDouble};
  // Borrowed from globals, which keeps the manager; the fixture must not delete it.
  ProfileManagerFile* profiles = nullptr;
};

// ---- the statistics page ----

TEST_F(CareerScreensTest, FlightTimesAreHoursMinutesAndSeconds) {
  // 100000 s are 27 hours (97200 s), 46 minutes (2760 s) and 40 s. The longest count is 2147483647
  // s: 596523 hours make 2147482800 s, and the remaining 847 s are 14 minutes and 7 s. Negative
  // and not-a-number times must come out as zero, since neither converts to a meaningful count.
  const std::pair<double, const char16_t*> cases[] = {
      {0.0, u"00:00:00"},
      {59.999, u"00:00:59"},  // whole seconds
      {100000.0, u"27:46:40"},
      {360000.0, u"100:00:00"},  // the hours pass two digits
      {-5.0, u"00:00:00"},       // a damaged profile
      {std::numeric_limits<double>::quiet_NaN(), u"00:00:00"},
      {1e300, u"596523:14:07"},  // held to the longest 32-bit count of seconds
  };
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(UString(shown), ContextCareerStatistics::formatFlightTime(seconds)) << seconds;
}

TEST_F(CareerScreensTest, BigCountsGroupTheirDigitsAcrossTheThousandMillions) {
  // A count is kept in two parts and stands for high times a thousand million plus low. So low
  // 1000000007 with high 3 is 4,000,000,007: the low part may itself reach past a thousand million
  // and must then be carried when shown.
  struct Case {
    int language;
    std::int32_t low, high;
    const char16_t* shown;
  };
  const Case cases[] = {
      {0, 0, 0, u"0"},
      {0, 1234567, 0, u"1,234,567"},
      {0, 42, 1, u"1,000,000,042"},
      {0, 5, 2, u"2,000,000,005"},
      {0, 999999999, 1, u"1,999,999,999"},
      // The record carries only above a thousand million: exactly one is still in the low part.
      {0, 1000000000, 0, u"1,000,000,000"},
      {0, 1000000000, 1, u"2,000,000,000"},
      {0, 1000000007, 3, u"4,000,000,007"},
      {2, 1234567, 0, u"1 234 567"},  // the language's own separator
      {2, 42, 1, u"1 000 000 042"},
  };
  for (const Case& c : cases) {
    // The separator comes from the current language, so the language has to be set before the
    // number is formatted.
    setLanguage(c.language);
    EXPECT_EQ(UString(c.shown), ContextCareerStatistics::formatBigCount(c.low, c.high)) << c.low << " " << c.high;
  }
  setLanguage(0);
}

TEST_F(CareerScreensTest, PercentagesHaveTwoDecimalsAndZeroForNothingToCount) {
  // The result is rounded, not cut: 2 of 3 gives 66.67%. A denominator of zero or below gives
  // 0.00% instead of a division, even when the numerator is positive.
  const std::tuple<std::int32_t, std::int32_t, const char16_t*> cases[] = {
      {1, 3, u"33.33%"}, {2, 3, u"66.67%"}, {3, 3, u"100.00%"}, {0, 7, u"0.00%"},
      {5, 0, u"0.00%"},  {5, -2, u"0.00%"}, {9, 10, u"90.00%"},
  };
  for (const auto& [numerator, denominator, shown] : cases)
    EXPECT_EQ(UString(shown), ContextCareerStatistics::formatPercentage(numerator, denominator))
        << numerator << "/" << denominator;
}

TEST_F(CareerScreensTest, TheStatisticsPageShowsTheCareerRecordRowByRow) {
  // Most values differ from one another, so a row that reads the wrong field shows up. The ratios
  // are 1 of 3 shots, 1 of 4 power-ups and 9 of 10 enemies. The coins are 0 of 0, which takes the
  // path for nothing to count, and the food fields keep the new profile's zeros.
  Stats& career = profile().careerStats;
  career.score = 42;
  career.scoreBillions = 1;
  career.playTime = 100000.0;
  career.missionsFlown = 12345;
  career.missionsCompleted = 3;
  career.missilesUsed = 7;
  career.livesLost = 1000;
  career.shotsFired = 3;
  career.shotsImpacted = 1;
  career.powerupsSpawned = 4;
  career.powerupsCollected = 1;
  career.coinsSpawned = 0;
  career.coinsCollected = 0;
  career.enemiesSpawned = 10;
  career.enemiesKilled = 9;
  auto* page = open<ContextCareerStatistics>();
  career.score = 0;  // a snapshot: what the page read stays

  const std::vector<TextLabel*> labels = childrenOf<TextLabel>(*page);
  // The title is child 0, and row i follows with its label at 1 + 2i and its value at 2 + 2i. The
  // loop below depends on this order.
  ASSERT_EQ(1u + 2u * 11u, labels.size()) << "the title and eleven rows";
  EXPECT_EQ(text(CAREERSTATISTICS), labels[0]->text);
  const std::pair<int, const char16_t*> rows[] = {
      {STATSCORE, u"1,000,000,042"},  {STATPLAYTIME, u"27:46:40"},        {STATMISSIONSFLOWN, u"12,345"},
      {STATMISSIONSCOMPLETED, u"3"},  {STATMISSILESFIRED, u"7"},          {STATLIVESLOST, u"1,000"},
      {STATSHOTACCURACY, u"33.33%"},  {STATPOWERUPSCOLLECTED, u"25.00%"}, {STATFOODCOLLECTED, u"0.00%"},
      {STATCOINSCOLLECTED, u"0.00%"}, {STATKILLRATIO, u"90.00%"},
  };
  for (std::size_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const TextLabel& label = *labels[1 + 2 * i];
    const TextLabel& value = *labels[2 + 2 * i];
    EXPECT_EQ(text(rows[i].first), label.text);
    EXPECT_EQ(UString(rows[i].second), value.text);
    // The rows step down by 30 from 150, so the eleventh stands at -150. The label ends at x = -5
    // and the value begins at x = 5, leaving a gap of ten units around the centre line.
    const float y = 150.0f - 30.0f * static_cast<float>(i);
    EXPECT_EQ(Vector3f(-5.0f, y, 0.0f), label.position);
    EXPECT_EQ(Vector3f(5.0f, y, 0.0f), value.position);
    EXPECT_EQ(TEXT_RIGHT | TEXT_VCENTRE, label.flags);
    EXPECT_EQ(TEXT_LEFT | TEXT_VCENTRE, value.flags);
    EXPECT_EQ(0xffff8080u, label.color.argb);
    EXPECT_EQ(0xffffffffu, value.color.argb);
    EXPECT_FALSE(label.bShadow || value.bShadow);
  }
}

TEST_F(CareerScreensTest, ANewProfilesStatisticsAreZeroAndMirrorForRightToLeft) {
  // The language is chosen before the page is opened, because the page decides sides and alignment
  // as it is built. Language 1 reads from right to left, so the x signs and the alignment flags of
  // label and value change places.
  setLanguage(1);
  auto* page = open<ContextCareerStatistics>();
  const std::vector<TextLabel*> labels = childrenOf<TextLabel>(*page);
  ASSERT_EQ(23u, labels.size());
  const char16_t* values[] = {u"0",     u"00:00:00", u"0",     u"0",     u"0",    u"0",
                              u"0.00%", u"0.00%",    u"0.00%", u"0.00%", u"0.00%"};
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(UString(values[i]), labels[2 + 2 * i]->text) << "row " << i;
    // The label follows the value in reading order: right of the row's x, its start edge there.
    EXPECT_EQ(5.0f, labels[1 + 2 * i]->position.x);
    EXPECT_EQ(-5.0f, labels[2 + 2 * i]->position.x);
    EXPECT_EQ(TEXT_LEFT | TEXT_VCENTRE, labels[1 + 2 * i]->flags);
    EXPECT_EQ(TEXT_RIGHT | TEXT_VCENTRE, labels[2 + 2 * i]->flags);
  }
  // The page goes while its own language is still current, and only then does the language return
  // to 0.
  closeAll();
  setLanguage(0);
}

// ---- the medals ----

TEST_F(CareerScreensTest, TheMedalsPageShowsEveryMedalWithItsCountTrophiesFirst) {
  // Each medal gets its own index as its count, so a count that lands on the wrong medal is
  // noticed.
  for (std::int32_t i = 0; i < MEDAL_COUNT; ++i) profile().medalCounts[i] = i;
  auto* page = open<ContextCareerMedals>();
  profile().medalCounts[3] = 99;  // read once
  const std::vector<CareerMedal*> medals = childrenOf<CareerMedal>(*page);
  ASSERT_EQ(13u, medals.size());
  // The three trophies, indices 10 to 12, come first in the list of children, followed by the
  // others in rising order. The page adds them in this order, while page->medals is still looked
  // up by medal index.
  const std::int32_t order[] = {10, 11, 12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (std::size_t i = 0; i < medals.size(); ++i) {
    const CareerMedal& medal = *medals[i];
    EXPECT_EQ(order[i], medal.medalIndex);
    EXPECT_EQ(order[i], medal.count);
    const Vector3f& table = ContextCareerMedals::POSITIONS[static_cast<std::size_t>(order[i])];
    // Only y is scaled: medal 3 stands at (280, -160) in the table and at (280, -128) on the page.
    EXPECT_EQ(Vector3f(table.x, 0.8f * table.y, 0.0f), medal.position) << "y squeezed";
    // Names and hints are each a consecutive run of text keys in medal order. Inserting a key into
    // either run would shift every medal after it.
    EXPECT_EQ(text(MEDALWAVE30MULTIKILL + order[i]), medal.name);
    EXPECT_EQ(text(MEDALWAVE30MULTIKILLHINT + order[i]), medal.hint);
    EXPECT_EQ(sheets[u"medals"]->skins[static_cast<std::size_t>(order[i])].get(), medal.pSkin);
    EXPECT_FLOAT_EQ(0.7f, medal.collisionSensitivity);
  }
  EXPECT_EQ(ContextCareerMedals::POSITIONS[10], Vector3f(120.0f, 75.0f, 0.0f));
  EXPECT_EQ(ContextCareerMedals::POSITIONS[3], Vector3f(280.0f, -160.0f, 0.0f));
  // The medals are navigation items; the title comes after them.
  const std::vector<TextLabel*> labels = childrenOf<TextLabel>(*page);
  ASSERT_EQ(1u, labels.size());
  EXPECT_EQ(text(CAREERMEDALS), labels[0]->text);
  EXPECT_NE(nullptr, medals[0]->findContext());
  // A medal offers exactly one navigation point: index 0 gives a point and index 1 already gives
  // the end mark.
  EXPECT_NE(CareerMedal::END_OF_POINTS, medals[0]->getNavigationPoint(0));
  EXPECT_EQ(CareerMedal::END_OF_POINTS, medals[0]->getNavigationPoint(1));
}

TEST_F(CareerScreensTest, EarnedMedalsStackUpToThreeCopiesAndNeverEarnedOnesOneSilhouette) {
  struct Case {
    std::int32_t count;
    std::vector<std::uint32_t> colours;  // in draw order: the bottom copy first
  };
  // The top copy keeps full white, the one below it has 0xb2 (about 70 percent) and the third 0x66
  // (40 percent). Seven medals still make three copies, and a count of 0 gives one copy just as a
  // count of 1 does, to be darkened later by tick.
  const Case cases[] = {
      {0, {0xffffffffu}},
      {1, {0xffffffffu}},
      {2, {0xffb2b2b2u, 0xffffffffu}},
      {7, {0xff666666u, 0xffb2b2b2u, 0xffffffffu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count);
    CareerMedal medal(MEDAL_PLANET_NO_DEATHS, Vector3f(100.0f, 50.0f, 0.0f), c.count);
    // The constructor squeezes y itself, 50 to 40, without any page around the medal.
    EXPECT_EQ(Vector3f(100.0f, 40.0f, 0.0f), medal.position);
    const std::vector<Renderable*> copies = childrenOf<Renderable>(medal);
    ASSERT_EQ(c.colours.size(), copies.size());
    const float quarterRadius = medal.boundsRadius * 0.25f;
    ASSERT_GT(quarterRadius, 10.0f);
    for (std::size_t j = 0; j < copies.size(); ++j) {
      const Renderable& copy = *copies[j];
      // The list holds the copies in the opposite order to their making, so that the first one
      // made is drawn last, on top. With three copies, j = 0 is i = 2: the bottom copy, the
      // darkest and the smallest at half scale.
      const std::size_t i = copies.size() - 1 - j;  // made i-th, put first
      EXPECT_EQ(c.colours[j], copy.color.argb) << "copy " << i;
      EXPECT_EQ(medal.pSkin, copy.pSkin);
      // A silhouette is not shifted at all. For earned medals the offsets grow with the picture,
      // since they are multiples of a quarter of the medal's radius.
      EXPECT_EQ(CareerMedal::OFFSETS[i] * (c.count == 0 ? 0.0f : quarterRadius), copy.position) << "copy " << i;
      EXPECT_FLOAT_EQ(1.0f - 0.25f * static_cast<float>(i), copy.scale.x);
      EXPECT_FLOAT_EQ(copy.scale.x, copy.scale.y);
      // The copies stand in the medal's frame: its world transform comes after their own.
      EXPECT_EQ(medal.xform, copy.postXform);
    }
  }
  EXPECT_EQ(Vector3f(1.0f, -1.0f, 0.0f), CareerMedal::OFFSETS[1]);
  EXPECT_EQ(Vector3f(-1.0f, -0.5f, 0.0f), CareerMedal::OFFSETS[2]);
}

TEST_F(CareerScreensTest, ANeverEarnedMedalFadesToAHalfTransparentSilhouetteInHalfASecond) {
  CareerMedal medal(0, Vector3f(), 0);
  auto& silhouette = *static_cast<Renderable*>(medal.firstChild);
  // Colour and opacity fall together but to different ends: colour from 0xff to 0, alpha from 0xff
  // to 0x80. Halfway, at 0.25 s, colour is at 0x7f and alpha at 0xbf. After half a second both
  // stay where they are, as the case at 3 s shows.
  const std::pair<double, std::uint32_t> cases[] = {
      {0.0, 0xffffffffu}, {0.25, 0xbf7f7f7fu}, {0.5, 0x80000000u}, {3.0, 0x80000000u}};
  for (const auto& [time, colour] : cases) {
    medal.tick(time, 0.0);
    EXPECT_EQ(colour, silhouette.color.argb) << time << " s";
  }
  // An earned medal keeps its colours.
  CareerMedal earned(0, Vector3f(), 1);
  earned.tick(3.0, 0.0);
  EXPECT_EQ(0xffffffffu, static_cast<Renderable*>(earned.firstChild)->color.argb);
}

TEST_F(CareerScreensTest, HoverEasesTheScaleBetweenThreeQuartersAndFullSize) {
  // The curve is 1 - 0.25 * (1 - hover)², quick at first and slow near full size. A hover of 0.5
  // gives 1 - 0.25 * 0.25 = 0.9375, where a straight line would give 0.875.
  const std::pair<double, float> cases[] = {{1.0, 1.0f}, {0.0, 0.75f}, {0.5, 0.9375f}, {0.25, 0.859375f}};
  for (const auto& [hover, scale] : cases) EXPECT_FLOAT_EQ(scale, CareerMedal::hoverScale(hover)) << hover;

  // On the page: every medal starts at full size and, unpointed, shrinks within a quarter second.
  auto* page = open<ContextCareerMedals>();
  CareerMedal& medal = *page->medals[MEDAL_WAVE_90_ACCURACY];
  mouseMove(390.0f, -235.0f);
  // Five turns of 0.06 s make 0.3 s, a little more than the quarter second that the whole change
  // takes, so the hover has reached its end and can be compared exactly.
  for (int i = 0; i < 5; ++i) {
    clock.advanceSeconds(0.06);
    step();
  }
  EXPECT_EQ(0.0, medal.hover);
  EXPECT_FLOAT_EQ(0.75f, medal.scale.x);

  mouseMove(medal.position.x, medal.position.y);
  // A tenth of a second is well short of the full change. The hover is only bounded here, and the
  // scale is checked against the hover actually reached.
  clock.advanceSeconds(0.1);
  step();
  EXPECT_GT(medal.hover, 0.0);
  EXPECT_LT(medal.hover, 1.0);
  EXPECT_FLOAT_EQ(CareerMedal::hoverScale(medal.hover), medal.scale.x);
  for (int i = 0; i < 5; ++i) {
    clock.advanceSeconds(0.06);
    step();
  }
  EXPECT_EQ(1.0, medal.hover);
  EXPECT_FLOAT_EQ(1.0f, medal.scale.y);
  EXPECT_EQ(0.0, page->medals[MEDAL_WAVE_90_FOOD]->hover) << "only the medal pointed at";

  mouseMove(390.0f, -235.0f);
  clock.advanceSeconds(0.06);
  step();
  EXPECT_LT(medal.hover, 1.0) << "leaving drops below full hover at once";
  EXPECT_GT(medal.scale.x, 0.75f) << "while the medal shrinks over a quarter second";
}

TEST_F(CareerScreensTest, NameAndHintShowOnlyAtFullHoverAndTheMarkAboveACountOfOne) {
  ContextMenu* menu = pushMenu();
  // The medal sits on a plain menu, so no page title mixes with the counted glyphs. Its count of 1
  // draws no mark either, which leaves the name as its only text in the medium font.
  auto* medal = new CareerMedal(MEDAL_WAVE_90_COINS, Vector3f(), 1);
  menu->addChild(medal);
  mouseMove(0.0f, 0.0f);
  // Turns run only while the hover is short of 1 and stop after ten, so a hover that never
  // completes fails at the assertion below instead of looping for ever.
  for (int i = 0; i < 10 && medal->hover < 1.0; ++i) fontDrawsInATurn(MEDIUM_FONT);
  ASSERT_EQ(1.0, medal->hover);
  EXPECT_GT(fontDrawsInATurn(MEDIUM_FONT), 0) << "the name";
  EXPECT_GT(fontDrawsInATurn(SMALL_FONT), 0) << "the hint";
  mouseMove(390.0f, -235.0f);
  EXPECT_EQ(0, fontDrawsInATurn(MEDIUM_FONT)) << "gone as soon as the pointer leaves";
  EXPECT_LT(medal->hover, 1.0);
  EXPECT_GT(medal->hover, 0.0);
  EXPECT_EQ(0, fontDrawsInATurn(SMALL_FONT));
  // The menu must let go of the medal before it is deleted, or its child list would keep a
  // dangling pointer.
  menu->removeChild(medal);
  delete medal;

  // The count mark, for counts above 1, in the medium font; a new medal's first turn shrinks it
  // from full hover before anything is drawn.
  for (const std::int32_t count : {0, 1, 2, 7}) {
    // The pointer still rests in the corner, so the medal's name is not drawn and any medium-font
    // glyph belongs to the count mark.
    auto* counted = new CareerMedal(MEDAL_WAVE_90_COINS, Vector3f(), count);
    menu->addChild(counted);
    EXPECT_EQ(count > 1, fontDrawsInATurn(MEDIUM_FONT) > 0) << "count " << count;
    menu->removeChild(counted);
    delete counted;
  }
}

TEST_F(CareerScreensTest, TheCountMarkStandsAtWholePixelsBelowTheMedal) {
  ContextMenu* menu = pushMenu();
  // Both coordinates are fractional on purpose, so that the mark can land on a whole pixel only by
  // rounding. The count of 2 is the smallest that has a mark.
  auto* medal = new CareerMedal(MEDAL_WAVE_90_COINS, Vector3f(10.7f, 20.9f, 0.0f), 2);
  menu->addChild(medal);
  mouseMove(390.0f, -235.0f);
  step();
  device->clearRecords();
  clock.advanceSeconds(0.05);
  step();
  std::vector<float> glyphTops;
  for (const auto& draw : device->draws())
    if (draw.texture == world.pages[MEDIUM_FONT]->dxTexture.get()) glyphTops.push_back(topLeftOf(draw).y);
  ASSERT_FALSE(glyphTops.empty());
  // The cast cuts towards zero, so -19.3 would become -19 and not -20. The expectation has to use
  // the same cast, as rounding down would differ by one for marks below the centre.
  const float markY = static_cast<float>(static_cast<std::int32_t>(medal->position.y - 0.8f * medal->boundsRadius));
  // The fixture glyphs are 16 high and centred on the mark's y.
  for (const float top : glyphTops) EXPECT_FLOAT_EQ(markY + 8.0f, top);
  menu->removeChild(medal);
  delete medal;
}

// ---- the unlockables page ----

TEST_F(CareerScreensTest, UnlockablesSwitchOnlyOnceEarnedAndALockedOneShowsItsValueGreyed) {
  // Two separate records are involved: bUnlocked says that a feature was earned, and
  // unlockableOptions says whether it is switched on. The page lets the first decide whether a
  // switch can be used, and the second what it shows.
  profile().bUnlocked[UNLOCKABLE_DAMAGE_INDICATOR] = 1;
  // Possible only through an old file: on, but never earned.
  profile().unlockableOptions[UNLOCKABLE_FORK_WEAPON] = 1;
  auto* page = open<ContextCareerUnlockables>();
  for (std::int32_t i = 0; i < UNLOCKABLE_COUNT; ++i) {
    SCOPED_TRACE(testing::Message() << "unlockable " << i);
    const MenuItemTextChoice& row = *page->switches[static_cast<std::size_t>(i)];
    // The rows go down in steps of 50 from y = 150 for unlockable 0. With the frame 128 wide and
    // centred at x = 64, the arrows lie at 64 - 40 and 64 + 40, which is where the clicks below
    // aim.
    EXPECT_EQ(Vector3f(64.0f, static_cast<float>((3 - i) * 50), 0.0f), row.position);
    EXPECT_EQ(128.0f, row.frameWidth());
    EXPECT_EQ(OFF, row.textBase);
    EXPECT_EQ(0, row.minimum);
    EXPECT_EQ(1, row.maximum);
    // Caption and hint keys alternate in the text table, hence the step of two for each
    // unlockable. A new unlockable needs its pair of keys in the matching place.
    EXPECT_EQ(text(UNLOCKABLEDIFFICULTY2 + 2 * i), row.caption);
    EXPECT_EQ(text(UNLOCKABLEDIFFICULTY2HINT + 2 * i), row.hint);
    EXPECT_EQ(i != UNLOCKABLE_DAMAGE_INDICATOR, row.bDisabled);
    EXPECT_EQ(text(FEATURELOCKED), row.disabledHint);
  }
  const MenuItemTextChoice& locked = *page->switches[UNLOCKABLE_FORK_WEAPON];
  EXPECT_EQ(text(ON), locked.getValueText());
  EXPECT_EQ(UColor(0x80800000u), locked.currentColour) << "greyed";
  // The left arrow would switch the option off if the row were enabled, so an option still on
  // proves that the click was ignored.
  click(locked.position.x - ARROW_X, locked.position.y);
  EXPECT_TRUE(profiles->isUnlockableOptionOn(UNLOCKABLE_FORK_WEAPON)) << "it cannot be changed and stays in effect";

  const MenuItemTextChoice& earned = *page->switches[UNLOCKABLE_DAMAGE_INDICATOR];
  click(earned.position.x + ARROW_X, earned.position.y);
  EXPECT_TRUE(profiles->isUnlockableOptionOn(UNLOCKABLE_DAMAGE_INDICATOR)) << "written at once";
  EXPECT_EQ(text(ON), earned.getValueText());
  click(earned.position.x - ARROW_X, earned.position.y);
  EXPECT_FALSE(profiles->isUnlockableOptionOn(UNLOCKABLE_DAMAGE_INDICATOR));
}

TEST_F(CareerScreensTest, TheUnlockablesParagraphHangsAtTheBottomRight) {
  auto* page = open<ContextCareerUnlockables>();
  const std::vector<MultiLineLabel*> paragraphs = childrenOf<MultiLineLabel>(*page);
  ASSERT_EQ(1u, paragraphs.size());
  const MultiLineLabel& paragraph = *paragraphs[0];
  // The paragraph is placed from the page's corner values, so it follows the corner wherever the
  // screen size puts it.
  EXPECT_EQ(Vector3f(static_cast<float>(page->cornerX), static_cast<float>(-page->cornerY - 25), 0.0f),
            paragraph.position);
  const std::vector<TextLabel*> lines = childrenOf<TextLabel>(const_cast<MultiLineLabel&>(paragraph));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(0xffff8080u, lines[0]->color.argb);
  EXPECT_FALSE(lines[0]->bShadow);
  // Right-aligned lines rising from the bottom edge: the first line stands the block's height up.
  EXPECT_EQ(paragraph.height, lines[0]->position.y);
  EXPECT_LT(lines[0]->position.x, 0.0f);
  EXPECT_GT(paragraph.width, 0.0f);
  // The text is wrapped to at most a quarter of the 800-wide screen, 200 units.
  EXPECT_LE(paragraph.width, 800.0f / 4.0f);
}

// ---- the career menu ----

TEST_F(CareerScreensTest, TheSaveGamesDecideContinueItsHintsAndTheChoice) {
  struct Case {
    bool bWave, bPlanet;
    int continueHint;  // 0 for none
    int newHint;
    std::int32_t selection;
  };
  // A wave save decides the hint for continuing even when a star-system save exists as well.
  // Either save preselects continuing, and only with neither is Continue greyed and its hint label
  // left out.
  const Case cases[] = {
      {false, false, 0, SOLONEWGAMEHINT2, ContextCareer::NEW_MISSION},
      {false, true, SOLOCONTINUEGAMEHINT2, SOLONEWGAMEHINT1, ContextCareer::CONTINUE_MISSION},
      {true, false, SOLOCONTINUEGAMEHINT1, SOLONEWGAMEHINT1, ContextCareer::CONTINUE_MISSION},
      {true, true, SOLOCONTINUEGAMEHINT1, SOLONEWGAMEHINT1, ContextCareer::CONTINUE_MISSION},
  };
  // With this option on, the top difficulty has no reason of its own to be greyed, so the loop
  // over the difficulty radios sees only the effect of the mission choice.
  profiles->setUnlockableOption(UNLOCKABLE_DIFFICULTY_2, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wave save " << c.bWave << ", star-system save " << c.bPlanet);
    profile().bHasSavegame[SAVEGAME_WAVE] = c.bWave;
    profile().bHasSavegame[SAVEGAME_PLANET] = c.bPlanet;
    auto* screen = open<ContextCareer>();
    EXPECT_EQ(c.selection, screen->selection);
    EXPECT_EQ(c.continueHint == 0, screen->continueRadio->bDisabled);
    EXPECT_EQ(c.continueHint == 0 ? text(SOLOCONTINUEGAMEHINTDISABLED) : UString(),
              screen->continueRadio->disabledHint);
    const std::vector<TextLabel*> hints = hintLabels(*screen);
    ASSERT_EQ(c.continueHint == 0 ? 1u : 2u, hints.size());
    const float x0 = 100.0f - 400.0f;
    if (c.continueHint) {
      EXPECT_EQ(text(c.continueHint), hints[0]->text);
      EXPECT_EQ(Vector3f(x0 + 30.0f, 100.0f - 15.0f, 0.0f), hints[0]->position);
    }
    const TextLabel& newHint = *hints.back();
    EXPECT_EQ(text(c.newHint), newHint.text);
    EXPECT_EQ(Vector3f(x0 + 30.0f, 100.0f - 90.0f, 0.0f), newHint.position);
    EXPECT_EQ(0xff800000u, newHint.color.argb);
    EXPECT_EQ(TEXT_LEFT, newHint.flags);
    EXPECT_FALSE(newHint.bShadow);
    for (MenuItemRadio* radio : screen->difficultyRadios)
      EXPECT_EQ(c.selection != ContextCareer::NEW_MISSION, radio->bDisabled) << "difficulty " << radio->value;
    closeAll();
  }
}

TEST_F(CareerScreensTest, TheMenuIsLaidOutAroundTheCareerBox) {
  auto* screen = open<ContextCareer>();
  // The two mission radios come first, Continue and then New, followed by the three difficulties.
  // Other tests pick New as entry 1 of this list.
  const std::vector<MenuItemRadio*> radios = childrenOf<MenuItemRadio>(*screen);
  ASSERT_EQ(5u, radios.size());
  EXPECT_EQ(Vector3f(-300.0f, 100.0f, 0.0f), radios[0]->position);
  EXPECT_EQ(Vector3f(-300.0f, 25.0f, 0.0f), radios[1]->position);
  for (std::int32_t level = 0; level < 3; ++level) {
    const MenuItemRadio& radio = *screen->difficultyRadios[static_cast<std::size_t>(level)];
    // The levels stand at y = -50, -90 and -130, indented by 80 from the mission radios.
    EXPECT_EQ(Vector3f(-220.0f, 100.0f - 150.0f - 40.0f * static_cast<float>(level), 0.0f), radio.position);
    EXPECT_EQ(0.75f, radio.baseScale);
    EXPECT_EQ(level, radio.value);
    EXPECT_EQ(text(ENUMDIFFICULTY0 + level), radio.caption);
    EXPECT_EQ(text(DIFFICULTY0HINT + level), radio.hint);
  }
  const float column = static_cast<float>(screen->cornerX) - 160.0f;
  const std::pair<MenuItemButton*, int> box[] = {{screen->medalsButton, MEDALS},
                                                 {screen->statisticsButton, STATISTICS},
                                                 {screen->unlockablesButton, UNLOCKABLES},
                                                 {screen->uploadButton, UPLOADCAREER},
                                                 {screen->worldWideLink, WORLDWIDECAREERS}};
  // The buttons are children of the box, not of the screen, so childrenOf on the screen does not
  // find them. Their y runs 75, 25, -25, -75, -125.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(screen->careerBox, box[i].first->parent) << "inside the box";
    EXPECT_EQ(text(box[i].second), box[i].first->caption);
    EXPECT_EQ(Vector3f(column, 125.0f - 50.0f * static_cast<float>(i + 1), 0.0f), box[i].first->position);
  }
  EXPECT_EQ(text(UPLOADCAREERHINT), screen->uploadButton->hint);
  EXPECT_EQ(text(WORLDWIDECAREERSHINT), screen->worldWideLink->hint);
  EXPECT_EQ(text(MYCAREER), screen->careerBox->title);
  EXPECT_EQ(50.0f + 4.0f * 74.0f, screen->careerBox->expandedHeight);
  EXPECT_EQ(Vector3f(static_cast<float>(screen->cornerX) - 80.0f, static_cast<float>(-screen->cornerY), 0.0f),
            screen->nextButton->position);
}

TEST_F(CareerScreensTest, ContinueGreysTheDifficultiesAndNextWithNewDropsBothSaveGames) {
  profiles->setUnlockableOption(UNLOCKABLE_DIFFICULTY_2, true);
  profile().bHasSavegame[SAVEGAME_WAVE] = 1;
  profile().bHasSavegame[SAVEGAME_PLANET] = 1;
  auto* screen = open<ContextCareer>();
  for (MenuItemRadio* radio : screen->difficultyRadios) EXPECT_TRUE(radio->bDisabled);
  clickItem(*screen->difficultyRadios[2]);
  EXPECT_EQ(0, profiles->getDifficulty()) << "a greyed difficulty is not chosen";

  // Entry 1 is the radio for a new mission. Choosing it has to free the difficulties within the
  // click's own turns, with no further step.
  clickItem(*childrenOf<MenuItemRadio>(*screen)[1]);
  ASSERT_EQ(ContextCareer::NEW_MISSION, screen->selection);
  for (MenuItemRadio* radio : screen->difficultyRadios) EXPECT_FALSE(radio->bDisabled) << "at once";
  clickItem(*screen->difficultyRadios[2]);
  EXPECT_EQ(2, profiles->getDifficulty()) << "into the profile at once";
  EXPECT_TRUE(profiles->hasSavegame(SAVEGAME_WAVE)) << "the save games go only with Next";

  clickItem(*screen->nextButton);
  EXPECT_EQ("net manager 0 0 0", topScreen());
  EXPECT_EQ(root->getTop(), gameGlobal()->netManager);
  // Both saves go together, although a game is continued from either one. If one stayed, the next
  // visit would offer to continue the old career.
  EXPECT_FALSE(profiles->hasSavegame(SAVEGAME_WAVE));
  EXPECT_FALSE(profiles->hasSavegame(SAVEGAME_PLANET));
  closeTop();
  EXPECT_EQ("none", topScreen()) << "the career menu closed as the game started";
}

TEST_F(CareerScreensTest, NextWithContinueKeepsTheSaveGamesAndBackStartsNothing) {
  profile().bHasSavegame[SAVEGAME_PLANET] = 1;
  auto* screen = open<ContextCareer>();
  // The screen has no member for this button, so it is found by its caption in the current
  // language.
  MenuItem* back = nullptr;
  for (MenuItem* item : childrenOf<MenuItem>(*screen))
    if (item->caption == text(BACK)) back = item;
  ASSERT_NE(nullptr, back);
  clickItem(*back);
  EXPECT_EQ("none", topScreen());
  EXPECT_EQ(nullptr, gameGlobal()->netManager);

  screen = open<ContextCareer>();
  clickItem(*screen->nextButton);
  EXPECT_EQ("net manager 0 0 0", topScreen());
  // The star-system save made Continue the preselected choice, so Next was pressed without
  // touching a radio, and the save must survive for the game to continue from.
  EXPECT_TRUE(profiles->hasSavegame(SAVEGAME_PLANET));
  closeAll();
}

TEST_F(CareerScreensTest, TheTopDifficultyNeedsTheProfilesOption) {
  struct Case {
    bool bOption;
    std::int32_t stored, after;
  };
  // A stored difficulty of 2 without the option is lowered to 1; lower values pass unchanged, and
  // with the option 2 stays. There is no save game here, so a new mission is selected and the lock
  // is the only thing that can grey the top level.
  const Case cases[] = {{false, 2, 1}, {false, 1, 1}, {false, 0, 0}, {true, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.bOption << ", difficulty " << c.stored);
    profiles->setUnlockableOption(UNLOCKABLE_DIFFICULTY_2, c.bOption);
    profiles->setDifficulty(c.stored);
    auto* screen = new ContextCareer;
    // Pushed by hand, with the step left until later, so that the profile can be read between the
    // push and the first tick.
    root->push(screen);
    EXPECT_EQ(c.stored, profiles->getDifficulty()) << "nothing changes before the first tick";
    step();
    EXPECT_EQ(c.after, profiles->getDifficulty()) << "the first tick";
    const MenuItemRadio& top = *screen->difficultyRadios[2];
    EXPECT_EQ(!c.bOption, top.bDisabled);
    EXPECT_EQ(c.bOption ? UString() : text(FEATURELOCKED), top.disabledHint);
    EXPECT_FALSE(screen->difficultyRadios[1]->bDisabled);
    closeAll();
  }
  // Switched on from the unlockables page below it, the top level opens on return.
  profile().bUnlocked[UNLOCKABLE_DIFFICULTY_2] = 1;
  profiles->setUnlockableOption(UNLOCKABLE_DIFFICULTY_2, false);
  auto* screen = open<ContextCareer>();
  ASSERT_TRUE(screen->difficultyRadios[2]->bDisabled);
  // The buttons inside the box can be clicked only once it is expanded, so the box is clicked
  // first.
  clickItem(*screen->careerBox);
  clickItem(*screen->unlockablesButton);
  ASSERT_EQ("unlockables", topScreen());
  auto* page = static_cast<ContextCareerUnlockables*>(root->getTop());
  click(page->switches[0]->position.x + ARROW_X, page->switches[0]->position.y);
  closeTop();
  // Another turn lets the career menu tick with the option on, since the lock is looked at again
  // in its tick and not only when the screen is made.
  step();
  EXPECT_FALSE(screen->difficultyRadios[2]->bDisabled);
  EXPECT_TRUE(screen->difficultyRadios[2]->disabledHint.empty());
}

TEST_F(CareerScreensTest, TheCareerBoxOpensThePagesTheUploadAndTheWorldWideTable) {
  auto* screen = open<ContextCareer>();
  EXPECT_FALSE(screen->careerBox->bExpanded);
  clickItem(*screen->careerBox);
  ASSERT_TRUE(screen->careerBox->bExpanded) << "the first click opens the box";
  const std::pair<MenuItemButton*, const char*> pages[] = {{screen->medalsButton, "medals"},
                                                           {screen->statisticsButton, "statistics"},
                                                           {screen->unlockablesButton, "unlockables"},
                                                           {screen->uploadButton, "wizard"}};
  for (const auto& [button, next] : pages) {
    clickItem(*button);
    // The wizard double closes without setting the network up, so no upload follows and the career
    // menu is on top again, as it is after the other pages.
    EXPECT_EQ(next, topScreen());
    closeTop();
    ASSERT_EQ(screen, root->getTop()) << "the career menu stays below";
  }
  // A wizard finished has set the network up: the upload follows it.
  clickItem(*screen->uploadButton);
  ASSERT_EQ("wizard", topScreen());
  // The double does nothing by itself, so the test sets the flag that a completed wizard would
  // leave behind. It must be on before the wizard closes, because that is when the upload is
  // decided.
  globals->gameConfiguration->bNetworkSetUp = true;
  closeTop();
  EXPECT_EQ("upload", topScreen()) << "after the wizard";
  closeTop();
  ASSERT_EQ(screen, root->getTop());
  clickItem(*screen->uploadButton);
  EXPECT_EQ("upload", topScreen()) << "once the network is set up";
  closeTop();

  const UString table = xaf->pXafNetwork->getWebServiceBase() + u"/qx7/careertable.php";
  EXPECT_EQ(table, screen->worldWideLink->url);
  openLink(*screen->worldWideLink);
  ASSERT_FALSE(browser.opened.empty());
  EXPECT_EQ(table, browser.opened.back());
  EXPECT_TRUE(root->bQuit) << "the page opens and the game closes";
  // The quit request is taken back, so the root context is not left closing for the rest of the
  // test and its teardown.
  root->bQuit = false;
  EXPECT_EQ(nullptr, gameGlobal()->netManager);
}

}  // namespace
