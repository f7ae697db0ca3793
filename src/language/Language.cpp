#include "language/Language.h"

#include <utility>

#include "core/Logger.h"
#include "core/TextFormat.h"
#include "generated/TextKey.h"
#include "platform/InputTypes.h"
#include "runtime/EngineBuildSteps.h"
#include "runtime/Xaf.h"

namespace {

// The keyboard keys in text-key order, each with the scan code it names: the key string is the
// name of the scan code's constant.
struct KeyboardName {
  TextKey key;
  platform::DIK code;
};
#define KEYBOARD_NAME(name) \
  { ::name, platform::name }
// clang-format off
constexpr KeyboardName KEYBOARD_NAMES[] = {
    KEYBOARD_NAME(DIK_ESCAPE), KEYBOARD_NAME(DIK_1), KEYBOARD_NAME(DIK_2), KEYBOARD_NAME(DIK_3),
    KEYBOARD_NAME(DIK_4), KEYBOARD_NAME(DIK_5), KEYBOARD_NAME(DIK_6), KEYBOARD_NAME(DIK_7),
    KEYBOARD_NAME(DIK_8), KEYBOARD_NAME(DIK_9), KEYBOARD_NAME(DIK_0), KEYBOARD_NAME(DIK_MINUS),
    KEYBOARD_NAME(DIK_EQUALS), KEYBOARD_NAME(DIK_BACK), KEYBOARD_NAME(DIK_TAB), KEYBOARD_NAME(DIK_Q),
    KEYBOARD_NAME(DIK_W), KEYBOARD_NAME(DIK_E), KEYBOARD_NAME(DIK_R), KEYBOARD_NAME(DIK_T),
    KEYBOARD_NAME(DIK_Y), KEYBOARD_NAME(DIK_U), KEYBOARD_NAME(DIK_I), KEYBOARD_NAME(DIK_O),
    KEYBOARD_NAME(DIK_P), KEYBOARD_NAME(DIK_LBRACKET), KEYBOARD_NAME(DIK_RBRACKET), KEYBOARD_NAME(DIK_RETURN),
    KEYBOARD_NAME(DIK_LCONTROL), KEYBOARD_NAME(DIK_A), KEYBOARD_NAME(DIK_S), KEYBOARD_NAME(DIK_D),
    KEYBOARD_NAME(DIK_F), KEYBOARD_NAME(DIK_G), KEYBOARD_NAME(DIK_H), KEYBOARD_NAME(DIK_J),
    KEYBOARD_NAME(DIK_K), KEYBOARD_NAME(DIK_L), KEYBOARD_NAME(DIK_SEMICOLON), KEYBOARD_NAME(DIK_APOSTROPHE),
    KEYBOARD_NAME(DIK_GRAVE), KEYBOARD_NAME(DIK_LSHIFT), KEYBOARD_NAME(DIK_BACKSLASH), KEYBOARD_NAME(DIK_Z),
    KEYBOARD_NAME(DIK_X), KEYBOARD_NAME(DIK_C), KEYBOARD_NAME(DIK_V), KEYBOARD_NAME(DIK_B),
    KEYBOARD_NAME(DIK_N), KEYBOARD_NAME(DIK_M), KEYBOARD_NAME(DIK_COMMA), KEYBOARD_NAME(DIK_PERIOD),
    KEYBOARD_NAME(DIK_SLASH), KEYBOARD_NAME(DIK_RSHIFT), KEYBOARD_NAME(DIK_MULTIPLY), KEYBOARD_NAME(DIK_LMENU),
    KEYBOARD_NAME(DIK_SPACE), KEYBOARD_NAME(DIK_CAPITAL), KEYBOARD_NAME(DIK_F1), KEYBOARD_NAME(DIK_F2),
    KEYBOARD_NAME(DIK_F3), KEYBOARD_NAME(DIK_F4), KEYBOARD_NAME(DIK_F5), KEYBOARD_NAME(DIK_F6),
    KEYBOARD_NAME(DIK_F7), KEYBOARD_NAME(DIK_F8), KEYBOARD_NAME(DIK_F9), KEYBOARD_NAME(DIK_F10),
    KEYBOARD_NAME(DIK_NUMLOCK), KEYBOARD_NAME(DIK_SCROLL), KEYBOARD_NAME(DIK_NUMPAD7), KEYBOARD_NAME(DIK_NUMPAD8),
    KEYBOARD_NAME(DIK_NUMPAD9), KEYBOARD_NAME(DIK_SUBTRACT), KEYBOARD_NAME(DIK_NUMPAD4), KEYBOARD_NAME(DIK_NUMPAD5),
    KEYBOARD_NAME(DIK_NUMPAD6), KEYBOARD_NAME(DIK_ADD), KEYBOARD_NAME(DIK_NUMPAD1), KEYBOARD_NAME(DIK_NUMPAD2),
    KEYBOARD_NAME(DIK_NUMPAD3), KEYBOARD_NAME(DIK_NUMPAD0), KEYBOARD_NAME(DIK_DECIMAL), KEYBOARD_NAME(DIK_OEM_102),
    KEYBOARD_NAME(DIK_F11), KEYBOARD_NAME(DIK_F12), KEYBOARD_NAME(DIK_F13), KEYBOARD_NAME(DIK_F14),
    KEYBOARD_NAME(DIK_F15), KEYBOARD_NAME(DIK_KANA), KEYBOARD_NAME(DIK_ABNT_C1), KEYBOARD_NAME(DIK_CONVERT),
    KEYBOARD_NAME(DIK_NOCONVERT), KEYBOARD_NAME(DIK_YEN), KEYBOARD_NAME(DIK_ABNT_C2),
    KEYBOARD_NAME(DIK_NUMPADEQUALS), KEYBOARD_NAME(DIK_PREVTRACK), KEYBOARD_NAME(DIK_AT), KEYBOARD_NAME(DIK_COLON),
    KEYBOARD_NAME(DIK_UNDERLINE), KEYBOARD_NAME(DIK_KANJI), KEYBOARD_NAME(DIK_STOP), KEYBOARD_NAME(DIK_AX),
    KEYBOARD_NAME(DIK_UNLABELED), KEYBOARD_NAME(DIK_NEXTTRACK), KEYBOARD_NAME(DIK_NUMPADENTER),
    KEYBOARD_NAME(DIK_RCONTROL), KEYBOARD_NAME(DIK_MUTE), KEYBOARD_NAME(DIK_CALCULATOR),
    KEYBOARD_NAME(DIK_PLAYPAUSE), KEYBOARD_NAME(DIK_MEDIASTOP), KEYBOARD_NAME(DIK_VOLUMEDOWN),
    KEYBOARD_NAME(DIK_VOLUMEUP), KEYBOARD_NAME(DIK_WEBHOME), KEYBOARD_NAME(DIK_NUMPADCOMMA),
    KEYBOARD_NAME(DIK_DIVIDE), KEYBOARD_NAME(DIK_SYSRQ), KEYBOARD_NAME(DIK_RMENU), KEYBOARD_NAME(DIK_PAUSE),
    KEYBOARD_NAME(DIK_HOME), KEYBOARD_NAME(DIK_UP), KEYBOARD_NAME(DIK_PRIOR), KEYBOARD_NAME(DIK_LEFT),
    KEYBOARD_NAME(DIK_RIGHT), KEYBOARD_NAME(DIK_END), KEYBOARD_NAME(DIK_DOWN), KEYBOARD_NAME(DIK_NEXT),
    KEYBOARD_NAME(DIK_INSERT), KEYBOARD_NAME(DIK_DELETE), KEYBOARD_NAME(DIK_LWIN), KEYBOARD_NAME(DIK_RWIN),
    KEYBOARD_NAME(DIK_APPS), KEYBOARD_NAME(DIK_POWER), KEYBOARD_NAME(DIK_SLEEP), KEYBOARD_NAME(DIK_WAKE),
    KEYBOARD_NAME(DIK_WEBSEARCH), KEYBOARD_NAME(DIK_WEBFAVORITES), KEYBOARD_NAME(DIK_WEBREFRESH),
    KEYBOARD_NAME(DIK_WEBSTOP), KEYBOARD_NAME(DIK_WEBFORWARD), KEYBOARD_NAME(DIK_WEBBACK),
    KEYBOARD_NAME(DIK_MYCOMPUTER), KEYBOARD_NAME(DIK_MAIL), KEYBOARD_NAME(DIK_MEDIASELECT),
};
// clang-format on
#undef KEYBOARD_NAME

// The list runs through the keyboard keys in order, one text key after the other.
constexpr bool keyboardNamesFollowTheKeys() {
  int key = DIK_ESCAPE;
  for (const KeyboardName& name : KEYBOARD_NAMES)
    if (name.key != key++) return false;
  return key == DIK_MEDIASELECT + 1;
}
static_assert(keyboardNamesFollowTheKeys());

// Each joystick's names carry its number.
constexpr const char16_t* JOYSTICK_PREFIX_FORMATS[XafInput::MAX_JOYSTICKS] = {u"(1) %s", u"(2) %s", u"(3) %s",
                                                                              u"(4) %s"};

}  // namespace

Language::Language(const UString& languageMask, InputNames& inputNames, const RowFiller& fillRows)
    : languageMask(languageMask), inputNames(inputNames) {
  static_assert(TEXTKEYCOUNT <= STRINGCOUNT, "the key list outgrows the table");
  for (auto& row : texts)
    for (const char16_t*& text : row) text = nullptr;
  registerKeys();
  if (fillRows) fillRows(*this);
  // English is checked first: its text names the missing entry of every other row.
  for (int language = 0; language < LANGUAGECOUNT; ++language)
    for (int key = 0; key < STRINGCOUNT; ++key)
      if (!texts[language][key])
        XAF_FATAL(formatString(u"String %d ('%s') is missing from language %d.", key,
                               texts[0][key] ? texts[0][key] : u"<missing>", language));
  if (!languageMask.empty() && !maskAllowsAny())
    XAF_LOG(formatString(u"The language mask '%s' allows no language: English is offered alone.", languageMask));
}

void Language::fillCompiledIn(Language& table) {
  table.fillEnglish();
  table.fillFrench();
  table.fillGerman();
  table.fillItalian();
  table.fillSpanish();
  table.fillJapanese();
  table.fillKorean();
  table.fillPolish();
  table.fillEmpty();
  table.fillEmpty();
  table.fillEmpty();
  table.fillEmpty();
  table.fillEmpty();
}

bool Language::isLanguageAvailable(std::int32_t language) const {
  if (languageMask.empty()) return true;
  // Without a single language the flag screen would have nothing to click and no way out, and
  // the loading would wait for ever.
  if (!maskAllowsAny()) return language == 0;
  const auto place = static_cast<std::uint32_t>(language);
  return place < languageMask.size() && languageMask[place] == u'1';
}

bool Language::maskAllowsAny() const { return languageMask.substr(0, LANGUAGECOUNT).find(u'1') != UString::npos; }

void Language::setLanguage(std::int32_t language) {
  current = language;
  // English is the fallback and is not tested against the mask.
  if (current < 0 || current >= LANGUAGECOUNT || !isLanguageAvailable(current)) current = 0;
  rtl = UString(getText(LANGUAGEREADINGORDER)) == u"RTL" ? 1 : 0;
  applyInputNames();
}

void Language::applyInputNames() {
  // Table texts are arguments, never formats: a name may hold a percent sign.
  const char16_t* unknown = getText(DIK_UNKNOWN);
  for (int code = 0; code < XafInput::NUM_INPUT_CODES; ++code) inputNames[code] = formatString(u"%s-%d", unknown, code);
  inputNames[0].clear();

  for (const KeyboardName& name : KEYBOARD_NAMES) inputNames[name.code] = getText(name.key);

  // A joystick's block starts with its four directions; its buttons follow after a gap that keeps
  // the default names.
  for (int joystick = 0; joystick < XafInput::MAX_JOYSTICKS; ++joystick) {
    const int first = XafInput::JOYSTICK_CODES + XafInput::CODES_PER_JOYSTICK * joystick;
    const char16_t* prefix = JOYSTICK_PREFIX_FORMATS[joystick];
    for (int direction = 0; direction < 4; ++direction)
      inputNames[first + direction] = formatString(prefix, getText(DIK_JOYUP + direction));
    for (int button = 0; button < 32; ++button)
      inputNames[first + XafInput::JOYSTICK_BUTTON_OFFSET + button] =
          formatString(prefix, getText(DIK_JOYBUTTON0 + button));
  }

  // The mouse's directions and buttons read as they are, without a device prefix.
  for (int control = 0; control < XafInput::NUM_INPUT_CODES - XafInput::MOUSE_CODES; ++control)
    inputNames[XafInput::MOUSE_CODES + control] = getText(DIK_MOUSEUP + control);
}

// ---- the engine's text table ------------------------------------------------------------------
// Built after the network service from the compiled-in languages under the static configuration's
// language mask; the loader makes a language current. The engine never includes this folder: the
// table fills its build step.
namespace {

void buildTextTable(Xaf& engine) {
  engine.pLanguage = new Language(engine.languageMask, engine.pXafInput->inputNames, &Language::fillCompiledIn);
}

void releaseTextTable(Xaf& engine) { delete static_cast<Language*>(std::exchange(engine.pLanguage, nullptr)); }

const EngineBuildStepSeam::Filler textTableStep(EngineBuildSteps::TEXT_TABLE, {&buildTextTable, &releaseTextTable});

}  // namespace
