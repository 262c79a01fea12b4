// show, json and check: the configuration of a file for people and for scripts.
#include <cstdio>
#include <ctime>
#include <ostream>
#include <sstream>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "KeyforgeJson.h"
#include "KeyforgeWords.h"
#include "config/KeyConfigFields.h"
#include "config/KeyUseText.h"

namespace {

// Gives the raw number and its UTC date, so 0 becomes "0 (1970-01-01 00:00:00 UTC)". When gmtime
// cannot convert the stamp, text stays empty and the number is followed by "()".
std::string StampText(uint32_t stamp) {
  const std::time_t time = static_cast<std::time_t>(stamp);
  char text[64] = "";
  if (const std::tm* utc = std::gmtime(&time))
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", utc);
  return std::to_string(stamp) + " (" + text + ")";
}

// " text", or nothing for an empty text.
std::string Spaced(const std::string& text) {
  return text.empty() ? text : " " + text;
}

std::string OnOff(bool on) {
  return on ? "on" : "off";
}

// The stored index is range-checked before NumComboPreset is asked: a value below 0 or from
// kPresets up prints as "none". A valid one prints with its keys, separated by commas.
std::string PresetText(const CKeyConfig& c, int s) {
  const int index = c.m_nNumComboKeyIndex[s];
  if (index < 0 || index >= CKeyConfig::kPresets) return "none";
  std::string keys;
  for (KeyValue key : c.NumComboPreset(index)) keys += (keys.empty() ? "" : ", ") + KeyLabel(key);
  return std::to_string(index) + " (" + keys + ")";
}

// Only 0 selects the first set; whatever else is stored is described as the second.
std::string ChatSetText(const CKeyConfig& c, int s) {
  return c.m_nQuickChatIndex[s] == 0 ? "0 (Alt + 1 to Alt + 8)" : "1 (Alt + F1 to Alt + F8)";
}

// A key slot whose getter returns false is left out of the text, so a line may end right after its
// heading. JsonScheme differs: it writes an entry for every slot.
void ShowScheme(const CKeyConfig& c, int s, std::ostream& out) {
  out << "\nScheme " << s << ":" << Spaced(SchemeName(s))
      << (s == c.m_nCurScheme ? " (current)" : "") << "\n";
  // Needs no starting value, because the loops below read it only after a getter has returned
  // true.
  KeyValue key;
  out << "  Hero skill keys:";
  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
    if (c.GetHeroSkillKey(s, slot, key)) out << "  " << slot << ": " << KeyLabel(key);
  out << "\n  Item keys:";
  // item.vk is a bare virtual-key code, while KeyLabel expects that code in the high byte and the
  // modifiers in the low one. The shift turns 0x67 into 0x6700, which can then be named like any
  // other key.
  for (const ItemSlotField& item : kItemSlotFields)
    if (c.GetItemKey(s, item.vk, key))
      out << "  " << KeyLabel(static_cast<uint32_t>(item.vk) << 8) << ": " << KeyLabel(key);
  out << "\n  Mouse keys:";
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot)
    if (c.GetMouseKey(s, slot, key))
      out << "  " << kMouseSlotFields[slot].english << ": " << KeyLabel(key);
  out << "\n  Free remaps:";
  // A remap packs two keys into 32 bits, the source in the high half and the destination in the
  // low half: 0x51005700 prints as "Q -> W".
  uint32_t pair;
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
    if (c.GetHotKey(s, slot, pair))
      out << "  " << slot << ": " << KeyLabel(pair >> 16) << " -> " << KeyLabel(pair & 0xFFFF);
  const ComboKeyValue& combo = c.m_ComboKey[s];
  out << "\n  Combination key:  A: " << KeyLabel(combo.Key_A) << "  B: " << KeyLabel(combo.Key_B)
      << "  C: " << KeyLabel(combo.Key_C) << "  D (trigger): " << KeyLabel(combo.Key_D) << "\n";
  out << "  Options:\n";
  // Runs by index because OptionLabel takes the row number. Each row's field is a pointer to a
  // member array with one entry per scheme, hence the [s] after it.
  for (size_t i = 0; i < kOptionCount; ++i)
    out << "    " << kOptionFields[i].name << Spaced(OptionLabel(i)) << ": "
        << OnOff((c.*kOptionFields[i].field)[s]) << "\n";
  out << "  Keypad preset: " << PresetText(c, s) << "\n";
  out << "  Toggle hotkeys:\n";
  for (size_t i = 0; i < kToggleCount; ++i)
    out << "    " << kToggleFields[i].element << " (" << kToggleFields[i].english
        << "): " << KeyLabel((c.*kToggleFields[i].field)[s]) << "\n";
  out << "  Quick-chat keys: " << ChatSetText(c, s) << "\n";
  out << "  Quick-chat messages:\n";
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    std::string text;
    c.GetQuickChatMsg(s, slot, text);
    // An empty message prints as a bare dash and a real one in quotes, so a message that consists
    // of a dash can still be told from an empty slot.
    out << "    " << slot << ": " << (text.empty() ? "-" : "\"" + Printable(text) + "\"") << "\n";
  }
}

// The text is empty when there is no key, where KeyLabel would give "-". The number is written in
// both cases, so a script need not parse the text.
Json JsonKey(uint32_t key) {
  return Json{{"value", key & 0xFFFF}, {"text", HasKey(key) ? KeyLabel(key) : ""}};
}

Json JsonSlotKey(int slot, uint32_t key) {
  return Json{{"slot", slot}, {"key", JsonKey(key)}};
}

// Every slot gets an entry whether or not a key is bound, so the arrays keep the same length and
// order for each scheme.
Json JsonScheme(const CKeyConfig& c, int s) {
  KeyValue key = KEY_NONE;
  Json scheme{{"index", s}, {"name", SchemeName(s)}};
  // This reference, like those to the other arrays and objects below, is used only until the next
  // member is added to scheme. Keep that order, so that it never matters whether adding a member
  // moves the earlier ones.
  Json& hero = scheme["heroSkillKeys"] = Json::array();
  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot) {
    c.GetHeroSkillKey(s, slot, key);
    hero.push_back(JsonSlotKey(slot, key));
  }
  Json& items = scheme["itemKeys"] = Json::array();
  for (const ItemSlotField& item : kItemSlotFields) {
    c.GetItemKey(s, item.vk, key);
    // The slot number of an item key is its virtual-key code, not its position in kItemSlotFields.
    items.push_back(JsonSlotKey(item.vk, key));
  }
  Json& mouse = scheme["mouseKeys"] = Json::array();
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot) {
    c.GetMouseKey(s, slot, key);
    mouse.push_back(JsonSlotKey(slot, key));
  }
  Json& options = scheme["options"] = Json::object();
  for (const OptionField& option : kOptionFields) options[option.name] = (c.*option.field)[s];
  Json& remaps = scheme["freeRemaps"] = Json::array();
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot) {
    // Set afresh in each pass, so a slot that GetHotKey does not write reports the halves of
    // kNoHotKey and not the remap of the slot before.
    uint32_t pair = CKeyConfig::kNoHotKey;
    c.GetHotKey(s, slot, pair);
    remaps.push_back(
        Json{{"slot", slot}, {"src", JsonKey(pair >> 16)}, {"dest", JsonKey(pair & 0xFFFF)}});
  }
  const ComboKeyValue& combo = c.m_ComboKey[s];
  scheme["comboKey"] = Json{{"Key_A", JsonKey(combo.Key_A)},
                            {"Key_B", JsonKey(combo.Key_B)},
                            {"Key_C", JsonKey(combo.Key_C)},
                            {"Key_D", JsonKey(combo.Key_D)}};
  // The index goes out as stored, even one that PresetText would show as "none".
  scheme["numComboKeyIndex"] = c.m_nNumComboKeyIndex[s];
  Json& toggles = scheme["toggleHotkeys"] = Json::object();
  for (const ToggleField& toggle : kToggleFields)
    toggles[toggle.element] = JsonKey((c.*toggle.field)[s]);
  scheme["quickChatIndex"] = c.m_nQuickChatIndex[s];
  Json& chats = scheme["quickChat"] = Json::array();
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    std::string text;
    c.GetQuickChatMsg(s, slot, text);
    // The message goes in without Printable, and an empty slot stays an empty string, so the array
    // index is the slot number.
    chats.push_back(text);
  }
  return scheme;
}

// A row of 0 or less counts as no known position and gives an empty text, so callers can append
// the result without a test.
std::string Where(const KeyFileReport& report) {
  if (report.row <= 0) return "";
  return " (line " + std::to_string(report.row) + ", column " + std::to_string(report.column) + ")";
}

// A file that does not load shows nothing: report why, as an I/O or an invalid-file error.
int NeedLoadedToShow(const ConfigFile& file) {
  return NeedLoaded(file, "does not load: " + file.report.fault + Where(file.report) +
                              "; the module would use the defaults");
}

}  // namespace

// Writes the general lines and then each scheme in index order. Refused keys only add a note at
// the end: the exit code stays kExitDone, and CheckCommand is the one that turns them into a
// failure.
int ShowCommand(const ConfigFile& file, std::ostream& out) {
  // A code other than 0 ends the command before anything is written or the configuration is read.
  if (const int code = NeedLoadedToShow(file)) return code;
  const CKeyConfig& c = file.config;
  out << "File: " << Printable(file.path) << "\n";
  out << "Remapping: " << OnOff(c.m_bEnable) << "\n";
  out << "Current scheme: " << c.m_nCurScheme;
  // Empty when the dialog's resource library is not there; the parentheses are then dropped and
  // the bare number remains.
  const std::string name = SchemeName(c.m_nCurScheme);
  out << (name.empty() ? "" : " (" + name + ")") << "\n";
  out << "Last save: " << StampText(c.m_nLastSaveTime) << "\n";
  for (int s = 0; s < CKeyConfig::kSchemes; ++s) ShowScheme(c, s, out);
  if (!file.report.refused.empty())
    out << "\nNote: " << file.report.refused.size()
        << " key(s) of the file were refused and load as no key; see keyforge check.\n";
  return kExitDone;
}

// The whole document is built in memory and written in one call at the end. refusedKeys is a
// count; the keys themselves are listed by CheckCommand.
int JsonCommand(const ConfigFile& file, std::ostream& out) {
  if (const int code = NeedLoadedToShow(file)) return code;
  const CKeyConfig& c = file.config;
  Json json{{"file", file.path},
            {"enable", c.m_bEnable},
            {"currentScheme", c.m_nCurScheme},
            {"lastSaveTime", c.m_nLastSaveTime},
            {"refusedKeys", file.report.refused.size()}};
  Json& schemes = json["schemes"] = Json::array();
  for (int s = 0; s < CKeyConfig::kSchemes; ++s) schemes.push_back(JsonScheme(c, s));
  WriteJson(json, out);
  return kExitDone;
}

// Asks for NeedOpened and not NeedLoaded, because a file that opens but does not load is a finding
// to report here. Such a file, a refused key and an altered value all end in kExitRefused; a file
// with none of them gives kExitDone.
int CheckCommand(const ConfigFile& file, std::ostream& out) {
  if (const int code = NeedOpened(file)) return code;
  if (!file.loaded) {
    out << Printable(file.path) << ": does not load: " << file.report.fault << Where(file.report)
        << "\n  The module resets the whole configuration to the defaults for this file.\n";
    return kExitRefused;
  }
  const auto& refused = file.report.refused;
  const auto& altered = file.report.altered;
  if (refused.empty() && altered.empty()) {
    out << Printable(file.path) << ": loads; no key is refused\n";
    return kExitDone;
  }
  // Both lists can have entries, in which case both blocks are printed, this one first.
  if (!altered.empty()) {
    out << Printable(file.path) << ": loads, but " << altered.size()
        << " value(s) load as something else than the file states (the settings show and save "
           "them so):\n";
    for (const std::string& what : altered) out << "  " << what << "\n";
  }
  // Altered values alone are enough for kExitRefused; leaving here avoids a heading that announces
  // 0 refused keys.
  if (refused.empty()) return kExitRefused;
  out << Printable(file.path) << ": loads, but " << refused.size()
      << " key(s) are refused and load as no key:\n";
  for (const RefusedKey& r : refused) {
    // A HotKey value holds two keys in 32 bits and has to be split before it can be named; the
    // value of any other element is named as one key.
    const std::string key = r.element == "HotKey"
                                ? KeyLabel(r.value >> 16) + " -> " + KeyLabel(r.value & 0xFFFF)
                                : KeyLabel(r.value);
    // A negative slot means that the element has no id, so that part is left out.
    out << "  scheme " << r.scheme << ", " << r.element
        << (r.slot >= 0 ? " id " + std::to_string(r.slot) : "") << ": " << key << " — "
        << KeyUseEnglish(file.config, r.scheme, r.conflict) << "\n";
  }
  return kExitRefused;
}
