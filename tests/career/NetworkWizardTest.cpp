// The network wizard's pages after the connection test, on the headless engine with a scripted
// mouse and keyboard: the country table and its sort order, countries and map clicks as locations,
// the country selector's letter jump and arrows, the location page (the Finish rule, clicks on and
// off the map, the crosshair), the speed test's verdict with a fake frame rate, and the network
// configuration's players per connection type.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "career/ContextLocation.h"
#include "career/ContextNetworkConfiguration.h"
#include "career/ContextSpeedTest.h"
#include "career/CountryTable.h"
#include "career/MenuItemCountry.h"
#include "career/WorldMap.h"
#include "frontend/MenuItemButton.h"
#include "frontend/MenuItemTextChoice.h"
#include "frontend/MessageViewer.h"
#include "frontend/PercentageBar.h"
#include "generated/TextKeyTable.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "support/MathConstants.h"
#include "support/MenuTestSupport.h"

namespace {

// The position of a code in the selector's order.
int positionOf(std::u16string_view code) {
  rebuildCountrySortOrder();
  for (int p = 0; p < COUNTRY_COUNT; ++p)
    if (code == countryTable[countrySortOrder[p]].code) return p;
  ADD_FAILURE() << "no country " << toUtf8(code);
  return -1;
}

void expectNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
  EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

// ---- the table --------------------------------------------------------------------------------

TEST(CountryTableTest, EveryRowHasAUniqueCodeAPlaceOnTheGlobeAndTheNameKeyOfItsCode) {
  ASSERT_EQ(241u, countryTable.size());
  std::set<std::u16string> codes;
  for (int i = 0; i < COUNTRY_COUNT; ++i) {
    const Country& country = countryTable[i];
    const std::u16string code = country.code;
    EXPECT_TRUE(codes.insert(code).second) << "duplicate " << toUtf8(code);
    ASSERT_EQ(2u, code.size()) << i;
    const bool bUpperCase = std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
    EXPECT_EQ(i > 0, bUpperCase) << i;
    EXPECT_LE(std::fabs(country.latitude), 90.0f) << toUtf8(code);
    EXPECT_LE(std::fabs(country.longitude), 180.0f) << toUtf8(code);
    // The name keys follow the table's order, so the row and its name cannot drift apart.
    const std::u16string keyName = TEXTKEYNAMES[countryNameKey(i)].keyString;
    EXPECT_EQ(i == 0 ? u"COUNTRYNONE" : u"COUNTRY" + code, keyName) << i;
  }
  EXPECT_EQ(u"--", std::u16string(countryTable[0].code));
  EXPECT_EQ(u"FR", std::u16string(countryTable[74].code));
  EXPECT_EQ(u"ZW", std::u16string(countryTable[240].code));
}

TEST(CountryTableTest, TheSortOrderKeepsNoneFirstAndSortsTheRestByCode) {
  rebuildCountrySortOrder();
  EXPECT_EQ(0, countrySortOrder[0]);
  EXPECT_EQ(u"AD", std::u16string(countryTable[countrySortOrder[1]].code)) << "not table entry 1, Afghanistan";
  EXPECT_EQ(u"AE", std::u16string(countryTable[countrySortOrder[2]].code));
  EXPECT_EQ(u"ZW", std::u16string(countryTable[countrySortOrder[240]].code));
  std::vector<int> expected(COUNTRY_COUNT - 1);
  for (int i = 0; i < COUNTRY_COUNT - 1; ++i) expected[i] = i + 1;
  std::sort(expected.begin(), expected.end(), [](int a, int b) {
    return std::u16string_view(countryTable[a].code) < std::u16string_view(countryTable[b].code);
  });
  EXPECT_EQ(expected, std::vector<int>(countrySortOrder.begin() + 1, countrySortOrder.end()));
  // Outside 0..240 the selector falls back to "--".
  EXPECT_EQ(&countryTable[0], &countryAtPosition(-1));
  EXPECT_EQ(&countryTable[0], &countryAtPosition(241));
}

TEST(CountryTableTest, ACountryBecomesTheUnitDirectionOfItsLatitudeAndLongitude) {
  struct Case {
    const char16_t* code;
    Vector3f expected;
  };
  const Case cases[] = {
      {u"--", {0.0f, 0.0f, -1.0f}},
      {u"AQ", {0.0f, -0.98481f, -0.17365f}},
      {u"FR", {0.02676f, 0.75276f, -0.65775f}},
      {u"FJ", {0.02491f, -0.30736f, 0.95127f}},
      {u"US", {-0.74069f, 0.64958f, -0.17155f}},
      {u"AU", {0.42158f, -0.57000f, 0.70525f}},
  };
  for (const Case& c : cases)
    expectNear(c.expected, countryToLocation(countryAtPosition(positionOf(c.code))), 2e-5f, toUtf8(c.code));
  EXPECT_EQ(Vector3f(0.0f, 0.0f, -1.0f), countryToLocation(countryTable[0])) << "exactly the default";
  // Every row comes back through directionToLongLat.
  for (const Country& country : countryTable) {
    const Vector3f location = countryToLocation(country);
    EXPECT_NEAR(1.0f, location.length(), 1e-5f) << toUtf8(country.code);
    float longitude = 0.0f, latitude = 0.0f;
    directionToLongLat(location.x, location.y, location.z, longitude, latitude);
    EXPECT_NEAR(country.latitude, latitude * 180.0f / PI, 2e-3f) << toUtf8(country.code);
    // Near the poles the longitude means little; none of the table's rows comes that close.
    EXPECT_NEAR(country.longitude, longitude * 180.0f / PI, 2e-3f) << toUtf8(country.code);
  }
}

// ---- the pages --------------------------------------------------------------------------------

// The test's map skin: 200 × 100, so one skin unit is 1.8 degrees.
constexpr int MAP_W = 200, MAP_H = 100;

class NetworkWizardTest : public menutest::WidgetTest {
 protected:
  void SetUp() override {
    world.texts.at(0, COUNTRYAD) = u"Andorra";
    world.texts.at(0, FPSTESTRESULT) = u"Average frames per second: %.1lf";
    world.texts.at(0, FPSTESTFAIL2) = u"You need at least %.0lf frames per second.";
    world.texts.at(0, SUCCESS) = u"Success.";
    world.texts.at(0, FAILED) = u"Failed.";
    WidgetTest::SetUp();
    addSheet(u"worldmap", 1, MAP_W, MAP_H);
    addSheet(u"pushpin", 2, 32, 32);
    addSheet(u"crosshair", 1, 32, 32);
    addSheet(u"percentageBar", 2, 100, 10);
    addSheet(u"explosion", 4, 16, 16);
    config = globals->gameConfiguration;
  }

  // A page pushed on the root context and activated.
  template <typename Page>
  Page* open() {
    auto* page = new Page;
    root->push(page);
    step();
    return page;
  }

  // The pointer on a world point for a turn.
  void hoverAt(float x, float y) {
    mouseMove(x, y);
    step();
  }
  std::u16string storedCode() const { return {char16_t(config->countryCode[0]), char16_t(config->countryCode[1])}; }

  GameConfiguration* config = nullptr;
};

TEST_F(NetworkWizardTest, AMapClickAndSetLocationAreInversesAnywhereOnTheMap) {
  // Off-centre and scaled, so that neither the position nor the scale can be left out.
  const Vector3f at(30.0f, -20.0f, 0.0f);
  const float s = 1.5f;
  WorldMap map(at, s, 1);
  const float halfW = MAP_W / 2 * s, halfH = MAP_H / 2 * s;
  const Vector3f points[] = {at, at + Vector3f(40.0f, 25.0f, 0.0f), at + Vector3f(-120.0f, -60.0f, 0.0f),
                             at + Vector3f(149.0f, 74.0f, 0.0f), at + Vector3f(-3.0f, 1.5f, 0.0f)};
  for (const Vector3f& point : points) {
    const Vector3f location = map.locationAt(point);
    EXPECT_NEAR(1.0f, location.length(), 1e-5f);
    map.setLocation(location);
    expectNear(point, map.pushpin->position, 2e-3f, "the pin lands where the click was");
  }
  expectNear({0.0f, 0.0f, -1.0f}, map.locationAt(at), 1e-6f, "the centre is (0, 0)");
  expectNear({0.0f, 1.0f, 0.0f}, map.locationAt(at + Vector3f(0.0f, halfH, 0.0f)), 1e-6f, "the top is the north pole");
  // 90 degrees east is a quarter of the width right of the centre.
  expectNear({1.0f, 0.0f, 0.0f}, map.locationAt(at + Vector3f(halfW / 2.0f, 0.0f, 0.0f)), 1e-6f, "90 E");
  // The two edges are one meridian.
  const Vector3f east = map.locationAt(at + Vector3f(halfW, 0.0f, 0.0f));
  const Vector3f west = map.locationAt(at + Vector3f(-halfW, 0.0f, 0.0f));
  expectNear(east, west, 1e-6f, "180 E is 180 W");
  expectNear({0.0f, 0.0f, 1.0f}, east, 1e-6f, "the date line");
  // A country's pin: the default location at the centre, France right of it and up.
  map.setLocation({0.0f, 0.0f, -1.0f});
  expectNear(at, map.pushpin->position, 1e-4f, "the default");
  map.setLocation(countryToLocation(countryTable[74]));
  expectNear(at + Vector3f(2.33f / 180.0f * halfW, 48.83f / 90.0f * halfH, 0.0f), map.pushpin->position, 1e-3f, "FR");
}

TEST_F(NetworkWizardTest, TheLetterJumpCyclesThroughTheCodesOfThatLetterWhileHovered) {
  ContextMenu* menu = pushMenu();
  auto* selector = new MenuItemCountry(0.0f, 100.0f, 0.0f, &config->country, u"Country", u"");
  menu->addItem(selector);
  config->country = positionOf(u"UA");
  // Away from the item a letter does nothing.
  hoverAt(0.0f, -100.0f);
  type(u'u');
  EXPECT_EQ(positionOf(u"UA"), config->country);
  EXPECT_EQ(u"--", storedCode());

  hoverAt(0.0f, 100.0f);
  ASSERT_TRUE(selector->bHovered);
  for (const char16_t* code : {u"UG", u"UM", u"US", u"UY", u"UZ", u"UA"}) {
    type(u'u');
    EXPECT_EQ(positionOf(code), config->country) << toUtf8(code);
    EXPECT_EQ(code, storedCode());
    EXPECT_EQ(countryToLocation(countryAtPosition(config->country)), config->location) << toUtf8(code);
    // The menu leaves the flag set; the store repeats on every tick until someone clears it.
    EXPECT_TRUE(selector->bClicked);
    selector->bClicked = false;
  }
  // Codes are upper case and compared lower-cased: only the lower-case letter matches. A character
  // that matches nothing keeps the country but stores it again.
  for (char16_t c : {u'U', u'5'}) {
    config->countryCode = {'x', 'x'};
    config->location = Vector3f(0.0f, 0.0f, -1.0f);
    type(c);
    EXPECT_EQ(positionOf(u"UA"), config->country);
    EXPECT_EQ(u"UA", storedCode());
    EXPECT_EQ(countryToLocation(countryAtPosition(positionOf(u"UA"))), config->location);
    selector->bClicked = false;
  }
  // From the last position the search wraps round to the start.
  config->country = COUNTRY_COUNT - 1;
  type(u'a');
  EXPECT_EQ(positionOf(u"AD"), config->country);
  EXPECT_EQ(u"AD (Andorra)", selector->getValueText());
}

TEST_F(NetworkWizardTest, TheSelectorsArrowsStopAtNoneAndTheLastCode) {
  ContextMenu* menu = pushMenu();
  auto* selector = new MenuItemCountry(0.0f, 0.0f, 0.0f, &config->country, u"Country", u"");
  menu->addItem(selector);
  ASSERT_EQ(512.0f, selector->frameWidth());
  const float arrow = 512.0f / 2.0f - 24.0f;
  struct Case {
    int from;
    float x;
    int to;
    const char16_t* code;
  };
  const Case cases[] = {
      {0, -arrow, 0, u"--"}, {0, arrow, 1, u"AD"}, {240, arrow, 240, u"ZW"}, {240, -arrow, 239, u"ZM"}};
  for (const Case& c : cases) {
    config->country = c.from;
    click(c.x, 0.0f);
    EXPECT_EQ(c.to, config->country) << c.from << " " << c.x;
    EXPECT_EQ(c.code, storedCode());
    selector->bClicked = false;
  }
}

TEST_F(NetworkWizardTest, TheLocationPageEnablesFinishOnlyAwayFromTheDefault) {
  auto* page = open<ContextLocation>();
  WorldMap& map = *page->worldMap;
  const float halfW = MAP_W / 2 * 0.8f, halfH = MAP_H / 2 * 0.8f;
  // A new configuration: the pin at the centre, Finish disabled.
  expectNear(Vector3f(), map.pushpin->position, 1e-4f, "the default location");
  step();
  EXPECT_TRUE(page->finishButton->bDisabled);

  // A click on the map sets the location and moves the pin there.
  const Vector3f onMap(halfW / 2.0f, halfH / 2.0f, 0.0f);
  click(onMap.x, onMap.y);
  expectNear(longLatToDirection(PI / 2.0f, PI / 4.0f), config->location, 1e-5f, "45 N 90 E");
  expectNear(onMap, map.pushpin->position, 1e-3f, "the pin follows");
  EXPECT_FALSE(page->finishButton->bDisabled);

  // A click off the map changes nothing.
  click(halfW + 20.0f, 0.0f);
  expectNear(longLatToDirection(PI / 2.0f, PI / 4.0f), config->location, 1e-5f, "off the map");

  // The exact centre is the default again.
  click(0.0f, 0.0f);
  expectNear({0.0f, 0.0f, -1.0f}, config->location, 1e-6f, "the centre");
  EXPECT_TRUE(page->finishButton->bDisabled);

  // The selector's country moves the pin, and clears its flag.
  const float arrow = 512.0f / 2.0f - 24.0f;
  click(arrow, page->countrySelector->position.y);
  EXPECT_EQ(1, config->country);
  EXPECT_EQ(u"AD", storedCode());
  EXPECT_FALSE(page->countrySelector->bClicked);
  float longitude = 0.0f, latitude = 0.0f;
  directionToLongLat(config->location.x, config->location.y, config->location.z, longitude, latitude);
  expectNear(Vector3f(longitude / PI * halfW, latitude / (PI / 2.0f) * halfH, 0.0f), map.pushpin->position, 1e-3f,
             "AD");
  EXPECT_FALSE(page->finishButton->bDisabled);
  // "--" again disables Finish.
  click(-arrow, page->countrySelector->position.y);
  EXPECT_EQ(0, config->country);
  EXPECT_TRUE(page->finishButton->bDisabled);
}

TEST_F(NetworkWizardTest, OverTheMapTheCrosshairReplacesThePointer) {
  auto* page = open<ContextLocation>();
  struct Case {
    float x, y;
    bool bOver;
  };
  const Case cases[] = {{10.0f, 10.0f, true}, {0.0f, -150.0f, false}, {-79.0f, 39.0f, true}, {81.0f, 0.0f, false}};
  for (const Case& c : cases) {
    hoverAt(c.x, c.y);
    EXPECT_EQ(c.bOver, page->isPointerOverMap()) << c.x << ", " << c.y;
    EXPECT_EQ(!c.bOver, page->bShowPointer) << c.x << ", " << c.y;
    EXPECT_EQ(!c.bOver, page->crosshair->bHidden) << c.x << ", " << c.y;
    if (c.bOver) expectNear(Vector3f(c.x, c.y, 0.0f), page->crosshair->position, 0.75f, "the crosshair is the pointer");
  }
}

TEST_F(NetworkWizardTest, FinishMarksTheNetworkSetUpAndCancelKeepsTheChoice) {
  for (bool bFinish : {true, false}) {
    config->bNetworkSetUp = false;
    config->location = Vector3f(0.0f, 0.0f, -1.0f);
    auto* page = open<ContextLocation>();
    click(20.0f, 20.0f);
    const Vector3f chosen = config->location;
    ASSERT_FALSE(page->finishButton->bDisabled);
    const float right = static_cast<float>(page->cornerX), bottom = static_cast<float>(-page->cornerY);
    click(bFinish ? right - 80.0f : 80.0f - right, bottom);
    EXPECT_EQ(nullptr, root->getTop()) << "the page has gone";
    EXPECT_EQ(bFinish, config->bNetworkSetUp);
    EXPECT_EQ(chosen, config->location);
  }
}

TEST_F(NetworkWizardTest, TheSpeedTestAveragesThePerFrameRatesForThreeSeconds) {
  struct Case {
    std::vector<double> rates;  // repeated frame by frame
    bool bPass;
    const char16_t* result;
  };
  // The engine turns ten times a second, so the samples (not the turns) decide: a count of frames
  // over the time would give 10.
  const Case cases[] = {
      {{19.9}, false, u"Average frames per second: 19.9"},
      {{20.0}, true, u"Average frames per second: 20.0"},
      // Samples are averaged, whatever their spread: 20.0 and 19.8 in turn over an odd count.
      {{20.0, 19.8}, false, u"Average frames per second: 19.9"},
  };
  engine->timer->frameInterval = 0.1;
  for (const Case& c : cases) {
    auto* page = new ContextSpeedTest;
    std::size_t next = 0;
    page->frameRate = [&] { return c.rates[next++ % c.rates.size()]; };
    root->push(page);
    EXPECT_EQ(ContextSpeedTest::STATE_MEASURING, page->state);
    EXPECT_TRUE(page->nextButton->bDisabled);
    double lastMeasuring = 0.0;
    int ticks = 0;
    while (page->state == ContextSpeedTest::STATE_MEASURING && ticks < 1000) {
      step();
      ++ticks;
      if (page->state != ContextSpeedTest::STATE_MEASURING) break;
      lastMeasuring = page->timeInState;
      EXPECT_LE(lastMeasuring, ContextSpeedTest::MEASURE_SECONDS);
      EXPECT_NEAR((3.0 - lastMeasuring) / 3.0, page->progressBar->value, 1e-6) << "the bar empties over the test";
    }
    ASSERT_EQ(ContextSpeedTest::STATE_DONE, page->state);
    // The verdict came at the first tick past three seconds, with one sample per tick.
    EXPECT_GT(lastMeasuring + page->dt, ContextSpeedTest::MEASURE_SECONDS);
    EXPECT_EQ(static_cast<std::int32_t>(next), page->fpsCount);
    EXPECT_TRUE(page->progressBar->bHidden);
    EXPECT_EQ(!c.bPass, page->nextButton->bDisabled);
    std::vector<std::u16string> lines(page->messages->lines.begin(), page->messages->lines.end());
    const std::vector<std::u16string> pass = {u"0.591", u"0.592", c.result, u"Success."};
    const std::vector<std::u16string> fail = {
        u"0.591", u"0.592", c.result, u"0.594", u"You need at least 20 frames per second.", u"Failed."};
    EXPECT_EQ(c.bPass ? pass : fail, lines);
    // No more samples once decided.
    steps(3);
    EXPECT_EQ(static_cast<std::int32_t>(next), page->fpsCount);
    page->bFinished = true;
    step();
  }
}

TEST_F(NetworkWizardTest, EachPageNextFinishesItAndPushesTheFollowingOne) {
  engine->timer->frameInterval = 0.1;
  auto* speed = new ContextSpeedTest;
  speed->frameRate = [] { return 60.0; };
  root->push(speed);
  while (speed->state == ContextSpeedTest::STATE_MEASURING) step();
  const float right = static_cast<float>(speed->cornerX), bottom = static_cast<float>(-speed->cornerY);
  click(right - 80.0f, bottom);
  auto* configuration = dynamic_cast<ContextNetworkConfiguration*>(root->getTop());
  ASSERT_NE(nullptr, configuration) << "the configuration page replaced the speed test";
  click(right - 80.0f, bottom);
  EXPECT_NE(nullptr, dynamic_cast<ContextLocation*>(root->getTop())) << "the location page replaced the configuration";
}

TEST_F(NetworkWizardTest, TheMostPlayersFollowTheConnectionType) {
  // Building the page overwrites a lower choice with the type's maximum.
  config->connectionType = 2;
  config->maxPlayers = 2;
  auto* page = open<ContextNetworkConfiguration>();
  EXPECT_EQ(4, config->maxPlayers);
  for (int type : {0, 1, 2, 3}) {
    config->connectionType = type;
    page->updateMaxPlayers();
    const int expected = std::array{2, 3, 4, 4}[type];
    EXPECT_EQ(expected, config->maxPlayers) << type;
    EXPECT_EQ(expected, page->maxPlayersItem->maximum) << type;
  }
  // Through the item: two steps down to dial-up limit the players to 2 to 2, back up to T1/LAN
  // gives 4 again.
  const float arrow = 256.0f / 2.0f - 24.0f, y = page->connectionTypeItem->position.y;
  config->connectionType = 2;
  page->updateMaxPlayers();
  click(-arrow, y);
  click(-arrow, y);
  EXPECT_EQ(0, config->connectionType);
  EXPECT_EQ(2, config->maxPlayers);
  EXPECT_EQ(2, page->maxPlayersItem->minimum);
  EXPECT_EQ(2, page->maxPlayersItem->maximum);
  for (int i = 0; i < 3; ++i) click(arrow, y);
  EXPECT_EQ(3, config->connectionType);
  EXPECT_EQ(4, config->maxPlayers);
  // A country chosen here is stored at once and stays when the page is cancelled.
  click(128.0f + 512.0f / 2.0f - 24.0f, -static_cast<float>(page->itemSpacing));
  EXPECT_EQ(u"AD", storedCode());
  click(80.0f - static_cast<float>(page->cornerX), -static_cast<float>(page->cornerY));
  EXPECT_EQ(nullptr, root->getTop());
  EXPECT_EQ(1, config->country);
  EXPECT_EQ(u"AD", storedCode());
}

}  // namespace
