// The key configuration file: an XML document (TinyXML) with the global switches in the root
// KeyInfo, scheme 0 directly in it and schemes 1 and 2 in KeyInfo_1 and KeyInfo_2.
#include "config/KeyConfigFile.h"
#include "config/KeyConfigFields.h"

#include <tinyxml.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"

namespace {

using KeyMap = std::map<int, KeyValue>;
using KeyListSetter = bool (CKeyConfig::*)(int, int, KeyValue, bool);

// The three lists of single keys, in the order they are written.
struct KeyListField {
  const char* name;
  KeyMap (CKeyConfig::*map)[CKeyConfig::kSchemes];
  KeyListSetter set;
};
constexpr KeyListField kHeroSkillList = {"HeroSkillKey", &CKeyConfig::m_mapHeroSkillKey,
                                         &CKeyConfig::SetHeroSkillKey};
constexpr KeyListField kItemList = {"ItemKey", &CKeyConfig::m_mapItemKey, &CKeyConfig::SetItemKey};
constexpr KeyListField kMouseList = {"MouseKey", &CKeyConfig::m_mapMouseKey,
                                     &CKeyConfig::SetMouseKey};

constexpr const char* kComboKeyNames[] = {"Key_A", "Key_B", "Key_C", "Key_D"};

// Numbers are read the way atoi reads them: leading blanks, an optional sign, the digits, and
// nothing after them counts; no digits give 0. The value saturates instead of overflowing.
long long ParseNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = value > LLONG_MAX / 10 - 10 ? LLONG_MAX / 10 : value * 10 + (*text - '0');
  return negative ? -value : value;
}

// A key value keeps the low 16 bits of the number, without the Shift bit: captured keys never
// carry it, so a file that has it was not written by the settings.
KeyValue ParseKey(const char* text) {
  return static_cast<KeyValue>(static_cast<unsigned long long>(ParseNumber(text)) & 0xFFFF &
                               ~KEYMOD_SHIFT);
}

// The stamp is written unsigned; every 32-bit stamp reads back as written, and a negative one
// (from a writer that printed it signed) keeps its bits.
uint32_t ParseStamp(const char* text) {
  const long long value = ParseNumber(text);
  if (value < INT32_MIN) return 0;
  if (value > UINT32_MAX) return UINT32_MAX;
  return static_cast<uint32_t>(value);
}

// TinyXML condenses white space in text by default; the messages must keep theirs.
class KeepWhiteSpace {
 public:
  KeepWhiteSpace() : previous_(TiXmlBase::IsWhiteSpaceCondensed()) {
    TiXmlBase::SetCondenseWhiteSpace(false);
  }
  ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(previous_); }
  KeepWhiteSpace(const KeepWhiteSpace&) = delete;
  KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

 private:
  bool previous_;
};

std::u16string WidePath(const char* path) {
  if (!path || !*path) return {};
  return plat::MultiByteToWide(plat::GetACP(), plat::kMbErrInvalidChars, path)
      .value_or(std::u16string());
}

// ---- reading --------------------------------------------------------------------------------

class SchemeReader {
 public:
  SchemeReader(CKeyConfig& config, KeyFileReport* report) : config_(config), report_(report) {}

  bool Read(int scheme, const TiXmlElement* parent);
  // Records a structural fault at `where` (or `parent` when `where` is missing).
  bool Fault(const TiXmlNode* where, const std::string& what);

 private:
  const TiXmlElement* Child(const TiXmlElement* parent, const char* name);
  const char* Text(const TiXmlElement* element);
  bool SlotId(const TiXmlElement* element, int& id);
  void Refused(const char* element, int slot, uint32_t value, uint32_t trigger);
  // Reads the children `childName` of the list `listName`: each needs an id that `slots`
  // holds; `readSlot` reads the rest.
  template <typename Map, typename ReadSlot>
  bool ReadSlots(const TiXmlElement* parent, const char* listName, const char* childName,
                 const Map& slots, ReadSlot readSlot);
  bool ReadKeyList(const TiXmlElement* parent, const KeyListField& list);
  bool ReadHotKeys(const TiXmlElement* parent);
  bool ReadComboKey(const TiXmlElement* parent);
  bool ReadChats(const TiXmlElement* parent);

  CKeyConfig& config_;
  KeyFileReport* report_;
  int scheme_ = 0;
};

bool SchemeReader::Fault(const TiXmlNode* where, const std::string& what) {
  if (report_ && report_->fault.empty()) {
    report_->fault = what;
    if (where) {
      report_->row = where->Row();
      report_->column = where->Column();
    }
  }
  return false;
}

const TiXmlElement* SchemeReader::Child(const TiXmlElement* parent, const char* name) {
  const TiXmlElement* child = parent->FirstChildElement(name);
  if (!child) Fault(parent, std::string("<") + parent->Value() + "> has no <" + name + ">");
  return child;
}

const char* SchemeReader::Text(const TiXmlElement* element) {
  const char* text = element->GetText();
  if (!text) Fault(element, std::string("<") + element->Value() + "> has no text");
  return text;
}

// The id of a Key or Chat is its first attribute, whatever its name.
bool SchemeReader::SlotId(const TiXmlElement* element, int& id) {
  const TiXmlAttribute* first = element->FirstAttribute();
  if (!first) return Fault(element, std::string("<") + element->Value() + "> has no id");
  const long long value = ParseNumber(first->Value());
  id = value < INT_MIN || value > INT_MAX ? INT_MIN : static_cast<int>(value);
  return true;
}

void SchemeReader::Refused(const char* element, int slot, uint32_t value, uint32_t trigger) {
  if (report_)
    report_->refused.push_back(
        {scheme_, element, slot, value, config_.FindKeyConflict(scheme_, trigger)});
}

template <typename Map, typename ReadSlot>
bool SchemeReader::ReadSlots(const TiXmlElement* parent, const char* listName,
                             const char* childName, const Map& slots, ReadSlot readSlot) {
  const TiXmlElement* list = Child(parent, listName);
  if (!list) return false;
  for (const TiXmlElement* child = list->FirstChildElement(childName); child;
       child = child->NextSiblingElement(childName)) {
    int id;
    if (!SlotId(child, id)) return false;
    if (!slots.count(id))
      return Fault(child, std::string("<") + childName + "> of <" + listName + "> has id " +
                              std::to_string(id) + " out of range");
    if (!readSlot(child, id)) return false;
  }
  return true;
}

bool SchemeReader::ReadKeyList(const TiXmlElement* parent, const KeyListField& list) {
  return ReadSlots(parent, list.name, "Key", (config_.*list.map)[scheme_],
                   [&](const TiXmlElement* key, int id) {
                     const char* text = Text(key);
                     if (!text) return false;
                     const KeyValue value = ParseKey(text);
                     if (!(config_.*list.set)(scheme_, id, value, true)) {
                       Refused(list.name, id, value, value);
                       (config_.*list.set)(scheme_, id, KEY_NONE, false);
                     }
                     return true;
                   });
}

bool SchemeReader::ReadHotKeys(const TiXmlElement* parent) {
  return ReadSlots(
      parent, "HotKey", "Key", config_.m_mapHotKey[scheme_], [&](const TiXmlElement* key, int id) {
        const TiXmlElement* src = Child(key, "Src");
        const TiXmlElement* dest = src ? Child(key, "Dest") : nullptr;
        const char* srcText = dest ? Text(src) : nullptr;
        const char* destText = srcText ? Text(dest) : nullptr;
        if (!destText) return false;
        const uint32_t pair = static_cast<uint32_t>(ParseKey(srcText)) << 16 | ParseKey(destText);
        // Accepted pairs are stored whole, also when only the Src half changed.
        const bool accepted = config_.SetHotKey(scheme_, id, pair, true);
        if (!accepted) Refused("HotKey", id, pair, pair & 0xFFFF);
        config_.SetHotKey(scheme_, id, accepted ? pair : CKeyConfig::kNoHotKey, false);
        return true;
      });
}

bool SchemeReader::ReadComboKey(const TiXmlElement* parent) {
  const TiXmlElement* element = Child(parent, "ComboKey");
  if (!element) return false;
  KeyValue keys[4];
  for (int i = 0; i < 4; ++i) {
    const TiXmlElement* key = Child(element, kComboKeyNames[i]);
    const char* text = key ? Text(key) : nullptr;
    if (!text) return false;
    keys[i] = ParseKey(text);
  }
  const uint32_t first = keys[0] | static_cast<uint32_t>(keys[1]) << 16;
  const uint32_t second = keys[2] | static_cast<uint32_t>(keys[3]) << 16;
  const bool accepted = config_.SetComboKey(scheme_, true, first, second);
  if (!accepted) Refused("ComboKey", -1, keys[3], keys[3]);
  config_.SetComboKey(scheme_, false, accepted ? first : CKeyConfig::kNoHotKey,
                      accepted ? second : CKeyConfig::kNoHotKey);
  return true;
}

// A Chat without text is an empty message.
bool SchemeReader::ReadChats(const TiXmlElement* parent) {
  return ReadSlots(parent, "QuickChat", "Chat", config_.m_mapQuickChat[scheme_],
                   [&](const TiXmlElement* chat, int id) {
                     return config_.SetQuickChatMsg(scheme_, id,
                                                    chat->GetText() ? chat->GetText() : "");
                   });
}

// Reads one scheme's element set. The order matters: every validating setter judges a key
// against the keys of this scheme stored so far.
bool SchemeReader::Read(int scheme, const TiXmlElement* parent) {
  if (!parent || scheme < 0 || scheme >= CKeyConfig::kSchemes) return false;
  scheme_ = scheme;
  if (!ReadKeyList(parent, kHeroSkillList) || !ReadKeyList(parent, kMouseList) ||
      !ReadKeyList(parent, kItemList))
    return false;
  for (const OptionField& flag : kOptionFields) {
    const TiXmlElement* element = Child(parent, flag.element);
    const char* text = element ? Text(element) : nullptr;
    if (!text) return false;
    (config_.*flag.field)[scheme] = ParseNumber(text) == 1;
  }
  if (!ReadHotKeys(parent) || !ReadComboKey(parent)) return false;

  const TiXmlElement* element = Child(parent, "NumComboKeyIndex");
  const char* text = element ? Text(element) : nullptr;
  if (!text) return false;
  const long long preset = ParseNumber(text);
  config_.SetNumComboKeyIndex(scheme,
                              preset < -1 || preset > 2 ? INT_MIN : static_cast<int>(preset));

  for (const ToggleField& toggle : kToggleFields) {
    element = Child(parent, toggle.element);
    text = element ? Text(element) : nullptr;
    if (!text) return false;
    const KeyValue value = ParseKey(text);
    if (!(config_.*toggle.set)(scheme, value, true)) {
      Refused(toggle.element, -1, value, value);
      (config_.*toggle.set)(scheme, KEY_NONE, false);
    }
  }

  element = Child(parent, "QuickChatIndex");
  text = element ? Text(element) : nullptr;
  if (!text) return false;
  const long long chatSet = ParseNumber(text);
  config_.SetQuickChatIndex(scheme,
                            chatSet < 0 || chatSet > 1 ? INT_MIN : static_cast<int>(chatSet));
  return ReadChats(parent);
}

// ---- writing --------------------------------------------------------------------------------

TiXmlElement* AddElement(TiXmlNode* parent, const char* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// Numbers for element texts go through a bounded 256-byte buffer.
void AddText(TiXmlNode* element, long long value) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%lld", value);
  element->LinkEndChild(new TiXmlText(buffer));
}

void AddKeyText(TiXmlNode* element, uint32_t key) {
  AddText(element, key & 0xFFFF);
}

TiXmlElement* AddKey(TiXmlNode* parent, int id, uint32_t key) {
  TiXmlElement* element = AddElement(parent, "Key");
  element->SetAttribute("id", id);
  AddKeyText(element, key);
  return element;
}

void WriteScheme(const CKeyConfig& config, int s, TiXmlElement* parent) {
  TiXmlElement* list = AddElement(parent, kHeroSkillList.name);
  for (const auto& [slot, key] : config.m_mapHeroSkillKey[s]) AddKey(list, slot, key);
  list = AddElement(parent, kItemList.name);
  for (int slotVk : config.m_nItemSlotVk) {
    KeyValue key;
    if (config.GetItemKey(s, slotVk, key)) AddKey(list, slotVk, key);
  }
  list = AddElement(parent, kMouseList.name);
  for (const auto& [slot, key] : config.m_mapMouseKey[s]) AddKey(list, slot, key);
  for (const OptionField& flag : kOptionFields)
    AddText(AddElement(parent, flag.element), (config.*flag.field)[s] ? 1 : 0);

  list = AddElement(parent, "HotKey");
  for (const auto& [slot, pair] : config.m_mapHotKey[s]) {
    TiXmlElement* key = AddElement(list, "Key");
    key->SetAttribute("id", slot);
    AddKeyText(AddElement(key, "Src"), pair >> 16);
    AddKeyText(AddElement(key, "Dest"), pair & 0xFFFF);
  }
  TiXmlElement* combo = AddElement(parent, "ComboKey");
  const ComboKeyValue& keys = config.m_ComboKey[s];
  const KeyValue comboKeys[] = {keys.Key_A, keys.Key_B, keys.Key_C, keys.Key_D};
  for (int i = 0; i < 4; ++i) AddKeyText(AddElement(combo, kComboKeyNames[i]), comboKeys[i]);

  AddText(AddElement(parent, "NumComboKeyIndex"), config.m_nNumComboKeyIndex[s]);
  for (const ToggleField& toggle : kToggleFields)
    AddKeyText(AddElement(parent, toggle.element), (config.*toggle.field)[s]);
  AddText(AddElement(parent, "QuickChatIndex"), config.m_nQuickChatIndex[s]);

  list = AddElement(parent, "QuickChat");
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    TiXmlElement* chat = AddElement(list, "Chat");
    chat->SetAttribute("id", slot);
    std::string text;
    if (config.GetQuickChatMsg(s, slot, text)) chat->LinkEndChild(new TiXmlText(text));
  }
}

}  // namespace

bool ConvertConfigPath(const std::u16string& path, char (&name)[kMaxConfigFileName]) {
  std::memset(name, 0, sizeof name);
  if (path.empty()) return false;
  const unsigned cp = plat::GetACP();
  bool usedDefault = false;
  const int n =
      plat::WideCharToMultiByte(cp, 0, path.c_str(), -1, name, sizeof name, nullptr, &usedDefault);
  // The name must read back as the very same path: best-fit replacements, substitutions and
  // an embedded NUL all fail here.
  const bool exact = n > 0 && !usedDefault && WidePath(name) == path;
  if (!exact) std::memset(name, 0, sizeof name);
  return exact;
}

bool CKeyConfig::LoadFromFile(const char* path, const std::u16string& profilePath,
                              KeyFileReport* report) {
  m_strProfilePath = profilePath;
  ResetToDefaults();
  if (report) *report = KeyFileReport{};
  SchemeReader reader(*this, report);

  const std::u16string widePath = WidePath(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      widePath.empty() ? nullptr : plat::OpenFileW(widePath.c_str(), "rb"), &std::fclose);
  if (!file) return reader.Fault(nullptr, "cannot open the file");
  if (report) report->opened = true;

  KeepWhiteSpace keepWhiteSpace;
  auto document = std::make_shared<TiXmlDocument>();
  if (!document->LoadFile(file.get(), TIXML_ENCODING_UNKNOWN)) {
    reader.Fault(nullptr, std::string("not XML: ") + document->ErrorDesc());
    if (report) {
      report->row = document->ErrorRow();
      report->column = document->ErrorCol();
    }
    return false;
  }
  const TiXmlElement* root = document->FirstChildElement("KeyInfo");
  if (!root) return reader.Fault(document.get(), "no root element <KeyInfo>");

  const TiXmlAttribute* first = root->FirstAttribute();
  m_bEnable = first && ParseNumber(first->Value()) == 1;
  if (const char* index = root->Attribute("index")) {
    const long long scheme = ParseNumber(index);
    if (scheme >= 0 && scheme < kSchemes) m_nCurScheme = static_cast<int>(scheme);
  }

  bool ok = false;
  const TiXmlElement* stamp = root->FirstChildElement("LastSaveTime");
  if (!stamp || !stamp->GetText()) {
    reader.Fault(stamp ? stamp : root, "<LastSaveTime> is missing or has no text");
  } else {
    m_nLastSaveTime = ParseStamp(stamp->GetText());
    ok = reader.Read(0, root);
    for (int s = 1; ok && s < kSchemes; ++s) {
      const std::string name = "KeyInfo_" + std::to_string(s);
      if (const TiXmlElement* element = root->FirstChildElement(name.c_str()))
        ok = reader.Read(s, element);
    }
  }
  if (!ok) ResetToDefaults();
  return ok;
}

bool CKeyConfig::SaveToFile(const char* path, uint32_t saveStamp) {
  auto document = std::make_shared<TiXmlDocument>();
  document->LinkEndChild(new TiXmlDeclaration("1.0", "gb2312", ""));
  TiXmlElement* root = AddElement(document.get(), "KeyInfo");
  root->SetAttribute("enable", m_bEnable ? 1 : 0);
  root->SetAttribute("index", m_nCurScheme);
  m_nLastSaveTime = saveStamp;
  AddText(AddElement(root, "LastSaveTime"), m_nLastSaveTime);
  WriteScheme(*this, 0, root);
  for (int s = 1; s < kSchemes; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "KeyInfo_%d", s);
    WriteScheme(*this, s, AddElement(root, name));
  }

  const std::u16string widePath = WidePath(path);
  if (widePath.empty()) return false;
  TiXmlPrinter printer;
  document->Accept(&printer);
  return plat::WriteFileAtomically(widePath.c_str(), printer.CStr(), printer.Size());
}
