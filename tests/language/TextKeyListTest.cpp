// The committed key list against the indices the network and the readers rely on: pinned keys of
// every family, the runs read as a first key plus a number, the placeholders every language's text
// must carry, and the rows that are empty in every language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "generated/TextKeyTable.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "support/LanguageTestSupport.h"

using languagetest::TestTexts;

namespace {

// The key map of a table built over test texts: key string to index.
std::map<std::string, int> builtKeyMap() {
  TestTexts texts;
  const auto table = texts.build();
  std::map<std::string, int> keys;
  for (const auto& [key, index] : table->keyMap) keys.emplace(toUtf8(key), index);
  return keys;
}

std::string numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

}  // namespace

TEST(TextKeyList, EveryRowIsRegisteredOnceAtItsIndex) {
  static_assert(TEXTKEYCOUNT == TextTable::STRINGCOUNT, "the list names every row of the table");
  const std::map<std::string, int> keys = builtKeyMap();
  // Insertion never overwrites, so a repeated key string would leave the map short.
  EXPECT_EQ(static_cast<std::size_t>(TextTable::STRINGCOUNT), keys.size());
  ASSERT_EQ(static_cast<std::size_t>(TextTable::STRINGCOUNT), std::size(TEXTKEYNAMES));

  struct Pinned {
    const char* key;
    TextKey enumerator;
    int index;
  };
  const Pinned pinned[] = {
      {"COUNTRYNONE", COUNTRYNONE, 202},
      {"COUNTRYAF", COUNTRYAF, 203},
      {"COUNTRYFR", COUNTRYFR, 276},
      {"COUNTRYAE", COUNTRYAE, 425},
      {"COUNTRYGB", COUNTRYGB, 426},
      {"COUNTRYRS", COUNTRYRS, 439},
      {"COUNTRYME", COUNTRYME, 440},
      {"COUNTRYZW", COUNTRYZW, 442},
      {"CONFIRM", CONFIRM, 443},
      {"STOP", STOP, 462},
      {"RESERVED_463", RESERVED_463, 463},
      {"FEATURELOCKED", FEATURELOCKED, 464},
      {"HELLO", HELLO, 468},
      {"FPSTESTRESULT", FPSTESTRESULT, 593},
      {"NETCONFIGTITLE", NETCONFIGTITLE, 596},
      {"RESERVED_597", RESERVED_597, 597},
      {"RESERVED_598", RESERVED_598, 598},
      {"SELECTYOURCOUNTRY", SELECTYOURCOUNTRY, 599},
      {"HIGHSCOREWON", HIGHSCOREWON, 624},
      {"ERRORSERVERISFULL", ERRORSERVERISFULL, 638},
      {"ERRORMINVERSIONCLIENT", ERRORMINVERSIONCLIENT, 640},
      {"PLAYERJOINED", PLAYERJOINED, 650},
      {"INVITINGPLAYERS", INVITINGPLAYERS, 652},
      {"NETGAMESUNAVAILABLE", NETGAMESUNAVAILABLE, 681},
      {"SOLOTITLE", SOLOTITLE, 682},
      {"MEDALWAVE30MULTIKILL", MEDALWAVE30MULTIKILL, 751},
      {"COPYRIGHT", COPYRIGHT, 779},
      {"NETPLACEHOLDER0", NETPLACEHOLDER0, 845},
      {"NETPLACEHOLDERH", NETPLACEHOLDERH, 862},
      {"PLANETNAME0", PLANETNAME0, 866},
      {"WEAPONNAME0", WEAPONNAME0, 879},
      {"BONUSNAME0", BONUSNAME0, 886},
      {"SENDCHATMESSAGE", SENDCHATMESSAGE, 906},
      {"CUTSCENEARRIVINGATSOL1", CUTSCENEARRIVINGATSOL1, 907},
      {"CUTSCENEINTRO1X1", CUTSCENEINTRO1X1, 954},
      {"CUTSCENENAP4", CUTSCENENAP4, 1046},
      {"CUTSCENEWIN1X23", CUTSCENEWIN1X23, 1069},
      {"RESERVED_1070", RESERVED_1070, 1070},
      {"RESERVED_1156", RESERVED_1156, 1156},
      {"BUBBLEFIREATWILL", BUBBLEFIREATWILL, 1157},
      {"WAVEX", WAVEX, 1161},
      {"BOSSCHICKENA", BOSSCHICKENA, 1186},
      {"BOSSYOLK2", BOSSYOLK2, 1206},
      {"WAVEWARP", WAVEWARP, 1225},
      {"WAVEPLANETMERCURY", WAVEPLANETMERCURY, 1239},
      {"WAVEPLANETSUN", WAVEPLANETSUN, 1240},
      {"GAMEOVER", GAMEOVER, 1247},
      {"TIPZOMBIE1", TIPZOMBIE1, 1249},
      {"TIPYOLKB2", TIPYOLKB2, 1277},
      {"UNUSED_1278", UNUSED_1278, 1278},
      {"IOS_TKLEGAL1", IOS_TKLEGAL1, 1288},
      {"IOS_CLICKTOCHANGEPLAYERS", IOS_CLICKTOCHANGEPLAYERS, 1294},
      {"IOS_SNEAKPEEK", IOS_SNEAKPEEK, 1305},
      {"IOS_GDPR1", IOS_GDPR1, 1317},
      {"IOS_GDPR_WITHADS", IOS_GDPR_WITHADS, 1319},
      {"UNUSED_1320", UNUSED_1320, 1320},
      {"IOS_SENSITIVITY", IOS_SENSITIVITY, 1321},
      {"CONTROLMETHODCHANGE", CONTROLMETHODCHANGE, 1327},
      {"UNLOCKABLESDESC", UNLOCKABLESDESC, 1342},
      {"IOS_TIPMISSILES2", IOS_TIPMISSILES2, 1343},
      {"STEAM_LOBBYBROWSER", STEAM_LOBBYBROWSER, 1346},
      {"STEAM_PRESENSEMULTIPLAYER", STEAM_PRESENSEMULTIPLAYER, 1361},
      {"ANDROID_CREDITS10B1", ANDROID_CREDITS10B1, 1362},
      {"ANDROID_CREDITS10B20", ANDROID_CREDITS10B20, 1381},
  };
  for (const Pinned& p : pinned) {
    SCOPED_TRACE(p.key);
    EXPECT_EQ(p.index, static_cast<int>(p.enumerator));
    ASSERT_TRUE(keys.contains(p.key));
    EXPECT_EQ(p.index, keys.at(p.key));
  }
}

// The network layer, built before the text table, names the texts of its refusals and quit reasons
// by index constants of its own; they must name the same keys.
TEST(TextKeyList, TheNetworkLayersKeyIndicesNameTheSameKeys) {
  EXPECT_EQ(ERRORSERVERISFULL, XafNetwork::ERRORSERVERISFULL);
  EXPECT_EQ(ERRORINCOMPATIBLEGAME, XafNetwork::ERRORINCOMPATIBLEGAME);
  EXPECT_EQ(ERRORMINVERSIONCLIENT, XafNetwork::ERRORMINVERSIONCLIENT);
  EXPECT_EQ(ERRORMINVERSIONSERVER, XafNetwork::ERRORMINVERSIONSERVER);
  EXPECT_EQ(QUITDISCONNECTED, NetRole::QUITDISCONNECTED);
  EXPECT_EQ(QUITUSERQUIT, NetRole::QUITUSERQUIT);
  EXPECT_EQ(QUITGAMEOVER, NetRole::QUITGAMEOVER);
  EXPECT_EQ(QUITPLAYBACKFINISHED, NetRole::QUITPLAYBACKFINISHED);
  EXPECT_EQ(QUITEMERGENCY, NetRole::QUITEMERGENCY);
  EXPECT_EQ(QUITUNKNOWN, NetRole::QUITUNKNOWN);
}

// Readers compute these keys as the first of a run plus a number, so each run must stand unbroken.
TEST(TextKeyList, RunsReadAsAFirstKeyPlusANumberAreContiguous) {
  const std::map<std::string, int> keys = builtKeyMap();
  auto expectAt = [&keys](const std::string& key, int index) {
    ASSERT_TRUE(keys.contains(key)) << key;
    EXPECT_EQ(index, keys.at(key)) << key;
  };

  struct Run {
    const char* format;  // the key string of number n
    int firstNumber;
    int count;
    int firstIndex;
  };
  const Run runs[] = {
      // Value lists of the choice items.
      {"ENUMDETAIL%d", 0, 2, 485},
      {"ENUMSOUNDQUALITY%d", 0, 3, 505},
      {"ENUMSENSITIVITY%d", 0, 5, 538},
      {"ENUMCONTROLSMOUSEBUTTON%d", 0, 3, 544},
      {"ENUMNETCONNECTIONTYPE%d", 0, 4, 567},
      {"ENUMNETRANGE%d", 0, 3, 571},
      {"ENUMDIFFICULTY%d", 0, 3, 574},
      {"DIFFICULTY%dHINT", 0, 3, 577},
      {"IOS_ENUMSENSITIVITY%d", 0, 5, 1322},
      {"ENUMCONTROLMETHOD%d", 0, 2, 1329},
      {"ENUMCONTROLMETHOD%dDESC", 0, 2, 1331},
      {"ENUMFIRINGMETHOD%d", 0, 4, 1334},
      {"ENUMFIRINGMETHOD%dDESC", 0, 4, 1338},
      // Names by planet, weapon type and bonus type.
      {"PLANETNAME%d", 0, 13, 866},
      {"WEAPONNAME%d", 0, 7, 879},
      {"BONUSNAME%d", 0, 12, 886},
      // Wave titles picked by a number.
      {"WAVEDOUBLE%d", 0, 6, 1209},
      {"WAVETREBLE%d", 0, 6, 1216},
      {"WAVEPLANET%d", 0, 8, 1231},
      // The intro story, page by page.
      {"INTRO1%d", 1, 1, 693},
      {"INTRO2%d", 1, 5, 694},
      {"INTRO3%d", 1, 5, 699},
      {"INTRO4%d", 1, 6, 704},
      {"INTRO5%d", 1, 4, 710},
      {"INTRO6%d", 1, 5, 714},
      // Credits.
      {"CREDITS10B%d", 1, 44, 801},
      {"ANDROID_CREDITS10B%d", 1, 20, 1362},
      // The cutscenes, each reading its own run in index order, with the line counts of the scenes.
      {"CUTSCENEARRIVINGATSOL%d", 1, 3, 907},
      {"CUTSCENEBILLBOARD%d", 1, 8, 910},
      {"CUTSCENECOMETS%d", 1, 17, 918},
      {"CUTSCENEENTERPRISE%d", 1, 8, 935},
      {"CUTSCENEFOODDETOUR%d", 1, 11, 943},
      {"CUTSCENEINTRO1X%d", 1, 3, 954},
      {"CUTSCENEINTRO2X%d", 1, 13, 957},
      {"CUTSCENEINTRO3X%d", 1, 6, 970},
      {"CUTSCENEINTRO4X%d", 1, 8, 976},
      {"CUTSCENEINTRO5X%d", 1, 5, 984},
      {"CUTSCENEINTRO6X%d", 1, 11, 989},
      {"CUTSCENELOST%d", 1, 8, 1000},
      {"CUTSCENEMEANWHILE1X%d", 1, 6, 1008},
      {"CUTSCENEMEANWHILE2X%d", 1, 6, 1014},
      {"CUTSCENEMEANWHILE3X%d", 1, 7, 1020},
      {"CUTSCENEMEANWHILE4X%d", 1, 8, 1027},
      {"CUTSCENEMETEORS%d", 1, 8, 1035},
      {"CUTSCENENAP%d", 1, 4, 1043},
      {"CUTSCENEWIN1X%d", 1, 23, 1047},
      // Reserved rows keep their own index in their stand-in name.
      {"RESERVED_%d", 1070, 87, 1070},
  };
  for (const Run& run : runs)
    for (int n = 0; n < run.count; ++n) expectAt(numbered(run.format, run.firstNumber + n), run.firstIndex + n);

  // The medals: name at the first name plus the medal, hint at the first hint plus the medal.
  const char* const medals[] = {
      "MEDALWAVE30MULTIKILL",   "MEDALWAVE90COINS",    "MEDALWAVE90ACCURACY",   "MEDALWAVE90FOOD",
      "MEDALPLANET90KILLRATIO", "MEDALPLANETNODEATHS", "MEDALPLANETNOMISSILES", "MEDALPLANETNOPOWERUPS",
      "MEDALGAMENOMISSILES",    "MEDALGAMENODEATHS",   "MEDALWINDIFFICULTY0",   "MEDALWINDIFFICULTY1",
      "MEDALWINDIFFICULTY2",
  };
  for (int medal = 0; medal < 13; ++medal) {
    expectAt(medals[medal], MEDALWAVE30MULTIKILL + medal);
    expectAt(std::string(medals[medal]) + "HINT", MEDALWAVE30MULTIKILLHINT + medal);
  }
  EXPECT_EQ(751, MEDALWAVE30MULTIKILL);
  EXPECT_EQ(764, MEDALWAVE30MULTIKILLHINT);

  // The six game modes in value order, each followed by its hint.
  const char* const modes[] = {"LOCALGAME",           "DOUBLEGAME",   "LANGAME",
                               "INTERNETPRIVATEGAME", "INTERNETGAME", "PLAYBACKGAME"};
  for (int mode = 0; mode < 6; ++mode) {
    expectAt(modes[mode], 555 + 2 * mode);
    expectAt(std::string(modes[mode]) + "TEXT", 556 + 2 * mode);
  }

  // Named runs that no number spells.
  const std::vector<std::pair<std::vector<std::string>, int>> named = {
      {{"OFF", "ON"}, 449},
      {{"WAVEPLANET7", "WAVEPLANETMERCURY", "WAVEPLANETSUN"}, 1238},
      {{"NETPLACEHOLDER0", "NETPLACEHOLDER1", "NETPLACEHOLDER2", "NETPLACEHOLDER3", "NETPLACEHOLDER4",
        "NETPLACEHOLDER5", "NETPLACEHOLDER6", "NETPLACEHOLDER7", "NETPLACEHOLDER8", "NETPLACEHOLDER9",
        "NETPLACEHOLDERA", "NETPLACEHOLDERB", "NETPLACEHOLDERC", "NETPLACEHOLDERD", "NETPLACEHOLDERE",
        "NETPLACEHOLDERF", "NETPLACEHOLDERG", "NETPLACEHOLDERH"},
       845},
  };
  for (const auto& [run, first] : named)
    for (std::size_t n = 0; n < run.size(); ++n) expectAt(run[n], first + static_cast<int>(n));
}

// Key 202 + n names entry n of the country table; the selector shows the entries by code.
TEST(TextKeyList, CountryKeysFollowTheCountryTable) {
  std::vector<std::string> codes;  // entries 1 to 240
  for (const TextKeyName& name : TEXTKEYNAMES) {
    const std::string key = toUtf8(name.keyString);
    if (key.rfind("COUNTRY", 0) != 0) continue;
    SCOPED_TRACE(key);
    EXPECT_GE(name.key, COUNTRYNONE);
    EXPECT_LE(name.key, COUNTRYZW);
    EXPECT_TRUE(name.placeholders[0] == u'\0' && !name.empty && !name.plain);
    if (name.key == COUNTRYNONE) continue;
    const std::string code = key.substr(7);
    EXPECT_TRUE(code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                std::isupper(static_cast<unsigned char>(code[1])));
    codes.push_back(code);
  }
  ASSERT_EQ(240u, codes.size());
  EXPECT_EQ(241, COUNTRYZW - COUNTRYNONE + 1);
  EXPECT_EQ(237, COUNTRYRS - COUNTRYNONE);
  EXPECT_EQ(238, COUNTRYME - COUNTRYNONE);

  // By code the selector starts at AD, takes AE (far from it in key order) next and ends at ZW.
  std::vector<std::string> byCode = codes;
  std::sort(byCode.begin(), byCode.end());
  EXPECT_EQ(byCode.end(), std::adjacent_find(byCode.begin(), byCode.end()));
  EXPECT_EQ("AD", byCode[0]);
  EXPECT_EQ("AE", byCode[1]);
  EXPECT_EQ("ZW", byCode.back());
  EXPECT_EQ(COUNTRYAD, COUNTRYNONE + 1 + (std::find(codes.begin(), codes.end(), "AD") - codes.begin()));
}

// Every language's text of these keys carries exactly these placeholders, in this order; every other
// key's texts carry none.
TEST(TextKeyList, RecordsThePlaceholdersOfEveryFormattedKey) {
  const std::map<std::string, std::u16string> formatted = {
      {"HELLO", u"%s"},
      {"FPSTESTRESULT", u"%.1lf"},
      {"FPSTESTFAIL2", u"%.0lf"},
      {"FAILEDWITHCODE", u"%d"},
      {"ERRORREPORTUPLOADING", u"%s"},
      {"ERRORMINVERSIONCLIENT", u"%s %.2lf"},
      {"ERRORMINVERSIONSERVER", u"%s %.2lf"},
      {"CONNECTEDTO", u"%s"},
      {"DISCONNECTEDFROM", u"%s"},
      {"PLAYERJOINED", u"%s"},
      {"PLAYERLEFT", u"%s"},
      {"NETMANAGERRECEIVEDERROR", u"%s"},
      {"NETMANAGERMATCHEDWITH", u"%s"},
      {"NETMANAGERATTEMPTNORESPONSE", u"%d"},
      {"WAVEX", u"%d"},
      {"WAVEWARP", u"%d"},
      {"TIPCHAT", u"%s"},
      {"TIPFLYAROUND", u"%s %s %s %s"},
      {"TIPMISSILES2", u"%s"},
      {"IOS_TKLEGAL2", u"%s %s"},
      {"STEAM_ERRORCREATELOBBY", u"%s"},
      {"STEAM_ERRORJOINLOBBY", u"%s"},
  };
  std::set<std::string> seen;
  for (const TextKeyName& name : TEXTKEYNAMES) {
    const std::string key = toUtf8(name.keyString);
    const auto expected = formatted.find(key);
    EXPECT_EQ(expected == formatted.end() ? std::u16string() : expected->second, std::u16string(name.placeholders))
        << key;
    if (expected != formatted.end()) seen.insert(key);
  }
  EXPECT_EQ(formatted.size(), seen.size());
}

// Rows that hold the empty text in every language, and the texts whose percent signs are plain.
TEST(TextKeyList, MarksTheEmptyRowsAndThePlainPercentTexts) {
  std::set<int> empty = {0, 8, 9, 10, 11, 12, 463, 597, 598, 1320};
  for (int index = 845; index <= 862; ++index) empty.insert(index);    // network placeholders
  for (int index = 1070; index <= 1156; ++index) empty.insert(index);  // reserved
  for (int index = 1278; index <= 1287; ++index) empty.insert(index);  // unused
  for (int index = 1306; index <= 1316; ++index) empty.insert(index);  // unused
  const std::set<std::string> plain = {"DIK_APOSTROPHE",       "UNLOCKABLEPROGRESSINDICATORHINT",
                                       "MEDALWAVE90COINSHINT", "MEDALWAVE90ACCURACYHINT",
                                       "MEDALWAVE90FOODHINT",  "MEDALPLANET90KILLRATIOHINT"};
  ASSERT_EQ(136u, empty.size());
  int emptyMarked = 0;
  for (const TextKeyName& name : TEXTKEYNAMES) {
    const std::string key = toUtf8(name.keyString);
    EXPECT_EQ(empty.contains(name.key), name.empty) << key;
    EXPECT_EQ(plain.contains(key), name.plain) << key;
    emptyMarked += name.empty;
  }
  EXPECT_EQ(136, emptyMarked);
}
