// The property that holds the settings together: whatever a player or the tool sets through
// the validating setters, the dialog shows the model, no key is bound twice, and the file
// saved from it loads back equal with the same runtime key tables.
//
// Random sequences of steps of every kind go through the settings window (key presses in every
// box, presets, chat-key sets, chat edits, options, scheme and switch, restore, recommended
// scheme) and through the setters the tool calls (any scheme, messages of random bytes). The
// sequences come from a fixed seed; KF_ROUND_TRIP_SEQUENCES and KF_ROUND_TRIP_SEED run more or
// other ones. A failing sequence is shrunk to the smallest one that still fails, then printed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "config/KeyConfigFields.h"
#include "config/KeyConfigFile.h"
#include "keys/KeyText.h"
#include "platform/framework/headless.h"
#include "support/temp_folder.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/KeySlots.h"
#include "ui/UiStrings.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

enum class Op {
  PressKey,     // a: box index, b: key chord index
  ClearKey,     // a: box index (Delete)
  Preset,       // a: 0-2, the preset box clicked
  ChatSet,      // a: 0-1, the radio clicked
  Option,       // a: option box
  Enable,       // the master switch box
  Scheme,       // a: scheme chosen in the combo box
  ChatEdit,     // a: message slot, text: typed in place
  Restore,      // "还原系统设置", confirmed
  Recommended,  // "推荐方案", confirmed
  ToolKey,      // a: scheme, b: key chord index, c: setting (ToolSlot)
  ToolPreset,   // a: scheme, b: -1 to 2
  ToolChatSet,  // a: scheme, b: 0-1
  ToolChat,     // a: scheme, b: slot, text: any bytes
};

struct Step {
  Op op;
  int a = 0, b = 0, c = 0;
  std::string text;
};

// Key chords to press: keys that collide with each other, with the presets (Alt+Q, Alt+1) and
// with both chat-key sets (Alt+1..8, Alt+F1..F8), a key without a name, and plain letters.
struct Chord {
  bool ctrl, alt;
  int vk;
};
constexpr Chord kChords[] = {
    {false, false, 'Q'},  {false, false, 'W'}, {false, false, 'C'},  {false, true, 'Q'},
    {false, true, 'W'},   {false, true, 'A'},  {false, true, 'Z'},   {false, true, '1'},
    {false, true, '3'},   {false, true, '6'},  {false, true, '8'},   {false, true, 0x70},
    {false, true, 0x72},  {false, true, 0x77}, {true, false, 'Q'},   {true, true, 'Q'},
    {false, false, 0x70}, {true, false, 0x7C}, {false, false, 0x20}, {false, false, '1'},
};
constexpr int kChordCount = static_cast<int>(std::size(kChords));

std::string KeyLabelForTest(KeyValue key) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", key);
  std::u16string text;
  return GetHotKeyText(text, key) ? WideToUtf8(text) + " (" + code + ")" : code;
}

KeyValue ChordValue(const Chord& chord) {
  return MakeKey(
      static_cast<uint8_t>(chord.vk),
      static_cast<KeyValue>((chord.ctrl ? KEYMOD_CTRL : 0) | (chord.alt ? KEYMOD_ALT : 0)));
}

// The settings of `keyforge set` that bind a key: 6 hero, 6 item, 3 mouse, 5 remap Dest (Src
// is the chord after it), combination key D (A-C fixed), 5 toggles.
constexpr int kToolSlots = 6 + 6 + 3 + 5 + 1 + 5;

const std::vector<KeyBox>& AllBoxes() {
  static const std::vector<KeyBox> boxes = [] {
    std::vector<KeyBox> all(kBasicKeyBoxes.begin(), kBasicKeyBoxes.end());
    all.insert(all.end(), kToggleKeyBoxes.begin(), kToggleKeyBoxes.end());
    return all;
  }();
  return boxes;
}

const char16_t* const kTypedTexts[] = {u"gg", u"   ", u" 撤退 ", u"<&>\"'", u"", u"a\tb"};

std::string Describe(const Step& s) {
  std::ostringstream out;
  switch (s.op) {
    case Op::PressKey:
      out << "press " << KeyLabelForTest(ChordValue(kChords[s.b])) << " in box "
          << AllBoxes()[s.a].id;
      break;
    case Op::ClearKey:
      out << "Delete in box " << AllBoxes()[s.a].id;
      break;
    case Op::Preset:
      out << "click preset box " << s.a;
      break;
    case Op::ChatSet:
      out << "click chat-key radio " << s.a;
      break;
    case Op::Option:
      out << "click option box " << kOptionFields[s.a].box;
      break;
    case Op::Enable:
      out << "click the master switch";
      break;
    case Op::Scheme:
      out << "choose scheme " << s.a;
      break;
    case Op::ChatEdit:
      out << "type \"" << s.text << "\" into message " << s.a;
      break;
    case Op::Restore:
      out << "restore (还原系统设置), OK";
      break;
    case Op::Recommended:
      out << "recommended scheme (推荐方案), OK";
      break;
    case Op::ToolKey:
      out << "tool: scheme " << s.a << " setting " << s.c << " key "
          << KeyLabelForTest(ChordValue(kChords[s.b]));
      break;
    case Op::ToolPreset:
      out << "tool: scheme " << s.a << " preset " << s.b;
      break;
    case Op::ToolChatSet:
      out << "tool: scheme " << s.a << " chatkeys " << s.b;
      break;
    case Op::ToolChat: {
      out << "tool: scheme " << s.a << " chat " << s.b << " bytes";
      for (unsigned char c : s.text) out << ' ' << std::hex << static_cast<int>(c) << std::dec;
      break;
    }
  }
  return out.str();
}

Step RandomStep(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Step s;
  const int boxes = static_cast<int>(AllBoxes().size());
  switch (pick(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      s.op = Op::PressKey;
      s.a = pick(boxes);
      s.b = pick(kChordCount);
      break;
    case 6:
      s.op = Op::ClearKey;
      s.a = pick(boxes);
      break;
    case 7:
    case 8:
      s.op = Op::Preset;
      s.a = pick(3);
      break;
    case 9:
    case 10:
      s.op = Op::ChatSet;
      s.a = pick(2);
      break;
    case 11:
      s.op = pick(4) ? Op::Option : Op::Enable;
      s.a = pick(static_cast<int>(kOptionCount));
      break;
    case 12:
      s.op = Op::Scheme;
      s.a = pick(3);
      break;
    case 13:
      s.op = Op::ChatEdit;
      s.a = pick(CKeyConfig::kQuickChatSlots);
      s.text = WideToUtf8(kTypedTexts[pick(static_cast<int>(std::size(kTypedTexts)))]);
      break;
    case 14:
      s.op = pick(2) ? Op::Restore : Op::Recommended;
      break;
    case 15:
    case 16:
      s.op = Op::ToolKey;
      s.a = pick(3);
      s.b = pick(kChordCount);
      s.c = pick(kToolSlots);
      break;
    case 17:
      s.op = pick(2) ? Op::ToolPreset : Op::ToolChatSet;
      s.a = pick(3);
      s.b = s.op == Op::ToolPreset ? pick(4) - 1 : pick(2);
      break;
    default: {
      s.op = Op::ToolChat;
      s.a = pick(3);
      s.b = pick(CKeyConfig::kQuickChatSlots);
      // Blanks only, or any bytes but the zero that no setter can receive.
      const int length = pick(50);
      const bool blanks = pick(3) == 0;
      const char blank[] = {' ', '\t', '\n', '\r', '\v', '\f'};
      for (int i = 0; i < length; ++i)
        s.text += blanks ? blank[pick(6)] : static_cast<char>(1 + pick(255));
      break;
    }
  }
  return s;
}

// What `keyforge set` does for one key setting: no key clears with validation off, any other
// key goes through the validating setter (a remap and the combination key are checked as a
// whole, then stored whole).
void ToolKey(CKeyConfig& c, int s, int setting, KeyValue key, KeyValue other) {
  auto bind = [&](auto&& set) {
    if (!HasKey(key))
      set(KEY_NONE, false);
    else
      set(key, true);
  };
  if (setting < 6)
    return bind([&](KeyValue k, bool v) { return c.SetHeroSkillKey(s, setting, k, v); });
  setting -= 6;
  if (setting < 6)
    return bind([&](KeyValue k, bool v) { return c.SetItemKey(s, c.ItemSlotVk(setting), k, v); });
  setting -= 6;
  if (setting < 3) return bind([&](KeyValue k, bool v) { return c.SetMouseKey(s, setting, k, v); });
  setting -= 3;
  if (setting < 5)
    return bind([&](KeyValue k, bool v) {
      const uint32_t pair = uint32_t{other} << 16 | k;
      return c.SetHotKey(s, setting, pair, v) && c.SetHotKey(s, setting, pair, false);
    });
  setting -= 5;
  if (setting < 1)
    return bind([&](KeyValue k, bool v) {
      const uint32_t first = 0x4100 | uint32_t{other} << 16, second = 0x4300 | uint32_t{k} << 16;
      return c.SetComboKey(s, v, first, second) && c.SetComboKey(s, false, first, second);
    });
  setting -= 1;
  bind([&](KeyValue k, bool v) { return (c.*kToggleFields[setting].set)(s, k, v); });
}

// Key box texts as a player reads them: "Alt+1" and "Alt + 1" are the same key, and a box that
// shows only a prefix ("CTRL + ", a key without a name) shows no key.
std::u16string KeyOfText(std::u16string text) {
  std::u16string out;
  for (char16_t c : text)
    if (c != u' ') out += c;
  return !out.empty() && out.back() == u'+' ? std::u16string() : out;
}

class SettingsRoundTripTest : public uitest::UiTest {
 protected:
  // Runs `steps` on a fresh default configuration in a fresh settings window and returns what
  // went wrong, or "" when every property held.
  std::string Run(const std::vector<Step>& steps) {
    test::Reset();
    Config().ResetToDefaults();
    CDlgKeyforgeHelper dialog;
    if (!dialog.Create(IDD_KEYFORGE_HELPER)) return "the settings window did not open";
    for (size_t i = 0; i < steps.size(); ++i) {
      Apply(dialog, steps[i]);
      test::TakeMessageBoxes();
      std::string fault = ShownAsModel(dialog);
      if (fault.empty()) fault = BoundOnce(Config());
      if (!fault.empty()) return "after step " + std::to_string(i + 1) + ": " + fault;
    }
    return SavedAndLoaded(Config());
  }

  void Apply(CDlgKeyforgeHelper& dialog, const Step& s) {
    CDlgKeyforgeSetting1& basic = dialog.m_pageBasic;
    CDlgKeyforgeSetting2& advanced = dialog.m_pageAdvanced;
    auto box = [&](int index) {
      const KeyBox& b = AllBoxes()[index];
      return Item(b.slot.kind == SlotKind::Toggle ? static_cast<CWnd&>(advanced)
                                                  : static_cast<CWnd&>(basic),
                  b.id);
    };
    const int ids[] = {IDC_NUM_COMBO_0, IDC_NUM_COMBO_1, IDC_NUM_COMBO_2};
    switch (s.op) {
      case Op::PressKey: {
        const Chord& k = kChords[s.b];
        if (k.ctrl && k.alt)
          ui::PressChordIn(box(s.a), {VK_CONTROL, VK_MENU, k.vk});
        else if (k.ctrl || k.alt)
          ui::PressChordIn(box(s.a), {k.ctrl ? VK_CONTROL : VK_MENU, k.vk});
        else
          ui::PressKeyIn(box(s.a), k.vk);
        break;
      }
      case Op::ClearKey:
        ui::PressKeyIn(box(s.a), VK_DELETE);
        break;
      case Op::Preset:
        test::Click(Item(advanced, ids[s.a]));
        break;
      case Op::ChatSet:
        test::Click(Item(advanced, s.a == 0 ? IDC_CHAT_KEYS_DIGIT : IDC_CHAT_KEYS_FN));
        break;
      case Op::Option:
        test::Click(Item(basic, kOptionFields[s.a].box));
        break;
      case Op::Enable:
        test::Click(Item(dialog, IDC_ENABLE_CHECK));
        break;
      case Op::Scheme:
        test::SelectComboItem(Item(dialog, IDC_SCHEME_COMBO), s.a);
        break;
      case Op::ChatEdit: {
        CEditableListBox& list = advanced.m_lbChat;
        test::DoubleClickListItem(list.m_hWnd, s.a);
        SetWindowTextW(list.m_editItem.m_hWnd, u"");
        test::TypeText(Utf8ToWide(s.text));
        ui::PressKey(VK_RETURN);
        test::PumpMessages();
        break;
      }
      case Op::Restore:
        test::PushModalScript(
            [](CDialog& prompt) { test::Click(GetDlgItem(prompt.m_hWnd, IDOK)); });
        test::Click(Item(dialog, IDC_LINK_RESTORE));
        test::PumpMessages();
        break;
      case Op::Recommended:
        test::PushMessageBoxAnswer(IDOK);
        test::Click(Item(dialog, IDC_LINK_RECOMMEND));
        test::PumpMessages();
        break;
      case Op::ToolKey:
      case Op::ToolPreset:
      case Op::ToolChatSet:
      case Op::ToolChat:
        // The tool works on the file while no dialog is open; the next dialog shows its result.
        ApplyTool(Config(), s);
        basic.RefreshControls();
        advanced.RefreshControls();
        break;
    }
  }

  static void ApplyTool(CKeyConfig& c, const Step& s) {
    switch (s.op) {
      case Op::ToolKey:
        ToolKey(c, s.a, s.c, ChordValue(kChords[s.b]),
                ChordValue(kChords[(s.b + 1) % kChordCount]));
        break;
      case Op::ToolPreset:
        c.SetNumComboKeyIndex(s.a, s.b);
        break;
      case Op::ToolChatSet:
        c.SetQuickChatIndex(s.a, s.b);
        break;
      default:
        c.SetQuickChatMsg(s.a, s.b, s.text);
        break;
    }
  }

  // The window shows what the model holds, as a refill from the model would show it.
  static std::string ShownAsModel(CDlgKeyforgeHelper& dialog) {
    const CKeyConfig& c = Config();
    const int s = c.m_nCurScheme;
    CDlgKeyforgeSetting2& advanced = dialog.m_pageAdvanced;
    auto differs = [](const std::string& what, bool shown, bool held) {
      return what + (shown ? " is checked" : " is not checked") + ", the model says " +
             (held ? "on" : "off");
    };
    if (Checked(dialog, IDC_ENABLE_CHECK) != c.m_bEnable)
      return differs("the master switch", !c.m_bEnable, c.m_bEnable);
    for (const KeyBox& b : AllBoxes()) {
      const CWnd& page = b.slot.kind == SlotKind::Toggle
                             ? static_cast<const CWnd&>(advanced)
                             : static_cast<const CWnd&>(dialog.m_pageBasic);
      const std::u16string shown = KeyOfText(Text(page, b.id));
      const std::u16string held = KeyOfText(KeySlotText(c, b.slot));
      if (shown != held)
        return "box " + std::to_string(b.id) + " shows \"" + WideToUtf8(shown) +
               "\", the model holds \"" + WideToUtf8(held) + "\"";
    }
    for (size_t i = 0; i < kOptionCount; ++i) {
      const bool on = (c.*kOptionFields[i].field)[s];
      if (Checked(dialog.m_pageBasic, kOptionFields[i].box) != on)
        return differs("option box " + std::to_string(kOptionFields[i].box), !on, on);
    }
    const int presets[] = {IDC_NUM_COMBO_0, IDC_NUM_COMBO_1, IDC_NUM_COMBO_2};
    for (int i = 0; i < CKeyConfig::kPresets; ++i)
      if (Checked(advanced, presets[i]) != (c.m_nNumComboKeyIndex[s] == i))
        return differs("preset box " + std::to_string(i), c.m_nNumComboKeyIndex[s] != i,
                       c.m_nNumComboKeyIndex[s] == i);
    const bool digits = c.m_nQuickChatIndex[s] == 0;
    if (Checked(advanced, IDC_CHAT_KEYS_DIGIT) != digits ||
        Checked(advanced, IDC_CHAT_KEYS_FN) == digits)
      return std::string("the chat-key radio shows ") + (digits ? "Alt+F1..F8" : "Alt+1..8") +
             ", the model has the other set";
    for (int i = 0; i < CKeyConfig::kQuickChatSlots; ++i) {
      std::string message;
      c.GetQuickChatMsg(s, i, message);
      if (advanced.m_lbChat.GetText(i) != ChatItemPrefix(i) + Utf8ToWide(message))
        return "message " + std::to_string(i) + " shows \"" +
               WideToUtf8(advanced.m_lbChat.GetText(i)) + "\", the model holds \"" + message + "\"";
    }
    return "";
  }

  // Within a scheme a key triggers one thing: the trigger keys and the mouse keys are distinct,
  // none of them is a key of the active preset or chat-key set, and preset 2 and the Alt+1..8
  // set are never on together.
  static std::string BoundOnce(const CKeyConfig& c) {
    for (int s = 0; s < CKeyConfig::kSchemes; ++s) {
      std::vector<std::pair<std::string, KeyValue>> keys;
      for (const auto& [slot, key] : c.m_mapHeroSkillKey[s]) keys.push_back({"hero", key});
      for (const auto& [slot, key] : c.m_mapItemKey[s]) keys.push_back({"item", key});
      for (const auto& [slot, pair] : c.m_mapHotKey[s])
        keys.push_back({"remap", static_cast<KeyValue>(pair)});
      keys.push_back({"combo", c.m_ComboKey[s].Key_D});
      for (const ToggleField& toggle : kToggleFields)
        keys.push_back({toggle.element, (c.*toggle.field)[s]});
      const size_t triggers = keys.size();
      for (const auto& [slot, key] : c.m_mapMouseKey[s]) keys.push_back({"mouse", key});
      for (size_t i = 0; i < keys.size(); ++i) {
        const KeyValue key = keys[i].second;
        if (!HasKey(key) || KeyVk(key) == 0) continue;
        const std::string where =
            "scheme " + std::to_string(s) + " " + keys[i].first + " " + KeyLabelForTest(key) + " ";
        for (size_t j = i + 1; j < keys.size(); ++j)
          if ((i < triggers || j < triggers) && CKeyConfig::IsSameKey(key, keys[j].second))
            return where + "is also " + keys[j].first;
        if (c.IsNumComboPresetKey(s, key)) return where + "is also a key of the active preset";
        if (c.IsQuickChatPresetKey(s, key)) return where + "is also an active quick-chat key";
      }
      if (c.m_nNumComboKeyIndex[s] == 2 && c.m_nQuickChatIndex[s] == 0)
        return "scheme " + std::to_string(s) + " has preset 2 and the Alt+1..8 chat keys";
    }
    return "";
  }

  std::string SavedAndLoaded(CKeyConfig& c) {
    const std::string path = folder_->File("keys.xml");
    char name[kMaxConfigFileName];
    if (!ConvertConfigPath(Utf8ToWide(path), name) || !SaveKeyFile(c, name, 1300000000))
      return "the save failed";
    CKeyConfig loaded;
    KeyFileReport report;
    if (!LoadKeyFile(loaded, name, c.m_strProfilePath, &report))
      return "the saved file does not load: " + report.fault;
    if (!loaded.EqualSettings(c))
      return "the file loads back different: " + c.FirstDifference(loaded);
    for (int s = 0; s < CKeyConfig::kSchemes; ++s) {
      unsigned char saved[CKeyConfig::kRuntimeKeyTableSize], read[CKeyConfig::kRuntimeKeyTableSize];
      const int current = c.m_nCurScheme;
      c.m_nCurScheme = loaded.m_nCurScheme = s;
      c.BuildRuntimeKeyTable(saved);
      loaded.BuildRuntimeKeyTable(read);
      c.m_nCurScheme = loaded.m_nCurScheme = current;
      if (std::memcmp(saved, read, sizeof saved) != 0)
        return "the runtime key table of scheme " + std::to_string(s) + " differs";
    }
    return "";
  }

  // Drops steps while the sequence still fails: halves, quarters, ... down to single steps,
  // until no single step can go; then drops message bytes the same way.
  std::vector<Step> Shrink(std::vector<Step> steps) {
    for (size_t chunk = steps.size() / 2; chunk >= 1;) {
      bool dropped = false;
      for (size_t at = 0; at + chunk <= steps.size();) {
        std::vector<Step> shorter(steps.begin(), steps.begin() + static_cast<long>(at));
        shorter.insert(shorter.end(), steps.begin() + static_cast<long>(at + chunk), steps.end());
        if (!Run(shorter).empty()) {
          steps = std::move(shorter);
          dropped = true;
        } else {
          at += chunk;
        }
      }
      if (!dropped) chunk /= 2;
    }
    // Then the bytes of the messages, one at a time.
    for (Step& step : steps) {
      for (size_t i = 0; i < step.text.size();) {
        const std::string whole = step.text;
        step.text.erase(i, 1);
        if (Run(steps).empty()) {
          step.text = whole;
          ++i;
        }
      }
    }
    return steps;
  }

  // The safe save syncs every file to disk; the few thousand saves here go to a memory file
  // system where there is one.
  std::unique_ptr<TempFolder> folder_ = [] {
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
    auto folder = std::make_unique<TempFolder>();
    if (before)
      setenv("TMPDIR", kept.c_str(), 1);
    else
      unsetenv("TMPDIR");
    return folder;
  }();
};

unsigned long EnvNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

TEST_F(SettingsRoundTripTest, WhatIsSetIsShownSavedAndLoadedBack) {
  const unsigned long sequences = EnvNumber("KF_ROUND_TRIP_SEQUENCES", 2000);
  const unsigned long seed = EnvNumber("KF_ROUND_TRIP_SEED", 11);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (unsigned long n = 0; n < sequences; ++n) {
    std::vector<Step> steps(1 + random() % 40);
    for (Step& step : steps) step = RandomStep(random);
    if (Run(steps).empty()) continue;
    const std::vector<Step> smallest = Shrink(steps);
    std::string listing;
    for (const Step& step : smallest) listing += "\n  " + Describe(step);
    FAIL() << "sequence " << n << " of seed " << seed << " fails: " << Run(smallest)
           << "\nsmallest failing sequence (" << smallest.size() << " of " << steps.size()
           << " steps):" << listing;
  }
}

}  // namespace
