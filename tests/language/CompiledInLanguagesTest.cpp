// The engine builds the text table from the eight compiled-in languages in its build step: every
// row filled, each one usable as the current language under a mask that offers it (its numbers
// grouped by its own separator, its fractions with a full stop), and the shipped mask offering
// the languages whose files are complete. The English row, which every translation starts from,
// holds the texts that code formats, compares or shows as icons, and the texts the game's
// description quotes, exactly, and a text of its own for every key; the French, German, Italian,
// Spanish, Japanese, Korean and Polish rows hold their own forms of those texts, their keyboards'
// key caps among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CodePageTable.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "frontend/ContextLanguageSelect.h"
#include "generated/TextKey.h"
#include "generated/TextKeyTable.h"
#include "language/Language.h"
#include "platform/Clock.h"
#include "platform/InputTypes.h"
#include "render/Global.h"
#include "runtime/Xaf.h"
#include "support/LocaleEnvironment.h"

namespace {

constexpr const char16_t* ISO_CODES[TextTable::LANGUAGECOUNT] = {u"en", u"fr", u"de", u"it",
                                                                 u"es", u"ja", u"ko", u"pl"};

class CompiledInLanguages : public testing::Test {
 protected:
  void TearDown() override {
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  // An engine whose static configuration offers the languages of mask.
  void start(const std::string& mask) {
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=" << mask
        << "\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n[Debug]\naccessCode=4242\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    ASSERT_NE(nullptr, engine->pLanguage);
  }
  Language& table() { return static_cast<Language&>(*engine->pLanguage); }

  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"languages.cfg.static";
  std::unique_ptr<Xaf> engine;
};

}  // namespace

TEST_F(CompiledInLanguages, TheEngineBuildsEveryRowWithNoLanguageSet) {
  start("");
  EXPECT_EQ(-1, table().current);
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    for (int key = 0; key < TextTable::STRINGCOUNT; ++key) ASSERT_NE(nullptr, table().texts[language][key]);
    EXPECT_EQ(UString(ISO_CODES[language]), table().texts[language][LANGUAGEISOCODE]);
  }
  // The engine's shut-down deletes the table with the rest.
  engine.reset();
  EXPECT_EQ(nullptr, xaf);
}

TEST_F(CompiledInLanguages, EveryRowServesAsTheCurrentLanguage) {
  start("11111111");
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    SCOPED_TRACE(language);
    table().setLanguage(language);
    ASSERT_EQ(language, table().current);
    EXPECT_EQ(0, table().rtl);
    // A fraction always prints with a full stop, whatever the row's decimal separator says.
    const UString rate = formatString(table().getText(FPSTESTRESULT), 59.94);
    EXPECT_TRUE(rate.ends_with(u"59.9") || rate.ends_with(u"59.9 fps")) << toUtf8(rate);
    EXPECT_NE(UString::npos, formatString(table().getText(ERRORMINVERSIONCLIENT), u"3.83", 3.82).find(u"3.82"));
    // The arrow keys are their icons in every language.
    EXPECT_EQ(UString(u"\x05"), engine->pXafInput->inputNames[platform::DIK_UP]);
  }
}

TEST_F(CompiledInLanguages, NumbersAreGroupedByEachRowsSeparator) {
  start("11111111");
  constexpr const char16_t* GROUPED[TextTable::LANGUAGECOUNT] = {
      u"1,234,567", u"1 234 567", u"1 234 567", u"1.234.567", u"1.234.567", u"1,234,567", u"1,234,567", u"1 234 567"};
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    table().setLanguage(language);
    EXPECT_EQ(UString(GROUPED[language]), formatNumber(1234567)) << toUtf8(ISO_CODES[language]);
    EXPECT_EQ(UString(u"999"), formatNumber(999)) << toUtf8(ISO_CODES[language]);
  }
}

TEST_F(CompiledInLanguages, TheShippedMaskOffersTheCompleteLanguages) {
  // The static configuration built beside the program.
  const UString shipped = getStaticConfigPath();
  std::ifstream in(toUtf8(shipped), std::ios::binary);
  ASSERT_TRUE(in.good()) << toUtf8(shipped);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const std::size_t at = text.find("languageMask=");
  ASSERT_NE(std::string::npos, at);
  const std::string mask = text.substr(at + 13, text.find_first_of("\r\n", at) - at - 13);
  EXPECT_EQ("11111111", mask);

  start(mask);
  for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
    EXPECT_TRUE(table().isLanguageAvailable(language)) << language;
    table().setLanguage(language);
    EXPECT_EQ(language, table().current) << language;
  }

  // A system that reports an offered language starts in it; one whose language is not written in English.
  const std::pair<const char*, int> systems[] = {
      {"de_DE.UTF-8", 2}, {"de", 2},          {"fr_FR.UTF-8", 1}, {"it_IT.UTF-8", 3}, {"it", 3},
      {"es_ES.UTF-8", 4}, {"es", 4},          {"ko_KR.UTF-8", 6}, {"ko", 6},          {"pl_PL.UTF-8", 7},
      {"pl", 7},          {"ja_JP.UTF-8", 5}, {"ja", 5},          {"nl_NL.UTF-8", 0}, {"C", 0}};
  for (const auto& [lang, language] : systems) {
    LocaleEnvironment locale(nullptr, nullptr, lang);
    EXPECT_EQ(language, ContextLanguageSelect::autodetectLanguage()) << lang;
  }
}

// The texts the rest of the program and every translation rely on, letter for letter: formats,
// icon texts, plain percent signs, the default input word and the key caps, and the words the
// other rows share with English.
TEST_F(CompiledInLanguages, TheEnglishRowHoldsTheTextsCodeReliesOn) {
  start("");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // Formats, with the conversions their callers fill.
      {HELLO, u"Hello, %s!"},
      {FPSTESTRESULT, u"Average frames per second: %.1lf"},
      {FPSTESTFAIL2, u"You need at least %.0lf frames per second."},
      {ERRORREPORTUPLOADING, u"Uploading error data (%s bytes)."},
      {ERRORMINVERSIONCLIENT, u"You need at least version %s of the game (you have %.2lf)."},
      {ERRORMINVERSIONSERVER, u"Server must be at least version %s of the game (it's %.2lf)."},
      {CONNECTEDTO, u"Connected to %s"},
      {DISCONNECTEDFROM, u"Disconnected from %s"},
      {PLAYERJOINED, u"Player '%s' joined."},
      {PLAYERLEFT, u"Player '%s' has left the game."},
      {NETMANAGERRECEIVEDERROR, u"Received error: %s"},
      {NETMANAGERMATCHEDWITH, u"Matched with: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"Attempt %d: No response."},
      {WAVEX, u"Wave %d"},
      {WAVEWARP, u"Warp 9.%d"},
      {TIPCHAT, u"Press %s to chat with other players"},
      {TIPFLYAROUND, u"Use your mouse or keyboard (%s, %s, %s, %s) to fly around!"},
      {TIPMISSILES2, u"Launch missiles by right-clicking or pressing %s."},
      {FAILEDWITHCODE, u"Failed with status code: %d"},
      {STEAM_ERRORCREATELOBBY, u"Failed to create lobby: %s."},
      {STEAM_ERRORJOINLOBBY, u"Failed to join lobby: %s."},
      // Plain percent signs, never formats.
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Shows % damage done for each wave"},
      {MEDALWAVE90COINSHINT, u"Awarded for 90% coin collection in a single wave"},
      {MEDALWAVE90ACCURACYHINT, u"Awarded for 90% shot accuracy in a single wave"},
      {MEDALWAVE90FOODHINT, u"Awarded for 90% food collection in a single wave"},
      {MEDALPLANET90KILLRATIOHINT, u"Awarded for 90% kill ratio in a single star system"},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  Back"},
      {NEXT, u"Next  \x0A"},
      {CANCEL, u"\x02  Cancel"},
      {HELP, u"\x0D  Help"},
      {QUIT, u"\x02  Quit"},
      {STEAM_REFRESH, u"\x0B Refresh"},
      {STEAM_CREATENEWGAME, u"\x10 Create new game"},
      // Input names: the default word, key caps and the QWERTY character keys.
      {DIK_UNKNOWN, u"UNKNOWN"},
      {DIK_ESCAPE, u"Esc"},
      {DIK_BACK, u"Backspace"},
      {DIK_RETURN, u"Enter"},
      {DIK_SPACE, u"Space"},
      {DIK_MINUS, u"-"},
      {DIK_EQUALS, u"="},
      {DIK_Q, u"Q"},
      {DIK_W, u"W"},
      {DIK_LBRACKET, u"["},
      {DIK_RBRACKET, u"]"},
      {DIK_A, u"A"},
      {DIK_SEMICOLON, u";"},
      {DIK_APOSTROPHE, u"'"},
      {DIK_GRAVE, u"`"},
      {DIK_BACKSLASH, u"\\"},
      {DIK_Z, u"Z"},
      {DIK_M, u"M"},
      {DIK_COMMA, u","},
      {DIK_PERIOD, u"."},
      {DIK_SLASH, u"/"},
      {DIK_OEM_102, u"OEM 102"},
      {DIK_JOYUP, u"JOYUP"},
      {DIK_JOYBUTTON31, u"JOYBUTTON31"},
      {DIK_MOUSEUP, u"MOUSEUP"},
      {DIK_MOUSEBUTTON3, u"MOUSE BUTTON 3"},
      // Words and names the other rows keep as they stand in English.
      {OK, u"OK"},
      {STOP, u"Stop."},
      {OPTIONS, u"Options"},
      {OPTIONSDOTS, u"Options..."},
      {LETTERBOX, u"Letterbox"},
      {VSYNC, u"V-Sync"},
      {CONTROLSALTFIRE, u"Missile"},
      {CONTROLSEMERGENCYCOMBO, u"Ctrl-Alt-X"},
      {ENUMSENSITIVITY0, u"Minimum"},
      {ENUMSENSITIVITY4, u"Maximum"},
      {JOYSTICKDEADZONE, u"Dead zone"},
      {DEVICE_JOYSTICK, u"Joystick"},
      {ENUMNETCONNECTIONTYPE0, u"Dial-up (56k)"},
      {ENUMNETCONNECTIONTYPE1, u"ISDN"},
      {ENUMNETCONNECTIONTYPE2, u"Cable/ADSL"},
      {ENUMNETCONNECTIONTYPE3, u"T1/LAN"},
      {ENUMNETRANGE2, u"Long"},
      {SCORE, u"Score"},
      {PING, u"Ping"},
      {IOS_GAMECENTER, u"Game Center"},
      {IOS_ENUMSENSITIVITY4, u"Maximum"},
      {PLANETNAME0, u"Prologue"},
      {PLANETNAME9, u"Sirius"},
      {WAVEPLANET1, u"Neptune"},
      {WAVEPLANET2, u"Uranus"},
      {WAVEPLANET4, u"Jupiter"},
      {WAVEPLANET5, u"Mars"},
      {WAVEPLANET7, u"Venus"},
      {CUTSCENECOMETS5, u"..."},
      {CUTSCENENAP2, u"!!!"},
      // The story's quoted lines and titles.
      {CUTSCENEARRIVINGATSOL2, u"We've made it back|to our Solar System!"},
      {THEEND, u"THE END"},
      {CREDITS1A1, u"Game Design,"},
      {CREDITS1A2, u"Programming,"},
      {CREDITS1A3, u"and Artwork"},
      {CREDITS2A, u"Music"},
      {CREDITS3A, u"Research"},
      {CREDITS4A, u"Logistics"},
      {CREDITS5A, u"Localization"},
      {CREDITS6A, u"Special Thanks"},
      {CREDITS10A, u"Quality Assurance"},
      {WAVECAROUSEL, u"Chicken Carousel"},
      {WAVEHARMONICS, u"Chicken Harmonics"},
      {WAVESURROUNDED, u"We're surrounded!"},
      {WAVEACROBATICS, u"Chicken Acrobatics"},
      {WAVEREINFORCEMENTS, u"Reinforcements"},
      {WAVETERMINATORS, u"Terminator Chickens"},
      {WAVETERMINATORSB, u"They'll stop at nothing!"},
      {OVERHEAT, u"OVERHEAT!"},
      {TIPZOMBIE1, u"You have lost all your lives."},
      {TIPZOMBIE2, u"Press fire to play along (your score won't increase)."},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[0][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The names the input service gets: the default word with the code, a joystick's prefix.
  table().setLanguage(0);
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"UNKNOWN-250", names[250]);
  EXPECT_EQ(u"(1) JOYBUTTON0", names[256 + 16]);
  EXPECT_EQ(u"(4) JOYRIGHT", names[400 + 3]);
  EXPECT_EQ(u"MOUSE BUTTON 0", names[452]);
  EXPECT_EQ(u"Esc", names[platform::DIK_ESCAPE]);
}

// Every text is written: none is left showing its key string.
TEST_F(CompiledInLanguages, EveryEnglishTextIsWritten) {
  start("");
  std::string unwritten;
  for (int key = 0; key < TextTable::STRINGCOUNT; ++key) {
    const UString text = table().texts[0][key];
    // "OK" is its own key string.
    if (key != OK && !text.empty() && text == TEXTKEYNAMES[key].keyString) unwritten += " " + toUtf8(text);
  }
  EXPECT_TRUE(unwritten.empty()) << "shown as their key strings:" << unwritten;
}

// The German row: the texts code formats, compares or shows as icons, the key caps of a German
// keyboard, and the rows that keep the English text, letter for letter.
TEST_F(CompiledInLanguages, TheGermanRowHoldsTheTextsCodeReliesOn) {
  start("10100000");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // Formats, with the English conversions in English order.
      {HELLO, u"Hallo %s!"},
      {FPSTESTRESULT, u"Durchschnittliche Bildrate pro Sekunde: %.1lf fps"},
      {FPSTESTFAIL2, u"Dafür sind mindestens %.0lf fps notwendig."},
      {FAILEDWITHCODE, u"Fehler %d ist aufgetreten."},
      {ERRORREPORTUPLOADING, u"Fehler beim Hochladen (%s Bytes)."},
      {ERRORMINVERSIONCLIENT, u"Sie benötigen mindestens die Version %s dieses Spiels (Sie haben zurzeit %.2lf)."},
      {ERRORMINVERSIONSERVER,
       u"Der Server benötigt mindestens die Version %s dieses Spiels (zurzeit läuft dort %.2lf)."},
      {CONNECTEDTO, u"Verbunden mit %s"},
      {DISCONNECTEDFROM, u"Getrennt von %s"},
      {PLAYERJOINED, u"Spieler '%s' ist mit eingestiegen."},
      {PLAYERLEFT, u"Spieler '%s' hat das Spiel verlassen."},
      {NETMANAGERRECEIVEDERROR, u"Fehler: %s"},
      {NETMANAGERMATCHEDWITH, u"Verbunden mit %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"%d. Versuch: Keine Antwort."},
      {WAVEX, u"Welle %d"},
      {TIPCHAT, u"Drücken Sie %s, um mit anderen Spielern zu chatten"},
      {TIPFLYAROUND, u"Benutzen Sie Maus oder Tastatur (%s, %s, %s, %s), um umherzufliegen!"},
      {TIPMISSILES2, u"Feuern Sie Raketen ab, indem Sie rechts klicken oder %s drücken."},
      {STEAM_ERRORCREATELOBBY, u"Erstellen der Lobby fehlgeschlagen: %s."},
      {STEAM_ERRORJOINLOBBY, u"Beitreten der Lobby fehlgeschlagen: %s."},
      // Plain percent signs, and the progress hint that says it in a word.
      {MEDALWAVE90COINSHINT, u"Verliehen für 90% gesammelte Münzen in einer Welle"},
      {MEDALWAVE90ACCURACYHINT, u"Verliehen für 90% Treffsicherheit in einer Welle"},
      {MEDALWAVE90FOODHINT, u"Verliehen für 90% aufgesammelte Speisen in einer Welle"},
      {MEDALPLANET90KILLRATIOHINT, u"Verliehen für 90% Röstrate in einem Sonnensystem"},
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Zeigt erreichten Schaden in Prozent pro Welle."},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  Zurück"},
      {NEXT, u"Weiter  \x0A"},
      {CANCEL, u"\x02  Abbrechen"},
      {HELP, u"\x0D  Hilfe"},
      {QUIT, u"\x02  Beenden"},
      {STEAM_REFRESH, u"\x0B Neu laden"},
      {STEAM_CREATENEWGAME, u"\x10 Neues Spiel erstellen"},
      {DIK_NUMLOCK, u"NUM\x09\x09"},
      // The caps of a German (QWERTZ) keyboard and the default word.
      {DIK_MINUS, u"ESZETT"},
      {DIK_EQUALS, u"AKZENT"},
      {DIK_Y, u"Z"},
      {DIK_LBRACKET, u"Ü"},
      {DIK_RBRACKET, u"PLUS"},
      {DIK_SEMICOLON, u"Ö"},
      {DIK_APOSTROPHE, u"Ä"},
      {DIK_GRAVE, u"GRAVIS"},
      {DIK_BACKSLASH, u"RAUTE"},
      {DIK_Z, u"Y"},
      {DIK_SLASH, u"BSTRICH"},
      {DIK_OEM_102, u"SPITZKL"},
      {DIK_UNKNOWN, u"UNBEKANNT"},
      {DIK_JOYBUTTON0, u"JOY-KNOPF0"},
      {DIK_JOYBUTTON31, u"JOY-KNOPF31"},
      // The language's own data.
      {LANGUAGENAME, u"Deutsch"},
      {LANGUAGEISOCODE, u"de"},
      {LANGUAGECODEPAGE, u"1252"},
      {THOUSANDSEPARATOR, u" "},
      {DECIMALSEPARATOR, u"."},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[2][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The rows German keeps as they stand in English.
  for (const TextKey key : {DIK_COLON, DIK_POWER, DIK_WEBSTOP, DIK_MAIL, DEVICE_JOYSTICK, DEVICE_GAMEPAD,
                            DEVICE_TOUCHSCREEN, ENUMNETCONNECTIONTYPE1, INTRO11, CUTSCENEENTERPRISE2, CUTSCENENAP1,
                            CUTSCENENAP4, WAVEWARP, IOS_SUPPORT, IOS_ENUMSENSITIVITY1, IOS_ENUMSENSITIVITY4})
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[2][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // With German current: numbers grouped by a plain space, the byte count of a crash report, and
  // the input names of a German keyboard and of the joysticks.
  table().setLanguage(2);
  ASSERT_EQ(2, table().current);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1 000", formatNumber(1000));
  EXPECT_EQ(u"1 234 567", formatNumber(1234567));
  EXPECT_EQ(u"Fehler beim Hochladen (1 234 567 Bytes).",
            formatString(table().getText(ERRORREPORTUPLOADING), formatNumber(1234567)));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"Z", names[platform::DIK_Y]);
  EXPECT_EQ(u"Y", names[platform::DIK_Z]);
  EXPECT_EQ(5u, names[platform::DIK_NUMLOCK].size());
  EXPECT_EQ(u"(1) JOY-KNOPF0", names[256 + 16]);
  EXPECT_EQ(u"UNBEKANNT-250", names[250]);
}

// The French forms of the texts code formats or shows as icons, the plain percent signs, the AZERTY
// key caps, and the words French keeps from English, letter for letter.
TEST_F(CompiledInLanguages, TheFrenchRowHoldsItsFormsOfTheTextsCodeReliesOn) {
  start("11000000");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      {LANGUAGENAME, u"Fran\u00E7ais"},
      {THOUSANDSEPARATOR, u" "},
      {DECIMALSEPARATOR, u","},
      {HELLO, u"Bonjour, %s !"},
      {FPSTESTRESULT, u"Moyenne images / seconde: %.1lf"},
      {FPSTESTFAIL2, u"Il vous faut au moins %.0lf images / seconde."},
      {ERRORREPORTUPLOADING, u"Envoi des informations de l'erreur (%s bytes)."},
      {ERRORMINVERSIONCLIENT, u"Il vous faut au moins la version %s du jeu (vous avez la %.2lf)."},
      {ERRORMINVERSIONSERVER, u"Le serveur doit \u00EAtre au moins de la version %s du jeu (c'est la %.2lf)."},
      {CONNECTEDTO, u"Connect\u00E9 au %s"},
      {DISCONNECTEDFROM, u"D\u00E9connect\u00E9 du %s"},
      {PLAYERJOINED, u"Le joueur '%s' a rejoint la partie."},
      {PLAYERLEFT, u"Le joueur '%s' a quitt\u00E9 la partie."},
      {NETMANAGERRECEIVEDERROR, u"Erreur: %s"},
      {NETMANAGERMATCHEDWITH, u"Connect\u00E9 au: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"Tentative %d: pas de r\u00E9ponse."},
      {WAVEX, u"Vague %d"},
      {TIPCHAT, u"Appuyez sur %s pour chater avec d'autres joueurs"},
      {TIPFLYAROUND, u"Utilisez la souris ou votre clavier (%s, %s, %s, %s) pour piloter le vaisseau !"},
      {TIPMISSILES2, u"Lancez des missiles par clic-droit ou en tapant sur %s."},
      {FAILEDWITHCODE, u"Echec, code: %d"},
      {STEAM_ERRORCREATELOBBY, u"Erreur lors de la cr\u00E9ation du salon\u00A0: %s."},
      {STEAM_ERRORJOINLOBBY, u"Erreur lors de la connexion au salon\u00A0: %s."},
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Affiche le % de progression dans chaque vague"},
      {MEDALWAVE90COINSHINT,
       u"D\u00E9cern\u00E9e pour avoir r\u00E9colt\u00E9 au moins 90% des pi\u00E8ces dans une vague"},
      {MEDALWAVE90ACCURACYHINT,
       u"D\u00E9cern\u00E9 pour avoir une pr\u00E9cision de tir au moins \u00E9gale \u00E0 90% dans une vague"},
      {MEDALWAVE90FOODHINT,
       u"D\u00E9cern\u00E9e pour avoir r\u00E9colt\u00E9 au moins 90% de la nourriture dans une vague"},
      {MEDALPLANET90KILLRATIOHINT,
       u"D\u00E9cern\u00E9e pour avoir liquid\u00E9 au moins 90% des ennemis dans un syst\u00E8me"},
      {BACK, u"\x09  Retour"},
      {NEXT, u"Suivant  \x0A"},
      {CANCEL, u"\x02  Annuler"},
      {HELP, u"\x0D  Aide"},
      {QUIT, u"\x02  Quitter"},
      {STEAM_REFRESH, u"\x0B Rafra\u00EEchir"},
      {DIK_UNKNOWN, u"INCONNUE"},
      {DIK_ESCAPE, u"ECHAP"},
      {DIK_RETURN, u"ENTR\u00C9E"},
      {DIK_SPACE, u"ESPACE"},
      {DIK_DELETE, u"SUPPR"},
      {DIK_NUMLOCK, u"VERRNUM"},
      {DIK_NUMPAD7, u"7PAVNUM"},
      {DIK_MINUS, u") \u00B0"},
      {DIK_EQUALS, u"= +"},
      {DIK_Q, u"A"},
      {DIK_W, u"Z"},
      {DIK_LBRACKET, u"^ \u00A8"},
      {DIK_RBRACKET, u"$ \u00A3"},
      {DIK_A, u"Q"},
      {DIK_SEMICOLON, u"M"},
      {DIK_APOSTROPHE, u"\u00F9 %"},
      {DIK_GRAVE, u"\u00B2"},
      {DIK_BACKSLASH, u"* \u00B5"},
      {DIK_Z, u"W"},
      {DIK_M, u", ?"},
      {DIK_COMMA, u"; ."},
      {DIK_PERIOD, u": /"},
      {DIK_SLASH, u"! \u00A7"},
      {DIK_OEM_102, u"< >"},
      {DIK_JOYUP, u"MANETTEHAUT"},
      {DIK_JOYBUTTON31, u"MANETTEBTN31"},
      {DIK_MOUSEUP, u"SOURISHAUT"},
      {DIK_MOUSEBUTTON3, u"SOURISBTN3"},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[1][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  // The rows French writes as English does: the meta rows that name the font, the title words and
  // proper names, and the words and labels both languages spell alike.
  for (const TextKey key : {LANGUAGECODEPAGE,
                            LANGUAGEREADINGORDER,
                            LANGUAGECOMPOSITECHARS,
                            CREDITS5B5,
                            VELLARON,
                            QUORRELINDCAPS,
                            PLANETNAME0,
                            PLANETNAME9,
                            WAVEPLANET1,
                            WAVEPLANET2,
                            WAVEPLANET4,
                            WAVEPLANET5,
                            WAVEPLANET7,
                            OK,
                            STOP,
                            OPTIONS,
                            OPTIONSDOTS,
                            LETTERBOX,
                            VSYNC,
                            CONTROLSALTFIRE,
                            CONTROLSEMERGENCYCOMBO,
                            ENUMSENSITIVITY0,
                            ENUMSENSITIVITY4,
                            JOYSTICKDEADZONE,
                            DEVICE_JOYSTICK,
                            ENUMNETCONNECTIONTYPE0,
                            ENUMNETCONNECTIONTYPE1,
                            ENUMNETCONNECTIONTYPE2,
                            ENUMNETCONNECTIONTYPE3,
                            ENUMNETRANGE2,
                            SCORE,
                            PING,
                            WAVEWARP,
                            CUTSCENECOMETS5,
                            CUTSCENENAP2,
                            IOS_GAMECENTER,
                            IOS_ENUMSENSITIVITY4})
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[1][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  // STEAM_CREATENEWGAME keeps its icon and one blank before French words of its own.
  const UString create = table().texts[1][STEAM_CREATENEWGAME];
  EXPECT_TRUE(create.starts_with(u"\x10 ") && create != table().texts[0][STEAM_CREATENEWGAME]) << toUtf8(create);

  // The same texts as the player meets them.
  table().setLanguage(1);
  EXPECT_EQ(u"Bonjour, Ann !", formatString(table().getText(HELLO), u"Ann"));
  EXPECT_EQ(u"123 456", formatNumber(123456));
  EXPECT_TRUE(formatString(table().getText(FPSTESTRESULT), 59.94).ends_with(u"59.9"));
  // The five no-break spaces stand where the word wrap must not break a line.
  for (TextKey key : {IOS_RATENOW, IOS_PROGRESSLOST, IOS_TIPAUTOFIRE1, STEAM_ERRORCREATELOBBY, STEAM_ERRORJOINLOBBY})
    EXPECT_NE(UString::npos, UString(table().getText(key)).find(u'\u00A0'))
        << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  // One line break fewer than English in the unavailable-games message.
  const UString unavailable = table().getText(NETGAMESUNAVAILABLE);
  EXPECT_EQ(1, std::count(unavailable.begin(), unavailable.end(), u'|')) << toUtf8(unavailable);
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"INCONNUE-250", names[250]);
  EXPECT_EQ(u"A", names[platform::DIK_Q]);
  EXPECT_EQ(u", ?", names[platform::DIK_M]);
  EXPECT_EQ(u"(1) MANETTEBTN0", names[256 + 16]);
  EXPECT_EQ(u"SOURISBTN0", names[452]);
}

// The Italian forms of the texts code formats or shows as icons, the plain percent signs, the key
// caps of an Italian keyboard, and the rows Italian keeps as they stand in English.
TEST_F(CompiledInLanguages, TheItalianRowHoldsTheTextsCodeReliesOn) {
  start("10010000");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // Formats, with the English conversions in English order.
      {HELLO, u"Ciao, %s!"},
      {FPSTESTRESULT, u"Media dei frame al secondo: %.1lf"},
      {FPSTESTFAIL2, u"Hai bisogno di almeno %.0lf frame al secondo."},
      {FAILEDWITHCODE, u"Fallito - codice di errore: %d"},
      {ERRORREPORTUPLOADING, u"Invio dati dell'errore (%s bytes)."},
      {ERRORMINVERSIONCLIENT, u"Occorre almeno la versione %s del gioco (tu hai la %.2lf)."},
      {ERRORMINVERSIONSERVER, u"Il server deve avere almeno la versione %s del gioco (attualmente ha la %.2lf)."},
      {CONNECTEDTO, u"Connesso a %s"},
      {DISCONNECTEDFROM, u"Disconnesso da %s"},
      {PLAYERJOINED, u"Il giocatore '%s' si \u00E8 associato."},
      {PLAYERLEFT, u"Il giocatore '%s' ha abbandonato la partita."},
      {NETMANAGERRECEIVEDERROR, u"Errore ricevuto: %s"},
      {NETMANAGERMATCHEDWITH, u"Rilevato con: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"Tentativo %d: Nessuna risposta."},
      {WAVEX, u"Attacco %d"},
      {WAVEWARP, u"Velocit\u00E0 curvatura 9.%d"},
      {TIPCHAT, u"Premi %s per messaggi in chat con un altro giocatore"},
      {TIPFLYAROUND, u"Usa il mouse o la tastiera (%s, %s, %s, %s) per volare intorno!"},
      {TIPMISSILES2, u"Lancia i missili facendo click col tasto destro o premendo %s."},
      {STEAM_ERRORCREATELOBBY, u"Impossibile creare una sessione: %s."},
      {STEAM_ERRORJOINLOBBY, u"Impossibile unirsi alla sessione: %s."},
      // Plain percent signs, and the progress hint that says it in a word.
      {MEDALWAVE90COINSHINT, u"Assegnata per aver raccolto il 90% delle monete in un singolo attacco"},
      {MEDALWAVE90ACCURACYHINT, u"Assegnata per la precisione di tiro del 90% in un singolo attacco"},
      {MEDALWAVE90FOODHINT, u"Assegnata per aver raccolto il 90% di cibo in un singolo attacco"},
      {MEDALPLANET90KILLRATIOHINT, u"Assegnata per il rapporto di uccisione del 90% in un singolo sistema stellare"},
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Mostra la percentuale di danno per ogni attacco"},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  Indietro"},
      {NEXT, u"Avanti  \x0A"},
      {CANCEL, u"\x02  Cancella"},
      {HELP, u"\x0D  Aiuto"},
      {QUIT, u"\x02  Esci"},
      {STEAM_REFRESH, u"\x0B Aggiorna"},
      {STEAM_CREATENEWGAME, u"\x10 Crea nuova partita"},
      // The caps of an Italian keyboard, Num Lock without an icon, and the default word.
      {DIK_NUMLOCK, u"BLOC NUM"},
      {DIK_MINUS, u"APOSTROFO"},
      {DIK_EQUALS, u"\u00EC"},
      {DIK_Y, u"Y"},
      {DIK_LBRACKET, u"\u00E8"},
      {DIK_RBRACKET, u"PI\u00D9"},
      {DIK_SEMICOLON, u"\u00F2"},
      {DIK_APOSTROPHE, u"\u00E0"},
      {DIK_GRAVE, u"BACKSLASH"},
      {DIK_BACKSLASH, u"\u00F9"},
      {DIK_Z, u"Z"},
      {DIK_SLASH, u"MENO"},
      {DIK_OEM_102, u"MINORE"},
      {DIK_UNKNOWN, u"SCONOSCIUTO"},
      // The language's own data.
      {LANGUAGENAME, u"Italiano"},
      {LANGUAGEISOCODE, u"it"},
      {LANGUAGECODEPAGE, u"1252"},
      {THOUSANDSEPARATOR, u"."},
      {DECIMALSEPARATOR, u","},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[3][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The 67 rows Italian keeps as they stand in English: the 32 joystick buttons and 35 more.
  for (int key = DIK_JOYBUTTON0; key <= DIK_JOYBUTTON31; ++key)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[3][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  const TextKey keptInEnglish[] = {DIK_PREVTRACK,
                                   DIK_COLON,
                                   DIK_UNDERLINE,
                                   DIK_UNLABELED,
                                   DIK_NEXTTRACK,
                                   DIK_MUTE,
                                   DIK_POWER,
                                   DIK_SLEEP,
                                   DIK_WAKE,
                                   DIK_MEDIASELECT,
                                   NO,
                                   OFF,
                                   ON,
                                   STOP,
                                   VSYNC,
                                   CONTROLSALTFIRE,
                                   CONTROLSEMERGENCYCOMBO,
                                   DEVICE_MOUSE,
                                   DEVICE_JOYSTICK,
                                   DEVICE_GAMEPAD,
                                   DEVICE_TOUCHSCREEN,
                                   ENUMNETCONNECTIONTYPE1,
                                   ENUMNETCONNECTIONTYPE3,
                                   CUTSCENECOMETS7,
                                   CUTSCENEENTERPRISE2,
                                   CUTSCENEFOODDETOUR6,
                                   CUTSCENEFOODDETOUR10,
                                   CUTSCENEINTRO2X13,
                                   CUTSCENEMEANWHILE1X6,
                                   CUTSCENEMEANWHILE3X3,
                                   CUTSCENEMEANWHILE4X1,
                                   CUTSCENENAP1,
                                   CUTSCENENAP4,
                                   IOS_ENUMSENSITIVITY1,
                                   IOS_ENUMSENSITIVITY4};
  for (const TextKey key : keptInEnglish)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[3][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // With Italian current: numbers grouped by a point, fractions still printed with one, and the
  // input names of an Italian keyboard and of the joysticks.
  table().setLanguage(3);
  ASSERT_EQ(3, table().current);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1.000", formatNumber(1000));
  EXPECT_EQ(u"1.234.567", formatNumber(1234567));
  EXPECT_EQ(u"Invio dati dell'errore (1.234.567 bytes).",
            formatString(table().getText(ERRORREPORTUPLOADING), formatNumber(1234567)));
  EXPECT_EQ(u"Media dei frame al secondo: 59.8", formatString(table().getText(FPSTESTRESULT), 59.8));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"Y", names[platform::DIK_Y]);
  EXPECT_EQ(u"Z", names[platform::DIK_Z]);
  EXPECT_EQ(u"BLOC NUM", names[platform::DIK_NUMLOCK]);
  EXPECT_EQ(u"(1) JOYBUTTON0", names[256 + 16]);
  EXPECT_EQ(u"SCONOSCIUTO-250", names[250]);
}

// The Spanish forms of the texts code formats or shows as icons, the plain percent sign of the
// progress hint, the key caps of a Spanish keyboard, and the rows Spanish keeps in English: the
// joystick inputs, the device names and the game browser's rows.
TEST_F(CompiledInLanguages, TheSpanishRowHoldsTheTextsCodeReliesOn) {
  start("10001000");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // Formats, with the English conversions in English order.
      {HELLO, u"\u00A1Hola, %s!"},
      {FPSTESTRESULT, u"Porcentaje de fotogramas por segundo: %.1lf"},
      {FPSTESTFAIL2, u"Necesitas, al menos, %.0lf fotogramas por segundo."},
      {FAILEDWITHCODE, u"Fallo con el c\u00F3digo: %d"},
      {ERRORREPORTUPLOADING, u"Enviando la informaci\u00F3n del error (%s bytes)."},
      {ERRORMINVERSIONCLIENT, u"Necesitas, al menos, la versi\u00F3n %s del juego (tu tienes la %.2lf)."},
      {ERRORMINVERSIONSERVER, u"El servidor debe ser al menos la versi\u00F3n %s del juego (\u00E9sta es %.2lf)."},
      {CONNECTEDTO, u"Conectado a %s"},
      {DISCONNECTEDFROM, u"Desconectado desde %s"},
      {PLAYERJOINED, u"El Jugador '%s' se ha unido."},
      {PLAYERLEFT, u"El Jugador '%s' ha dejado el juego."},
      {NETMANAGERRECEIVEDERROR, u"Error recibido: %s"},
      {NETMANAGERMATCHEDWITH, u"Corresponde con: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"Intento %d: No responde."},
      {WAVEX, u"Oleada %d"},
      {WAVEWARP, u"Gira 9.%d"},
      {TIPCHAT, u"Aprieta %s para chatear con otros Jugadores"},
      {TIPFLYAROUND, u"Usa tu mouse o teclado (%s, %s, %s, %s) para volar!"},
      {TIPMISSILES2, u"Dispara misiles apretando el bot\u00F3n derecho del mouse o apretando %s."},
      // A plain percent sign.
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Muestra el % de los da\u00F1os causados en cada oleada"},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  Atr\u00E1s"},
      {NEXT, u"Siguiente  \x0A"},
      {CANCEL, u"\x02  Cancelar"},
      {HELP, u"\x0D  Ayuda"},
      {QUIT, u"\x02  Salir"},
      // The caps of a Spanish keyboard where they differ from a US one.
      {DIK_SEMICOLON, u"\u00D1"},
      {DIK_EQUALS, u"\u00A1"},
      {DIK_BACKSLASH, u"\u00C7"},
      {DIK_GRAVE, u"\u00BA"},
      {DIK_SLASH, u"-"},
      {DIK_OEM_102, u"<"},
      // The language's own data.
      {LANGUAGENAME, u"Espa\u00F1ol"},
      {LANGUAGEISOCODE, u"es"},
      {LANGUAGECODEPAGE, u"1252"},
      {THOUSANDSEPARATOR, u"."},
      {DECIMALSEPARATOR, u","},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[4][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The rows Spanish keeps as they stand in English: the joystick inputs, the five device names and
  // the sixteen rows of the game browser, its two icon rows among them.
  for (int key = DIK_JOYUP; key <= DIK_JOYBUTTON31; ++key)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[4][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  for (int key = DEVICE_KEYBOARD; key <= DEVICE_TOUCHSCREEN; ++key)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[4][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  EXPECT_EQ(u"Keyboard", UString(table().texts[4][DEVICE_KEYBOARD]));
  for (int key = STEAM_LOBBYBROWSER; key <= STEAM_PRESENSEMULTIPLAYER; ++key)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[4][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // With Spanish current: numbers grouped by a point, a wave's title, the four direction keys of
  // the flying tip, and the code page that names the font archive and picks the built-in table.
  table().setLanguage(4);
  ASSERT_EQ(4, table().current);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1.000.000", formatNumber(1000000));
  EXPECT_EQ(u"Oleada 7", formatString(table().getText(WAVEX), 7));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"Usa tu mouse o teclado (\x05, \x06, \x03, \x04) para volar!",
            formatString(table().getText(TIPFLYAROUND), names[platform::DIK_UP], names[platform::DIK_DOWN],
                         names[platform::DIK_LEFT], names[platform::DIK_RIGHT]));
  EXPECT_EQ(u"\u00D1", names[platform::DIK_SEMICOLON]);
  EXPECT_EQ(u"(1) JOYBUTTON0", names[256 + 16]);
  // The font archive is the main archive's name, "." and this text.
  const UString codePage = table().getText(LANGUAGECODEPAGE);
  EXPECT_EQ(u"1252", codePage);
  EXPECT_EQ(CodePageTable::findBuiltIn("1252"), CodePageTable::findBuiltIn(codePage));
  EXPECT_NE(nullptr, CodePageTable::findBuiltIn(codePage));
}

// The Polish row: the texts code formats or shows as icons, the plain percent sign, the default input
// word, the meta rows, and the rows Polish keeps in English, letter for letter.
TEST_F(CompiledInLanguages, ThePolishRowHoldsItsFormsOfTheTextsCodeReliesOn) {
  start("10000001");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // The language's own data.
      {LANGUAGENAME, u"Polski"},
      {LANGUAGEISOCODE, u"pl"},
      {LANGUAGECODEPAGE, u"1250"},
      {LANGUAGEREADINGORDER, u"LTR"},
      {LANGUAGECOMPOSITECHARS, u"No"},
      {THOUSANDSEPARATOR, u" "},
      {DECIMALSEPARATOR, u","},
      // Formats, with the English conversions in English order.
      {HELLO, u"Witaj, %s!"},
      {FPSTESTRESULT, u"Klatek na sek. (\u015Bred.): %.1lf"},
      {FPSTESTFAIL2, u"Potrzebujesz przynajmniej %.0lf klatek na sekund\u0119."},
      {FAILEDWITHCODE, u"Niepowodzenie; kod: %d"},
      {ERRORREPORTUPLOADING, u"Wysy\u0142\u0105nie danych o b\u0142\u0119dzie (%s bajt\u00F3w)."},
      {ERRORMINVERSIONCLIENT, u"Wymagana jest co najmniej wersja %s tej gry (Twoja wersja %.2lf)."},
      {ERRORMINVERSIONSERVER, u"Serwer musi mie\u0107 co najmniej wersj\u0119 %s tej gry (teraz ma %.2lf)."},
      {CONNECTEDTO, u"Po\u0142\u0105czony z %s"},
      {DISCONNECTEDFROM, u"Roz\u0142\u0105czony z %s"},
      {PLAYERJOINED, u"Do\u0142\u0105czy\u0142 gracz '%s'."},
      {PLAYERLEFT, u"Gracz '%s' opu\u015Bci\u0142 gr\u0119."},
      {NETMANAGERRECEIVEDERROR, u"Napotkany b\u0142\u0105d: %s"},
      {NETMANAGERMATCHEDWITH, u"Dopasowano do: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"Pr\u00F3ba %d: Brak odpowiedzi."},
      {WAVEX, u"Fala %d"},
      {WAVEWARP, u"Warp 9.%d"},
      {TIPCHAT, u"Wci\u015Bnij %s aby rozmawia\u0107 z innymi graczami"},
      {TIPFLYAROUND, u"U\u017Cywaj myszy lub klawiatury (%s, %s, %s, %s) aby porusza\u0107 statkiem!"},
      {TIPMISSILES2, u"Prawy przycisk myszy lub %s strzela rakiet\u0105."},
      {STEAM_ERRORCREATELOBBY, u"Failed to create lobby: %s."},
      {STEAM_ERRORJOINLOBBY, u"Failed to join lobby: %s."},
      // The plain percent sign of the progress hint.
      {UNLOCKABLEPROGRESSINDICATORHINT, u"Pokazuje % zniszcze\u0144 dla ka\u017Cdej fali"},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  Wstecz"},
      {NEXT, u"Dalej  \x0A"},
      {CANCEL, u"\x02  Anuluj"},
      {HELP, u"\x0D  Pomoc"},
      {QUIT, u"\x02  Wyjd\u017A"},
      {STEAM_REFRESH, u"\x0B Refresh"},
      {STEAM_CREATENEWGAME, u"\x10 Create new game"},
      // The player controls, the default input word and the two country rows of its own.
      {CONTROLS0, u"Sterowanie graczem"},
      {CONTROLS0DOTS, u"Sterowanie graczem..."},
      {CONTROLS1, u"Sterowanie - Gracz 1"},
      {CONTROLS1DOTS, u"Sterowanie - Gracz 1..."},
      {CONTROLS2, u"Sterowanie - Gracz 2"},
      {CONTROLS2DOTS, u"Sterowanie - Gracz 2..."},
      {DIK_UNKNOWN, u"NIEZNANY"},
      {COUNTRYNONE, u"nieznany"},
      {COUNTRYPL, u"Polska"},
      {MUTEAUDIO, u"Mute audio"},
      {BONUSNAME4, u"Weapon switch"},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[7][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The rows Polish keeps as they stand in English: five key names, a few words and titles, the
  // sixteen lobby rows, and every country name but Poland's.
  std::vector<int> english = {DIK_OEM_102, DIK_UNDERLINE,     DIK_UNLABELED, DIK_SLEEP, DIK_WAKE,
                              STOP,        MUTEAUDIO,         MUTEAUDIOHINT, THEEND,    PLANETNAME11,
                              BONUSNAME4,  CUTSCENEINTRO2X13, WAVEWARP};
  for (int key = STEAM_LOBBYBROWSER; key <= STEAM_PRESENSEMULTIPLAYER; ++key) english.push_back(key);
  for (int key = COUNTRYAF; key <= COUNTRYZW; ++key)
    if (key != COUNTRYPL) english.push_back(key);
  for (const int key : english)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[7][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // With Polish current: numbers grouped by a plain space, fractions with a full stop, and the
  // input names of a Polish keyboard.
  table().setLanguage(7);
  ASSERT_EQ(7, table().current);
  EXPECT_EQ(0, table().rtl);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1 234 567", formatNumber(1234567));
  EXPECT_EQ(u"Klatek na sek. (\u015Bred.): 42.5", formatString(table().getText(FPSTESTRESULT), 42.5));
  EXPECT_EQ(u"Wysy\u0142\u0105nie danych o b\u0142\u0119dzie (123 456 bajt\u00F3w).",
            formatString(table().getText(ERRORREPORTUPLOADING), formatNumber(123456)));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"NIEZNANY-250", names[250]);
  EXPECT_EQ(u"Q", names[platform::DIK_Q]);
  EXPECT_EQ(u"Z", names[platform::DIK_Z]);
  EXPECT_EQ(u"AltGr", names[platform::DIK_RMENU]);
  EXPECT_EQ(u"(1) JOYPRZYCISK0", names[256 + 16]);
}

// The Korean row: the texts code formats or shows as icons, the plain percent sign of a medal hint,
// the meta rows, and the rows Korean keeps in English, letter for letter.
TEST_F(CompiledInLanguages, TheKoreanRowHoldsItsFormsOfTheTextsCodeReliesOn) {
  start("10000010");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // The language's own data.
      {LANGUAGENAME, u"\uD55C\uAD6D\uC5B4"},
      {LANGUAGEISOCODE, u"ko"},
      {LANGUAGECODEPAGE, u"Korean"},
      {LANGUAGEREADINGORDER, u"LTR"},
      {LANGUAGECOMPOSITECHARS, u"No"},
      {THOUSANDSEPARATOR, u","},
      {DECIMALSEPARATOR, u"."},
      // Formats, with the English conversions in English order.
      {HELLO, u"\uC548\uB155\uD558\uC138\uC694, %s!"},
      {FPSTESTRESULT, u"\uD3C9\uADE0 \uCD08\uB2F9 \uD504\uB808\uC784\uC218: %.1lf"},
      {FPSTESTFAIL2,
       u"\uB124\uD2B8\uC6CD \uAC8C\uC784\uC744 \uC704\uD574\uC11C\uB294 \uCD5C\uC18C\uD55C "
       u"\uCD08\uB2F9 %.0lf \uD504\uB808\uC784\uC218\uAC00 \uD544\uC694\uD569\uB2C8\uB2E4."},
      {FAILEDWITHCODE, u"\uC5D0\uB7EC \uCF54\uB4DC: %d"},
      {ERRORREPORTUPLOADING, u"\uBB38\uC81C\uC810 \uB370\uC774\uD0C0 \uC804\uC1A1\uC911 (%s \uBC14\uC774\uD2B8)."},
      {ERRORMINVERSIONCLIENT,
       u"\uCD5C\uC18C\uD55C %s \uBC84\uC83C\uC758 \uAC8C\uC784\uC774 \uD544\uC694\uD569\uB2C8\uB2E4 "
       u"(\uD604\uC7AC %.2lf \uBC84\uC83C \uAC8C\uC784\uBCF4\uC720)."},
      {ERRORMINVERSIONSERVER,
       u"\uC11C\uBC84\uB294 \uCD5C\uC18C\uD55C %s \uBC84\uC83C\uC758 \uAC8C\uC784\uC774 "
       u"\uD544\uC694\uD569\uB2C8\uB2E4 (\uD604\uC7AC %.2lf \uBC84\uC83C \uAC8C\uC784\uBCF4\uC720)."},
      {CONNECTEDTO, u"%s\uC5D0 \uC5F0\uACB0\uB418\uC5C8\uC2B5\uB2C8\uB2E4"},
      {DISCONNECTEDFROM, u"%s\uC5D0\uC11C \uC5F0\uACB0\uC774 \uB04A\uC5B4\uC84C\uC2B5\uB2C8\uB2E4"},
      {PLAYERJOINED, u"'%s' \uD50C\uB808\uC774\uC5B4 \uC785\uC7A5."},
      {PLAYERLEFT, u"'%s' \uD50C\uB808\uC774\uC5B4 \uD1F4\uC7A5."},
      {NETMANAGERRECEIVEDERROR, u"\uC624\uB958 \uBC1C\uACAC: %s"},
      {NETMANAGERMATCHEDWITH, u"\uB9E4\uCE58: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"%d \uBC88\uC2DC\uB3C4: \uC751\uB2F5\uC774 \uC5C6\uC2B5\uB2C8\uB2E4."},
      {WAVEX, u"\uC6E8\uC774\uBE0C %d"},
      {WAVEWARP, u"\uC6CC\uD504 9.%d"},
      {TIPCHAT,
       u"%s\uD0A4\uB97C \uB20C\uB7EC \uB2E4\uB978 \uD50C\uB808\uC774\uC5B4\uC640 \uCC44\uD305\uD569\uB2C8\uB2E4"},
      {TIPFLYAROUND,
       u"\uB9C8\uC6B0\uC2A4\uB098 \uD0A4\uBCF4\uB4DC\uB97C \uC0AC\uC6A9\uD558\uC5EC (%s, %s, %s, %s) "
       u"\uC774\uB3D9\uD569\uB2C8\uB2E4!"},
      {TIPMISSILES2,
       u"\uB9C8\uC6B0\uC2A4 \uC624\uB978\uCABD \uBC84\uD2BC\uC744 \uD074\uB9AD\uD558\uAC70\uB098 "
       u"%s\uD0A4\uB97C \uB20C\uB7EC \uBBF8\uC0AC\uC77C\uC744 \uBC1C\uC0AC\uD569\uB2C8\uB2E4."},
      {STEAM_ERRORCREATELOBBY, u"Failed to create lobby: %s."},
      {STEAM_ERRORJOINLOBBY, u"Failed to join lobby: %s."},
      // The plain percent sign of the coin medal's hint.
      {MEDALWAVE90COINSHINT,
       u"\uC2F1\uAE00\uC6E8\uC774\uBE0C\uC5D0\uC11C 90% \uC774\uC0C1\uC758 \uB3D9\uC804\uC744 "
       u"\uD68D\uB4DD\uD558\uBA74 \uC218\uC5EC\uB429\uB2C8\uB2E4"},
      // Icon glyphs, with the blanks that set them apart from the words.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  \uB4A4\uB85C"},
      {NEXT, u"\uB2E4\uC74C  \x0A"},
      {CANCEL, u"\x02  \uCDE8\uC18C"},
      {HELP, u"\x0D  \uB3C4\uC6C0\uB9D0"},
      {QUIT, u"\x02  \uB05D\uB0B4\uAE30"},
      {STEAM_REFRESH, u"\x0B Refresh"},
      {STEAM_CREATENEWGAME, u"\x10 Create new game"},
      // The player controls, each once.
      {CONTROLS0, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885"},
      {CONTROLS0DOTS, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885..."},
      {CONTROLS1, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885 1"},
      {CONTROLS1DOTS, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885 1..."},
      {CONTROLS2, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885 2"},
      {CONTROLS2DOTS, u"\uD50C\uB808\uC774\uC5B4 \uC870\uC885 2..."},
      {DIK_UNKNOWN, u"UNKNOWN"},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[6][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The rows Korean keeps as they stand in English: 35 input names besides the default word, the
  // mouse-button choice, the devices, three titles, two countries, the privacy consent and the
  // sixteen lobby rows. Every other country name is written in Hangul.
  std::vector<int> english = {DIK_MINUS,
                              DIK_EQUALS,
                              DIK_LBRACKET,
                              DIK_RBRACKET,
                              DIK_SEMICOLON,
                              DIK_APOSTROPHE,
                              DIK_GRAVE,
                              DIK_BACKSLASH,
                              DIK_COMMA,
                              DIK_PERIOD,
                              DIK_SLASH,
                              DIK_MULTIPLY,
                              DIK_CAPITAL,
                              DIK_NUMLOCK,
                              DIK_SUBTRACT,
                              DIK_ADD,
                              DIK_OEM_102,
                              DIK_UNDERLINE,
                              DIK_UNLABELED,
                              DIK_NEXTTRACK,
                              DIK_MUTE,
                              DIK_PLAYPAUSE,
                              DIK_MEDIASTOP,
                              DIK_WEBHOME,
                              DIK_NUMPADCOMMA,
                              DIK_SLEEP,
                              DIK_WAKE,
                              DIK_WEBSEARCH,
                              DIK_WEBFAVORITES,
                              DIK_WEBREFRESH,
                              DIK_WEBSTOP,
                              DIK_WEBFORWARD,
                              DIK_WEBBACK,
                              DIK_MYCOMPUTER,
                              DIK_MEDIASELECT,
                              CONTROLSMOUSEBUTTONSHINT,
                              ENUMCONTROLSMOUSEBUTTON0,
                              ENUMCONTROLSMOUSEBUTTON1,
                              ENUMCONTROLSMOUSEBUTTON2,
                              DEVICE_KEYBOARD,
                              DEVICE_MOUSE,
                              DEVICE_JOYSTICK,
                              DEVICE_GAMEPAD,
                              DEVICE_TOUCHSCREEN,
                              THEEND,
                              CREDITS6A,
                              BOSSUCOA2,
                              COUNTRYRS,
                              COUNTRYME,
                              IOS_GDPR1,
                              IOS_GDPR2,
                              IOS_GDPR_WITHADS};
  for (int key = STEAM_LOBBYBROWSER; key <= STEAM_PRESENSEMULTIPLAYER; ++key) english.push_back(key);
  for (const int key : english)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[6][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  for (int key = COUNTRYNONE; key <= COUNTRYZW; ++key) {
    if (key == COUNTRYRS || key == COUNTRYME) continue;
    const UString name = table().texts[6][key];
    EXPECT_TRUE(
        std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u' ' || (c >= 0xAC00 && c <= 0xD7A3); }))
        << toUtf8(UString(TEXTKEYNAMES[key].keyString)) << " \"" << toUtf8(name) << "\"";
  }

  // With Korean current: left to right, numbers grouped by commas, the byte count of a crash
  // report, and the default input word.
  table().setLanguage(6);
  ASSERT_EQ(6, table().current);
  EXPECT_EQ(0, table().rtl);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1,234,567", formatNumber(1234567));
  EXPECT_EQ(u"\uBB38\uC81C\uC810 \uB370\uC774\uD0C0 \uC804\uC1A1\uC911 (123,456 \uBC14\uC774\uD2B8).",
            formatString(table().getText(ERRORREPORTUPLOADING), formatNumber(123456)));
  EXPECT_TRUE(formatString(table().getText(FPSTESTRESULT), 42.5).ends_with(u": 42.5"));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(u"UNKNOWN-250", names[250]);
  EXPECT_EQ(u"Q", names[platform::DIK_Q]);
  EXPECT_EQ(u"(1) \uC870\uC774 \uBC84\uD2BC0", names[256 + 16]);
}

// The Japanese forms of the texts code formats or shows as icons, the bare cancel word, the two
// player-control rows whose later form stands, the caps of a Japanese keyboard, and the rows
// Japanese keeps in English: the mouse-button option, the dial-up connection, the end title, six
// key caps, the maker's two rows and the game browser's rows.
TEST_F(CompiledInLanguages, TheJapaneseRowHoldsTheTextsCodeReliesOn) {
  start("10000100");
  const std::pair<TextKey, const char16_t*> pinned[] = {
      // Formats, with the English conversions in English order.
      {HELLO, u"\u3088\u3046\u3053\u305D %s\u3055\u3093!"},
      {FPSTESTRESULT, u"fps: %.1lf"},
      {FPSTESTFAIL2, u"%.0lf \u306Efps\u304C\u5FC5\u8981\u3067\u3059"},
      {FAILEDWITHCODE, u"\u5931\u6557 \u72B6\u614B\u30B3\u30FC\u30C9: %d"},
      {ERRORREPORTUPLOADING,
       u"\u30A8\u30E9\u30FC\u30C7\u30FC\u30BF\u3092\u30A2\u30C3\u30D7\u30ED\u30FC\u30C9\u3057\u3066\u3044\u307E\u3059 "
       u"(%s \u30D0\u30A4\u30C8)"},
      {ERRORMINVERSIONCLIENT,
       u"\u30D0\u30FC\u30B8\u30E7\u30F3%s\u4EE5\u4E0A\u306E\u30B2\u30FC\u30E0\u304C\u5FC5\u8981\u3067\u3059 "
       u"(\u73FE\u5728\u306E\u30D0\u30FC\u30B8\u30E7\u30F3 %.2lf)"},
      {ERRORMINVERSIONSERVER,
       u"\u30D0\u30FC\u30B8\u30E7\u30F3%s\u4EE5\u4E0A\u306E\u30B5\u30FC\u30D0\u30FC\u304C\u5FC5\u8981\u3067\u3059 "
       u"(\u73FE\u5728\u306E\u30D0\u30FC\u30B8\u30E7\u30F3 %.2lf)"},
      {CONNECTEDTO, u"%s\u306B\u63A5\u7D9A"},
      {DISCONNECTEDFROM, u"%s\u304B\u3089\u5207\u65AD"},
      {PLAYERJOINED, u"\u30D7\u30EC\u30FC\u30E4\u30FC '%s' \u304C\u53C2\u52A0\u3057\u307E\u3057\u305F"},
      {PLAYERLEFT,
       u"\u30D7\u30EC\u30FC\u30E4\u30FC '%s' \u304C\u30B2\u30FC\u30E0\u304B\u3089\u9000\u51FA\u3057\u307E\u3057\u305F"},
      {NETMANAGERRECEIVEDERROR, u"\u30A8\u30E9\u30FC: %s"},
      {NETMANAGERMATCHEDWITH, u"\u30CD\u30C3\u30C8\u30EF\u30FC\u30AF\u30A2\u30C9\u30EC\u30B9: %s"},
      {NETMANAGERATTEMPTNORESPONSE, u"\u8A66\u884C\u56DE\u6570 %d: \u5FDC\u7B54\u306A\u3057"},
      {WAVEX, u"\u30A6\u30A7\u30FC\u30D6 %d"},
      {WAVEWARP, u"\u30EF\u30FC\u30D7 9.%d"},
      {TIPCHAT,
       u"\u4ED6\u306E\u30D7\u30EC\u30FC\u30E4\u30FC\u3068\u30C1\u30E3\u30C3\u30C8\u3059\u308B\u306B\u306F%"
       u"s\u3092\u62BC\u3057\u3066\u304F\u3060\u3055\u3044"},
      {TIPFLYAROUND,
       u"\u79FB\u52D5\u306B\u306F\u30DE\u30A6\u30B9\u307E\u305F\u306F\u30AD\u30FC\u30DC\u30FC\u30C9(%s\u3001 %s\u3001 "
       u"%s\u3001 %s)\u3092\u4F7F\u3044\u307E\u3059!"},
      {TIPMISSILES2,
       u"\u53F3\u30AF\u30EA\u30C3\u30AF\u307E\u305F\u306F%"
       u"s\u3092\u62BC\u3059\u3068\u30ED\u30B1\u30C3\u30C8\u304C\u767A\u5C04\u3057\u307E\u3059"},
      // Icon glyphs, with the blanks that set them apart from the words, and the bare cancel word.
      {DIK_UP, u"\x05"},
      {DIK_LEFT, u"\x03"},
      {DIK_RIGHT, u"\x04"},
      {DIK_DOWN, u"\x06"},
      {BACK, u"\x09  \u623B\u308B"},
      {NEXT, u"\u6B21\u3078  \x0A"},
      {CANCEL, u"\u30AD\u30E3\u30F3\u30BB\u30EB"},
      {HELP, u"\x0D  \u30D8\u30EB\u30D7"},
      {QUIT, u"\x02  \u7D42\u4E86"},
      // The player controls, the second player's rows in their later form.
      {CONTROLS0, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB"},
      {CONTROLS0DOTS, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB..."},
      {CONTROLS1, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB 1"},
      {CONTROLS1DOTS, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB 1..."},
      {CONTROLS2, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB 2"},
      {CONTROLS2DOTS, u"\u30D7\u30EC\u30A4\u30E4\u30FC\u30B3\u30F3\u30C8\u30ED\u30FC\u30EB 2..."},
      // The caps of a Japanese keyboard where they differ from a US one.
      {DIK_EQUALS, u"^"},
      {DIK_LBRACKET, u"@"},
      {DIK_RBRACKET, u"["},
      {DIK_APOSTROPHE, u":"},
      {DIK_BACKSLASH, u"]"},
      {DIK_GRAVE, u"\u534A\u89D2/\u5168\u89D2"},
      {DIK_CONVERT, u"\u5909\u63DB"},
      {DIK_NOCONVERT, u"\u7121\u5909\u63DB"},
      {DIK_KANJI, u"\u6F22\u5B57"},
      // The rows kept in English.
      {CONTROLSMOUSEBUTTONSHINT, u"Select which mouse button to use"},
      {ENUMCONTROLSMOUSEBUTTON0, u"Left-click"},
      {ENUMCONTROLSMOUSEBUTTON1, u"Right-click"},
      {ENUMCONTROLSMOUSEBUTTON2, u"Middle-click"},
      {ENUMNETCONNECTIONTYPE0, u"Dial-up (56k)"},
      {THEEND, u"THE END"},
      {DIK_ESCAPE, u"Esc"},
      {DIK_TAB, u"Tab"},
      {DIK_RETURN, u"Enter"},
      {DIK_PAUSE, u"Pause"},
      {DIK_HOME, u"Home"},
      {DIK_END, u"End"},
      // The language's own data.
      {LANGUAGENAME, u"\u65E5\u672C\u8A9E"},
      {LANGUAGEISOCODE, u"ja"},
      {LANGUAGECODEPAGE, u"Japanese"},
      {LANGUAGECOMPOSITECHARS, u"No"},
      {THOUSANDSEPARATOR, u","},
      {DECIMALSEPARATOR, u"."},
  };
  for (const auto& [key, text] : pinned)
    EXPECT_EQ(UString(text), table().texts[5][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  for (const TextKey key : {TKPRESENTS, TKPRESENTED})
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[5][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));
  for (int key = STEAM_LOBBYBROWSER; key <= STEAM_PRESENSEMULTIPLAYER; ++key)
    EXPECT_EQ(UString(table().texts[0][key]), table().texts[5][key]) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // The word wrap breaks only at "|" and blanks: a long text holds a blank after its stops, a short
  // one none.
  EXPECT_NE(UString::npos, UString(table().texts[5][UNLOCKABLESDESC]).find(u"\u3002 "));
  for (const TextKey key : {OPTIONS, STARTGAME, HIGHSCORES, SCORE, LIVES})
    EXPECT_EQ(UString::npos, UString(table().texts[5][key]).find(u' ')) << toUtf8(UString(TEXTKEYNAMES[key].keyString));

  // With Japanese current: numbers grouped by a comma, a wave's title, the four direction keys of
  // the flying tip, and the code page that names the font archive and its code-point table.
  table().setLanguage(5);
  ASSERT_EQ(5, table().current);
  EXPECT_EQ(0, table().rtl);
  EXPECT_EQ(u"999", formatNumber(999));
  EXPECT_EQ(u"1,000,000", formatNumber(1000000));
  EXPECT_EQ(u"\u30A6\u30A7\u30FC\u30D6 7", formatString(table().getText(WAVEX), 7));
  const auto& names = engine->pXafInput->inputNames;
  EXPECT_EQ(
      u"\u79FB\u52D5\u306B\u306F\u30DE\u30A6\u30B9\u307E\u305F\u306F\u30AD\u30FC\u30DC\u30FC\u30C9(\x05\u3001 "
      u"\x06\u3001 \x03\u3001 \x04)\u3092\u4F7F\u3044\u307E\u3059!",
      formatString(table().getText(TIPFLYAROUND), names[platform::DIK_UP], names[platform::DIK_DOWN],
                   names[platform::DIK_LEFT], names[platform::DIK_RIGHT]));
  EXPECT_EQ(u"\u5909\u63DB", names[platform::DIK_CONVERT]);
  // "Japanese" is no code page of the built-in tables: the glyphs come through the font archive's table.
  const UString codePage = table().getText(LANGUAGECODEPAGE);
  EXPECT_EQ(u"Japanese", codePage);
  EXPECT_EQ(nullptr, CodePageTable::findBuiltIn(codePage));
}
