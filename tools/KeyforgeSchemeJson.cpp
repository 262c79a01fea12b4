// A scheme as JSON and back. Export builds an ordered JSON value (members in the order people
// read them); import parses into the plain JSON value, whose objects are search trees, so that
// an object of many members reads in time n log n.
#include "KeyforgeSchemeJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <iterator>

#include "KeyforgeEscape.h"
#include "KeyforgeWords.h"
#include "config/KeyUseText.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

constexpr int kSchemeJsonVersion = 1;
// Item slots by their keypad digit, in the order of CKeyConfig::m_nItemSlotVk.
const char* const kItemNames[CKeyConfig::kItemSlots] = {"7", "8", "4", "5", "1", "2"};
const char* const kMouseNames[CKeyConfig::kMouseSlots] = {"wheelup", "middle", "wheeldown"};
const char* const kComboNames[4] = {"a", "b", "c", "d"};

// A key as people write it when that text reads back as exactly this value ("CTRL + Alt + Q",
// "none"); otherwise its number.
OrderedJson KeyJson(uint32_t value) {
  const KeyValue key = static_cast<KeyValue>(value);
  if (key == KEY_NONE) return "none";
  std::u16string text;
  KeyValue parsed;
  if (GetHotKeyText(text, key) && ParseKeyText(WideToUtf8(text), parsed) && parsed == key)
    return WideToUtf8(text);
  return key;
}

// A message as a string, or as its bytes when it is not UTF-8 (a message cut inside a
// character), so that every message comes back byte for byte.
OrderedJson MessageJson(const std::string& text) {
  if (IsUtf8(text)) return text;
  OrderedJson bytes = OrderedJson::array();
  for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

OrderedJson SchemeJson(const CKeyConfig& c, int s) {
  OrderedJson j;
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
  j["preset"] = preset < 0 ? OrderedJson(nullptr) : OrderedJson(preset);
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

// Refuses a text nested deeper than the limit before it is parsed: the parse itself keeps no
// stack, but a deep value would be copied and compared by recursion.
class DepthCheck : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
  bool tooDeep = false;

 private:
  bool Open() {
    tooDeep = ++depth_ > kMaxSchemeJsonDepth;
    return !tooDeep;
  }
  bool Close() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

// Reads the parsed JSON of a scheme. The first fault is kept in `error`.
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
  std::string why;
  if (j.is_string()) return ReadKey(j.get<std::string>(), key, why) || Fail(where, why);
  int value;
  if (!Integer(j, 0, 0xFFFF, value))
    return Fail(where, "a key is a text such as \"CTRL + Q\" or a number up to 65535");
  key = static_cast<KeyValue>(value);
  return SettableKey(std::to_string(value), key, why) || Fail(where, why);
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
  for (const auto& item : j[name].items()) {
    const std::string member = item.key();
    const Json& value = item.value();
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
    for (const auto& item : j["option"].items()) {
      const std::string member = item.key();
      const Json& value = item.value();
      const auto at = std::find_if(std::begin(kOptionFields), std::end(kOptionFields),
                                   [&](const OptionField& f) { return member == f.name; });
      if (at == std::end(kOptionFields)) return Fail("option." + member, "unknown option");
      if (!value.is_boolean()) return Fail("option." + member, "must be true or false");
      v.option[at - std::begin(kOptionFields)] = value.get<bool>();
    }
  }
  if (Object(j, "toggle")) {
    for (const auto& item : j["toggle"].items()) {
      const std::string member = item.key();
      const Json& value = item.value();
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

}  // namespace

std::string SchemeJsonText(const CKeyConfig& c, int s) {
  return SchemeJson(c, s).dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

bool ReadSchemeJson(const std::string& text, SchemeValues& values, std::string& error) {
  DepthCheck depth;
  if (!Json::sax_parse(text, &depth)) {
    error = depth.tooDeep ? "lists and objects nest deeper than " +
                                std::to_string(kMaxSchemeJsonDepth) + " levels"
                          : "not JSON";
    return false;
  }
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return false;
  }
  SchemeReader reader;
  if (reader.Read(j, values)) return true;
  error = reader.error;
  return false;
}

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
  // The messages too: one the file cannot keep leaves its slot empty, as a refused key does.
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) c.SetQuickChatMsg(s, slot, "");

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
