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

// Export writes this number and Read accepts no other, so raising it makes import refuse the files
// written before.
constexpr int kSchemeJsonVersion = 1;
// The position is the slot: Read stores "c" at v.combo[2], and SchemeJson writes Key_C under it.
const char* const kComboNames[4] = {"a", "b", "c", "d"};
// The members of "item" and "mouse": the slots' names.
const char* ItemName(size_t i) {
  return kItemSlotFields[i].digit;
}
const char* MouseName(size_t i) {
  return kMouseSlotFields[i].name;
}
// A plain function, like ItemName and MouseName, so that Keys can take each of them by pointer.
const char* ComboName(size_t i) {
  return kComboNames[i];
}

// A key as people write it when that text reads back as exactly this value ("CTRL + Alt + Q",
// "none"); otherwise its number.
OrderedJson KeyJson(uint32_t value) {
  const KeyValue key = static_cast<KeyValue>(value);
  if (key == KEY_NONE) return "none";
  std::u16string text;
  KeyValue parsed;
  if (GetHotKeyText(text, key) && ParseKeyText(WideToUtf8(text), parsed) && parsed == key)
    return WideToUtf8(text);
  // A plain number, which SchemeReader::Key takes back through its number branch.
  return key;
}

// A message as a string, or as its bytes when it is not UTF-8 (a message cut inside a
// character), so that every message comes back byte for byte.
OrderedJson MessageJson(const std::string& text) {
  if (IsUtf8(text)) return text;
  OrderedJson bytes = OrderedJson::array();
  // Going through unsigned char keeps bytes above 127 positive: 0xC3 is written as 195, which
  // Message accepts, where a signed char would give -61.
  for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

// Members come out in the order they are first assigned here, because ordered_json keeps insertion
// order. Lists are filled by slot number, so a value's position in "hero", "remap" or "chat" is
// its slot when it is read back.
OrderedJson SchemeJson(const CKeyConfig& c, int s) {
  OrderedJson j;
  j["version"] = kSchemeJsonVersion;
  KeyValue key = KEY_NONE;
  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot) {
    c.GetHeroSkillKey(s, slot, key);
    j["hero"].push_back(KeyJson(key));
  }
  for (const ItemSlotField& item : kItemSlotFields) {
    c.GetItemKey(s, item.vk, key);
    j["item"][item.digit] = KeyJson(key);
  }
  for (size_t slot = 0; slot < kMouseSlotCount; ++slot) {
    c.GetMouseKey(s, static_cast<int>(slot), key);
    j["mouse"][kMouseSlotFields[slot].name] = KeyJson(key);
  }
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot) {
    uint32_t pair = CKeyConfig::kNoHotKey;
    c.GetHotKey(s, slot, pair);
    // A pair holds the source key in its upper 16 bits and the destination in its lower 16:
    // 0x00510057 gives src 0x51 and dest 0x57. Read packs them the same way.
    j["remap"].push_back({{"src", KeyJson(pair >> 16)}, {"dest", KeyJson(pair & 0xFFFF)}});
  }
  const ComboKeyValue& combo = c.m_ComboKey[s];
  const KeyValue comboKeys[4] = {combo.Key_A, combo.Key_B, combo.Key_C, combo.Key_D};
  for (int i = 0; i < 4; ++i) j["combo"][ComboName(i)] = KeyJson(comboKeys[i]);
  for (const OptionField& option : kOptionFields) j["option"][option.name] = (c.*option.field)[s];
  const int preset = c.m_nNumComboKeyIndex[s];
  // A negative index means no preset and becomes null, which Read turns back into -1.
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
  // Returning false ends sax_parse with false while tooDeep stays clear, so ReadSchemeJson says
  // "not JSON".
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
  // Tells apart the two reasons for sax_parse to return false: nesting past the limit, or text
  // that is not JSON.
  bool tooDeep = false;

 private:
  bool Open() {
    // Counts the lists and objects now open. With a limit of 16 the 17th one sets tooDeep, and the
    // false returned stops the parse at that bracket.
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
  // Both bounds are included, and value is left alone on failure. A number written 3.0 is a float
  // to the parser and is refused. One of 2^63 or more turns negative in get<int64_t>() and fails
  // against low, which is 0 in each call here.
  static bool Integer(const Json& j, int low, int high, int& value) {
    if (!j.is_number_integer() || j.get<int64_t>() < low || j.get<int64_t>() > high) return false;
    value = static_cast<int>(j.get<int64_t>());
    return true;
  }
  bool Read(const Json& j, SchemeValues& v);
  std::string error;

 private:
  // Returns false so that a check can end in "|| Fail(...)". Later faults don't replace the first,
  // which lets Read go on after a bad list and still report that one.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool Key(const Json& j, const std::string& where, KeyValue& key);
  bool Array(const Json& j, const char* name, size_t size);
  bool Object(const Json& j, const char* name);
  // The keys of object `name`, each member named by names(i) for i below `count`.
  bool Keys(const Json& j, const char* name, const char* (*names)(size_t), size_t count,
            KeyValue* keys);
  bool Message(const Json& j, const std::string& where, std::string& text);
};

// A text goes through ReadKey and a number through SettableKey, so a key given as a number is
// still checked for being one that may be set. Both leave their reason in why, and where names the
// member in the message.
bool SchemeReader::Key(const Json& j, const std::string& where, KeyValue& key) {
  std::string why;
  if (j.is_string()) return ReadKey(j.get<std::string>(), key, why) || Fail(where, why);
  int value;
  if (!Integer(j, 0, 0xFFFF, value))
    return Fail(where, "a key is a text such as \"CTRL + Q\" or a number up to 65535");
  key = static_cast<KeyValue>(value);
  return SettableKey(std::to_string(value), key, why) || Fail(where, why);
}

// False means either that the member is absent, with error untouched, or that it is no list of
// this size, with error set. Read skips its loop in both cases and tells them apart at its end.
// The contains test must come first, since operator[] on a const value needs an existing member.
bool SchemeReader::Array(const Json& j, const char* name, size_t size) {
  if (!j.contains(name)) return false;
  if (j[name].is_array() && j[name].size() == size) return true;
  return Fail(name, "must be a list of " + std::to_string(size));
}

// False has the same two meanings as in Array: absent, or present with the wrong type and a fault
// kept.
bool SchemeReader::Object(const Json& j, const char* name) {
  if (!j.contains(name)) return false;
  return j[name].is_object() || Fail(name, "must be an object");
}

bool SchemeReader::Keys(const Json& j, const char* name, const char* (*names)(size_t), size_t count,
                        KeyValue* keys) {
  // An absent object counts as success and leaves keys as they were; one of the wrong type fails.
  // A fault kept earlier, such as a "hero" list of the wrong length, also gives false here, and
  // Read then stops with that first fault.
  if (!Object(j, name)) return error.empty();
  for (const auto& item : j[name].items()) {
    const std::string member = item.key();
    const Json& value = item.value();
    // The member's position among the names is its index in keys: for "combo", member "c" stops at
    // 2 and fills keys[2]. Slots whose member is left out keep the value they had.
    size_t at = 0;
    while (at < count && member != names(at)) ++at;
    if (at == count) return Fail(std::string(name) + "." + member, "unknown member");
    if (!Key(value, std::string(name) + "." + member, keys[at])) return false;
  }
  return true;
}

bool SchemeReader::Message(const Json& j, const std::string& where, std::string& text) {
  if (j.is_string()) {
    text = j.get<std::string>();
    return true;
  }
  if (!j.is_array()) return Fail(where, "a message is a text or a list of bytes");
  // Bytes are appended below, so earlier text has to go first. The list [195, 169] becomes a
  // string of two bytes; they needn't form valid UTF-8, since this form exists for messages that
  // don't.
  text.clear();
  for (const Json& byte : j) {
    int value;
    if (!Integer(byte, 0, 255, value)) return Fail(where, "a byte is a number from 0 to 255");
    text += static_cast<char>(value);
  }
  return true;
}

// Fills v as it goes, so after a false return v may hold part of the scheme. The version is tested
// before the other members, so a file with another version is refused for that and not for a
// member unknown here.
bool SchemeReader::Read(const Json& j, SchemeValues& v) {
  if (!j.is_object()) return Fail("the file", "not a JSON object");
  if (!j.contains("version") || j["version"] != kSchemeJsonVersion)
    return Fail("version", "this tool reads version " + std::to_string(kSchemeJsonVersion));
  static const char* const kMembers[] = {"version", "hero",     "item",   "mouse",
                                         "remap",   "combo",    "option", "preset",
                                         "toggle",  "chatkeys", "chat"};
  // Without this check a misspelled member would pass as left out, and its values would quietly
  // stay at their defaults.
  for (const auto& item : j.items())
    if (std::find_if(std::begin(kMembers), std::end(kMembers),
                     [&](const char* n) { return item.key() == n; }) == std::end(kMembers))
      return Fail(item.key(), "unknown member");
  if (Array(j, "hero", std::size(v.hero)))
    for (size_t i = 0; i < std::size(v.hero); ++i)
      if (!Key(j["hero"][i], "hero." + std::to_string(i), v.hero[i])) return false;
  if (!Keys(j, "item", ItemName, kItemSlotCount, v.item) ||
      !Keys(j, "mouse", MouseName, kMouseSlotCount, v.mouse) ||
      !Keys(j, "combo", ComboName, std::size(kComboNames), v.combo))
    return false;
  if (Array(j, "remap", std::size(v.remap))) {
    for (size_t i = 0; i < std::size(v.remap); ++i) {
      const Json& pair = j["remap"][i];
      const std::string where = "remap." + std::to_string(i);
      // A pair may leave out src or dest; the missing one stays no key.
      KeyValue src = KEY_NONE, dest = KEY_NONE;
      if (!pair.is_object()) return Fail(where, "must be an object with src and dest");
      for (const auto& [member, value] : pair.items())
        if (member != "src" && member != "dest")
          return Fail(where + "." + member, "unknown member");
      if ((pair.contains("src") && !Key(pair["src"], where + ".src", src)) ||
          (pair.contains("dest") && !Key(pair["dest"], where + ".dest", dest)))
        return false;
      // The cast widens src to 32 unsigned bits before the shift: src 0x51 and dest 0x57 give
      // 0x00510057.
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
      // v.option runs parallel to kOptionFields, so the position of the matched row is the index.
      // v.toggle follows kToggleFields in the same way.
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
  // A wrong "hero", "remap" or "chat" list, or an "option" or "toggle" that is no object, only
  // skipped its block above; here its kept fault makes the read fail.
  return error.empty();
}

}  // namespace

std::string SchemeJsonText(const CKeyConfig& c, int s) {
  return SchemeJson(c, s).dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

// Parses twice: DepthCheck first walks the text without building a value, and only text that
// passes is built into a tree and read.
bool ReadSchemeJson(const std::string& text, SchemeValues& values, std::string& error) {
  DepthCheck depth;
  if (!Json::sax_parse(text, &depth)) {
    error = depth.tooDeep ? "lists and objects nest deeper than " +
                                std::to_string(kMaxSchemeJsonDepth) + " levels"
                          : "not JSON";
    return false;
  }
  // The last argument turns exceptions off, so a failed parse gives a discarded value, tested
  // next.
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
