// export, import and copy: one scheme as JSON, and a scheme taken back from JSON through the
// same validating setters as the settings dialog.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "KeyforgeGuard.h"
#include "KeyforgeTool.h"
#include "config/KeyConfigFields.h"
#include "config/KeyUseText.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSchemeJsonVersion = 1;
// Item slots by their keypad digit, in the order of CKeyConfig::m_nItemSlotVk.
const char* const kItemNames[CKeyConfig::kItemSlots] = {"7", "8", "4", "5", "1", "2"};
const char* const kMouseNames[CKeyConfig::kMouseSlots] = {"wheelup", "middle", "wheeldown"};
const char* const kComboNames[4] = {"a", "b", "c", "d"};

// A key as people write it when that text reads back as exactly this value ("CTRL + Alt + Q",
// "none"); otherwise its number.
Json KeyJson(uint32_t value) {
  const KeyValue key = static_cast<KeyValue>(value);
  if (key == KEY_NONE) return "none";
  std::u16string text;
  KeyValue parsed;
  if (GetHotKeyText(text, key) && ParseKeyText(WideToUtf8(text), parsed) && parsed == key)
    return WideToUtf8(text);
  return key;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return Utf8ToWide(text).size() > 0 || text.empty();
}

// A message as a string, or as its bytes when it is not UTF-8 (a message cut inside a
// character), so that every message comes back byte for byte.
Json MessageJson(const std::string& text) {
  if (IsUtf8(text)) return text;
  Json bytes = Json::array();
  for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

Json SchemeJson(const CKeyConfig& c, int s) {
  Json j;
  j["version"] = kSchemeJsonVersion;
  KeyValue key = KEY_NONE;
  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot) {
    c.GetHeroSkillKey(s, slot, key);
    j["hero"].push_back(KeyJson(key));
  }
  for (int i = 0; i < CKeyConfig::kItemSlots; ++i) {
    c.GetItemKey(s, c.m_nItemSlotVk[i], key);
    j["item"][kItemNames[i]] = KeyJson(key);
  }
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot) {
    c.GetMouseKey(s, slot, key);
    j["mouse"][kMouseNames[slot]] = KeyJson(key);
  }
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot) {
    uint32_t pair = CKeyConfig::kNoHotKey;
    c.GetHotKey(s, slot, pair);
    j["remap"].push_back({{"src", KeyJson(pair >> 16)}, {"dest", KeyJson(pair & 0xFFFF)}});
  }
  const ComboKeyValue& combo = c.m_ComboKey[s];
  const KeyValue comboKeys[4] = {combo.Key_A, combo.Key_B, combo.Key_C, combo.Key_D};
  for (int i = 0; i < 4; ++i) j["combo"][kComboNames[i]] = KeyJson(comboKeys[i]);
  for (const OptionField& option : kOptionFields) j["option"][option.name] = (c.*option.field)[s];
  const int preset = c.m_nNumComboKeyIndex[s];
  j["preset"] = preset < 0 ? Json(nullptr) : Json(preset);
  for (const ToggleField& toggle : kToggleFields)
    j["toggle"][toggle.element] = KeyJson((c.*toggle.field)[s]);
  j["chatkeys"] = c.m_nQuickChatIndex[s];
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    std::string text;
    c.GetQuickChatMsg(s, slot, text);
    j["chat"].push_back(MessageJson(text));
  }
  return j;
}

// The values of a scheme read from JSON, before any of them is applied.
struct SchemeValues {
  KeyValue hero[CKeyConfig::kHeroSkillSlots];
  KeyValue item[CKeyConfig::kItemSlots];
  KeyValue mouse[CKeyConfig::kMouseSlots];
  uint32_t remap[CKeyConfig::kHotKeySlots];
  KeyValue combo[4];
  bool option[std::size(kOptionFields)] = {};
  KeyValue toggle[std::size(kToggleFields)];
  int preset = -1;
  int chatKeys = 1;
  std::string chat[CKeyConfig::kQuickChatSlots];

  SchemeValues() {
    std::fill(std::begin(hero), std::end(hero), KEY_NONE);
    std::fill(std::begin(item), std::end(item), KEY_NONE);
    std::fill(std::begin(mouse), std::end(mouse), KEY_NONE);
    std::fill(std::begin(remap), std::end(remap), CKeyConfig::kNoHotKey);
    std::fill(std::begin(combo), std::end(combo), KEY_NONE);
    std::fill(std::begin(toggle), std::end(toggle), KEY_NONE);
  }
};

// Reads the JSON of a scheme; every member but "version" may be left out (no key, off, no
// message, no preset, the Alt+F1..F8 chat keys). The first fault is kept in `error`.
class SchemeReader {
 public:
  static bool Integer(const Json& j, int low, int high, int& value) {
    if (!j.is_number_integer() || j.get<int64_t>() < low || j.get<int64_t>() > high) return false;
    value = static_cast<int>(j.get<int64_t>());
    return true;
  }
  bool Read(const Json& j, SchemeValues& v);
  std::string error;

 private:
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool Key(const Json& j, const std::string& where, KeyValue& key);
  bool Array(const Json& j, const char* name, size_t size);
  bool Object(const Json& j, const char* name);
  template <size_t N>
  bool Keys(const Json& j, const char* name, const char* const (&names)[N], KeyValue* keys);
  bool Message(const Json& j, const std::string& where, std::string& text);
};

bool SchemeReader::Key(const Json& j, const std::string& where, KeyValue& key) {
  if (j.is_string()) {
    if (ParseKeyText(j.get<std::string>(), key)) return true;
    return Fail(where, "\"" + j.get<std::string>() + "\" is not a key");
  }
  int value;
  if (Integer(j, 0, 0xFFFF, value)) {
    key = static_cast<KeyValue>(value);
    return true;
  }
  return Fail(where, "a key is a text such as \"CTRL + Q\" or a number up to 65535");
}

bool SchemeReader::Array(const Json& j, const char* name, size_t size) {
  if (!j.contains(name)) return false;
  if (j[name].is_array() && j[name].size() == size) return true;
  return Fail(name, "must be a list of " + std::to_string(size));
}

bool SchemeReader::Object(const Json& j, const char* name) {
  if (!j.contains(name)) return false;
  return j[name].is_object() || Fail(name, "must be an object");
}

template <size_t N>
bool SchemeReader::Keys(const Json& j, const char* name, const char* const (&names)[N],
                        KeyValue* keys) {
  if (!Object(j, name)) return error.empty();
  for (const auto& [member, value] : j[name].items()) {
    const auto at = std::find_if(std::begin(names), std::end(names),
                                 [&](const char* n) { return member == n; });
    if (at == std::end(names)) return Fail(std::string(name) + "." + member, "unknown member");
    if (!Key(value, std::string(name) + "." + member, keys[at - std::begin(names)])) return false;
  }
  return true;
}

bool SchemeReader::Message(const Json& j, const std::string& where, std::string& text) {
  if (j.is_string()) {
    text = j.get<std::string>();
    return true;
  }
  if (!j.is_array()) return Fail(where, "a message is a text or a list of bytes");
  text.clear();
  for (const Json& byte : j) {
    int value;
    if (!Integer(byte, 0, 255, value)) return Fail(where, "a byte is a number from 0 to 255");
    text += static_cast<char>(value);
  }
  return true;
}

bool SchemeReader::Read(const Json& j, SchemeValues& v) {
  if (!j.is_object()) return Fail("the file", "not a JSON object");
  if (!j.contains("version") || j["version"] != kSchemeJsonVersion)
    return Fail("version", "this tool reads version " + std::to_string(kSchemeJsonVersion));
  static const char* const kMembers[] = {"version", "hero",     "item",   "mouse",
                                         "remap",   "combo",    "option", "preset",
                                         "toggle",  "chatkeys", "chat"};
  for (const auto& item : j.items())
    if (std::find_if(std::begin(kMembers), std::end(kMembers),
                     [&](const char* n) { return item.key() == n; }) == std::end(kMembers))
      return Fail(item.key(), "unknown member");
  if (Array(j, "hero", std::size(v.hero)))
    for (size_t i = 0; i < std::size(v.hero); ++i)
      if (!Key(j["hero"][i], "hero." + std::to_string(i), v.hero[i])) return false;
  if (!Keys(j, "item", kItemNames, v.item) || !Keys(j, "mouse", kMouseNames, v.mouse) ||
      !Keys(j, "combo", kComboNames, v.combo))
    return false;
  if (Array(j, "remap", std::size(v.remap))) {
    for (size_t i = 0; i < std::size(v.remap); ++i) {
      const Json& pair = j["remap"][i];
      const std::string where = "remap." + std::to_string(i);
      KeyValue src = KEY_NONE, dest = KEY_NONE;
      if (!pair.is_object()) return Fail(where, "must be an object with src and dest");
      for (const auto& [member, value] : pair.items())
        if (member != "src" && member != "dest")
          return Fail(where + "." + member, "unknown member");
      if ((pair.contains("src") && !Key(pair["src"], where + ".src", src)) ||
          (pair.contains("dest") && !Key(pair["dest"], where + ".dest", dest)))
        return false;
      v.remap[i] = static_cast<uint32_t>(src) << 16 | dest;
    }
  }
  if (Object(j, "option")) {
    for (const auto& [member, value] : j["option"].items()) {
      const auto at = std::find_if(std::begin(kOptionFields), std::end(kOptionFields),
                                   [&](const OptionField& f) { return member == f.name; });
      if (at == std::end(kOptionFields)) return Fail("option." + member, "unknown option");
      if (!value.is_boolean()) return Fail("option." + member, "must be true or false");
      v.option[at - std::begin(kOptionFields)] = value.get<bool>();
    }
  }
  if (Object(j, "toggle")) {
    for (const auto& [member, value] : j["toggle"].items()) {
      const auto at = std::find_if(std::begin(kToggleFields), std::end(kToggleFields),
                                   [&](const ToggleField& f) { return member == f.element; });
      if (at == std::end(kToggleFields)) return Fail("toggle." + member, "unknown toggle");
      if (!Key(value, "toggle." + member, v.toggle[at - std::begin(kToggleFields)])) return false;
    }
  }
  if (j.contains("preset")) {
    const Json& p = j["preset"];
    if (p.is_null())
      v.preset = -1;
    else if (!Integer(p, 0, CKeyConfig::kPresets - 1, v.preset))
      return Fail("preset", "must be null, 0, 1 or 2");
  }
  if (j.contains("chatkeys")) {
    if (!Integer(j["chatkeys"], 0, 1, v.chatKeys))
      return Fail("chatkeys", "must be 0 (Alt+1..8) or 1 (Alt+F1..F8)");
  }
  if (Array(j, "chat", std::size(v.chat)))
    for (size_t i = 0; i < std::size(v.chat); ++i)
      if (!Message(j["chat"][i], "chat." + std::to_string(i), v.chat[i])) return false;
  return error.empty();
}

// Puts the values into scheme `s`: the scheme is emptied, the quick-chat key set and the keypad
// preset are switched on while no key is bound, then every key goes through its validating
// setter. The conflict rules compare keys pair by pair, so the keys of a scheme that satisfied
// them satisfy them again in any order. Each refusal is added to `refused`.
void ApplyScheme(CKeyConfig& c, int s, const SchemeValues& v, std::vector<std::string>& refused) {
  auto refuse = [&](const std::string& where, uint32_t key) {
    refused.push_back(where + ": " + KeyLabel(key) + " is " +
                      KeyUseEnglish(c, s, c.FindKeyConflict(s, key)));
  };
  // A key without a virtual key clears its slot unchecked, as Backspace does in the dialog; a
  // validating call that accepts the key is followed by the plain store, since a setter leaves
  // a slot that already holds the same key untouched (a remap keeps its old Src half then).
  auto bind = [&](const std::string& where, uint32_t key, const std::function<bool(bool)>& set) {
    if (HasKey(key) && !set(true)) return refuse(where, key);
    set(false);
  };

  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
    c.SetHeroSkillKey(s, slot, KEY_NONE, false);
  for (int slotVk : c.m_nItemSlotVk) c.SetItemKey(s, slotVk, KEY_NONE, false);
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot)
    c.SetMouseKey(s, slot, KEY_NONE, false);
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
    c.SetHotKey(s, slot, CKeyConfig::kNoHotKey, false);
  c.SetComboKey(s, false, 0xFF00FF00, 0xFF00FF00);
  for (const ToggleField& toggle : kToggleFields) (c.*toggle.set)(s, KEY_NONE, false);
  c.SetNumComboKeyIndex(s, -1);

  if (!c.SetQuickChatIndex(s, v.chatKeys))
    refused.push_back("chatkeys: the set " + std::to_string(v.chatKeys) + " is refused");
  if (v.preset >= 0 && !c.SetNumComboKeyIndex(s, v.preset)) {
    for (KeyValue key : c.m_wNumComboPreset[v.preset])
      if (c.FindKeyConflict(s, key).use != KeyUse::None) {
        refuse("preset " + std::to_string(v.preset), key);
        break;
      }
  }

  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
    bind("hero." + std::to_string(slot), v.hero[slot],
         [&](bool check) { return c.SetHeroSkillKey(s, slot, v.hero[slot], check); });
  for (int i = 0; i < CKeyConfig::kItemSlots; ++i)
    bind(std::string("item.") + kItemNames[i], v.item[i],
         [&](bool check) { return c.SetItemKey(s, c.m_nItemSlotVk[i], v.item[i], check); });
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
    bind("remap." + std::to_string(slot) + ".dest", v.remap[slot] & 0xFFFF,
         [&](bool check) { return c.SetHotKey(s, slot, v.remap[slot], check); });
  const uint32_t first = v.combo[0] | static_cast<uint32_t>(v.combo[1]) << 16;
  const uint32_t second = v.combo[2] | static_cast<uint32_t>(v.combo[3]) << 16;
  bind("combo.d", v.combo[3], [&](bool check) { return c.SetComboKey(s, check, first, second); });
  for (size_t i = 0; i < std::size(kToggleFields); ++i)
    bind(std::string("toggle.") + kToggleFields[i].element, v.toggle[i],
         [&](bool check) { return (c.*kToggleFields[i].set)(s, v.toggle[i], check); });

  // The mouse keys last, so that a key that both a mouse slot and a trigger key hold (which the
  // rules refuse either way round) is reported as the mouse key's.
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot)
    bind(std::string("mouse.") + kMouseNames[slot], v.mouse[slot],
         [&](bool check) { return c.SetMouseKey(s, slot, v.mouse[slot], check); });

  for (size_t i = 0; i < std::size(kOptionFields); ++i)
    (c.*kOptionFields[i].field)[s] = v.option[i];
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    if (v.chat[slot].size() > CKeyConfig::kQuickChatMaxBytes)
      refused.push_back("chat." + std::to_string(slot) + ": longer than " +
                        std::to_string(CKeyConfig::kQuickChatMaxBytes) + " bytes (cut if taken)");
    if (!c.SetQuickChatMsg(s, slot, v.chat[slot]))
      refused.push_back("chat." + std::to_string(slot) + ": a message the file cannot keep");
  }
}

bool ParseScheme(int argc, char** argv, int at, int& scheme) {
  if (at >= argc) return false;
  char* end = nullptr;
  const long n = std::strtol(argv[at], &end, 10);
  if (*end || end == argv[at] || n < 0 || n >= CKeyConfig::kSchemes) return false;
  scheme = static_cast<int>(n);
  return true;
}

// Takes the values `source` makes from the file as read into scheme `s` and saves the file the
// module's way, under the same guard and check as set; or leaves the file as it is when a value
// is refused (unless `partial`).
int TakeScheme(ConfigFile& file, int s,
               const std::function<SchemeValues(const CKeyConfig&)>& source, bool partial,
               std::ostream& out) {
  if (!file.nameOk) return Fail(kExitUsage, file.path, NameFault(file.path));
  SaveGuard guard;
  std::string why;
  if (!guard.Lock(file, why)) return Fail(kExitUsage, file.path, why);
  if (const int code = NeedLoaded(file)) return code;
  const SchemeValues values = source(file.config);
  std::vector<std::string> refused;
  ApplyScheme(file.config, s, values, refused);
  for (const std::string& line : refused)
    std::cerr << "keyforge: " << Printable(file.path) << ": refused " << line << "\n";
  if (!refused.empty() && !partial)
    return Fail(kExitRefused, file.path,
                std::to_string(refused.size()) +
                    " value(s) refused; the file is not changed (--partial takes the rest)");
  if (const int code = SaveAndCompare(file, guard, file.config.m_nLastSaveTime)) return code;
  out << Printable(file.path) << ": scheme " << s << " "
      << (refused.empty() ? "taken whole" : "taken without the refused values") << "\n";
  return refused.empty() ? kExitDone : kExitRefused;
}

}  // namespace

int ExportCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out) {
  int scheme = -1;
  std::string output;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--scheme" && ParseScheme(argc, argv, i + 1, scheme))
      ++i;
    else if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else
      return Fail(kExitUsage, "", "export FILE --scheme N [-o OUT.json]: bad argument " + arg);
  }
  if (scheme < 0) return Fail(kExitUsage, "", "export needs --scheme 0, 1 or 2");
  if (const int code = NeedLoaded(file)) return code;
  const std::string text = SchemeJson(file.config, scheme).dump(2) + "\n";
  if (output.empty()) {
    out << text;
    return kExitDone;
  }
  const std::string fault = WriteNamedFile(output, text);
  return fault.empty() ? kExitDone : Fail(kExitUsage, output, fault);
}

int ImportCommand(ConfigFile& file, int argc, char** argv, std::ostream& out) {
  int scheme = -1;
  bool partial = false;
  std::string input;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--scheme" && ParseScheme(argc, argv, i + 1, scheme))
      ++i;
    else if (arg == "--partial")
      partial = true;
    else if (input.empty() && arg.rfind("--", 0) != 0)
      input = arg;
    else
      return Fail(kExitUsage, "",
                  "import FILE --scheme N IN.json [--partial]: bad argument " + arg);
  }
  if (scheme < 0 || input.empty())
    return Fail(kExitUsage, "", "import FILE --scheme N IN.json [--partial]");
  std::string text;
  if (const std::string fault = ReadNamedFile(input, text); !fault.empty())
    return Fail(kExitUsage, input, fault);
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return Fail(kExitUsage, input, "not JSON");
  SchemeValues values;
  SchemeReader reader;
  if (!reader.Read(j, values)) return Fail(kExitUsage, input, reader.error);
  return TakeScheme(
      file, scheme, [&](const CKeyConfig&) { return values; }, partial, out);
}

int CopyCommand(ConfigFile& file, int argc, char** argv, std::ostream& out) {
  int from = -1, to = -1;
  if (argc != 2 || !ParseScheme(argc, argv, 0, from) || !ParseScheme(argc, argv, 1, to))
    return Fail(kExitUsage, "", "copy FILE FROM TO (schemes 0, 1 or 2)");
  // The scheme as export writes it, read as import reads it.
  auto exported = [from](const CKeyConfig& config) {
    SchemeValues values;
    SchemeReader().Read(SchemeJson(config, from), values);
    return values;
  };
  return TakeScheme(file, to, exported, false, out);
}
