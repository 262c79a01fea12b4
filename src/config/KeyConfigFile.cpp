// The key configuration file: an XML document (TinyXML) with the global switches in the root
// KeyInfo, scheme 0 directly in it and schemes 1 and 2 in KeyInfo_1 and KeyInfo_2.
#include "config/KeyConfigFile.h"
#include "config/KeyConfigFields.h"
#include "config/KeyFileTinyXmlGuard.h"
#include "config/XmlBlankText.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "keys/KeyText.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/widefile.h"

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

// Every number of the file is read the way the C runtime's atoi reads it: leading blanks, an
// optional sign, the decimal digits, and nothing after them counts; no digits give 0. A value
// beyond [low, high] gives the nearer bound, as atoi gives INT_MAX or INT_MIN.
long long ParseNumber(const char* text, long long low = INT_MIN, long long high = INT_MAX) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;  // saturates far beyond both bounds
  for (; *text >= '0' && *text <= '9'; ++text)
    value = value > LLONG_MAX / 10 - 10 ? LLONG_MAX / 10 : value * 10 + (*text - '0');
  return std::clamp(negative ? -value : value, low, high);
}

// A key value keeps the low 16 bits of the number, without the Shift bit: captured keys never
// carry it, so a file that has it was not written by the settings.
KeyValue ParseKey(const char* text) {
  return static_cast<KeyValue>(static_cast<uint32_t>(ParseNumber(text)) & 0xFFFF & ~KEYMOD_SHIFT);
}

// The stamp is written unsigned, so it alone takes the unsigned range too: every 32-bit stamp
// reads back as written, and a negative one (from a writer that printed it signed) keeps its
// bits.
uint32_t ParseStamp(const char* text) {
  return static_cast<uint32_t>(ParseNumber(text, INT32_MIN, UINT32_MAX));
}

// TinyXML condenses white space in text by default; the messages must keep theirs.
class KeepWhiteSpace {
 public:
  KeepWhiteSpace() : m_bPrevious(TiXmlBase::IsWhiteSpaceCondensed()) {
    TiXmlBase::SetCondenseWhiteSpace(false);
  }
  ~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_bPrevious); }
  KeepWhiteSpace(const KeepWhiteSpace&) = delete;
  KeepWhiteSpace& operator=(const KeepWhiteSpace&) = delete;

 private:
  bool m_bPrevious;
};

std::u16string WidePath(const char* path) {
  if (!path || !*path) return {};
  return plat::MultiByteToWide(plat::GetACP(), plat::kMbErrInvalidChars, path)
      .value_or(std::u16string());
}

// ---- reading --------------------------------------------------------------------------------

}  // namespace

std::string FileErrorText(unsigned error) {
  switch (error) {
    case plat::kErrorFileNotFound:
      return "no such file";
    case plat::kErrorPathNotFound:
      return "no such folder";
    case plat::kErrorAccessDenied:
      return "access denied (no permission, or it is a folder)";
    case plat::kErrorBadFileType:
      return "not a regular file (a FIFO, socket or device)";
    case plat::kErrorSharingViolation:
      return "in use by another program";
    default:
      return WideToUtf8(plat::FormatErrorMessage(error));
  }
}

namespace {

// The file's bytes as TinyXML's own LoadFile hands them to its parser: cut at the first 0 byte,
// every CR LF and lone CR turned into LF; followed by the 0 bytes that the nesting walk needs.
// False with `fault` set when the file cannot be read or is larger than any key file.

bool ReadKeyFile(std::FILE* file, std::vector<char>& text, size_t& zeroAt, std::string& fault,
                 bool& readable) {
  readable = false;
  const long long length = plat::FileLength(file);
  if (length < 0) {
    fault = "cannot read the file: " + FileErrorText(plat::GetLastError());
    return false;
  }
  readable = true;
  if (length > kMaxKeyFileBytes) {
    fault = "the file has " + std::to_string(length) + " bytes; a key file has far fewer than " +
            std::to_string(kMaxKeyFileBytes);
    return false;
  }
  text.assign(static_cast<size_t>(length) + 1 + kXmlNestingPadding, '\0');
  if (length > 0 && std::fread(text.data(), 1, static_cast<size_t>(length), file) !=
                        static_cast<size_t>(length)) {
    fault = "cannot read the file: " + FileErrorText(plat::GetLastError());
    readable = false;
    return false;
  }
  zeroAt = std::strlen(text.data());
  if (zeroAt == static_cast<size_t>(length)) zeroAt = std::string::npos;
  char* out = text.data();
  for (const char* in = text.data(); *in; ++in) {
    if (*in == '\r' && in[1] == '\n') ++in;
    *out++ = *in == '\r' ? '\n' : *in;
  }
  std::fill(out, text.data() + text.size(), '\0');
  return true;
}

// What a file that holds no key configuration has instead, where its bytes show it: nothing,
// UTF-16 text, or a 0 byte that ends the text early. Empty when nothing stands out.
std::string ContentCause(const std::vector<char>& text, size_t zeroAt) {
  const auto* u = reinterpret_cast<const unsigned char*>(text.data());
  if (!u[0] && zeroAt == std::string::npos) return "the file is empty";
  if (zeroAt == 1 || (zeroAt == 0 && u[1] != 0) || (u[0] == 0xFF && u[1] == 0xFE) ||
      (u[0] == 0xFE && u[1] == 0xFF))
    return "the file is UTF-16 text; a key file is a byte file";
  if (zeroAt != std::string::npos)
    return "a 0 byte at byte " + std::to_string(zeroAt) + " ends the text (binary data?)";
  return "";
}

class SchemeReader {
 public:
  SchemeReader(CKeyConfig& config, KeyFileReport* report) : m_config(config), m_pReport(report) {}

  bool Read(int scheme, const TiXmlElement* parent);
  // Records a structural fault at `where` (or `parent` when `where` is missing).
  bool Fault(const TiXmlNode* where, const std::string& what);

 private:
  const TiXmlElement* Child(const TiXmlElement* parent, const char* name);
  const char* Text(const TiXmlElement* element);
  bool SlotId(const TiXmlElement* element, int& id);
  void Refused(const char* element, int slot, uint32_t value, uint32_t trigger);
  // A value that loads as something else than the file states.
  void Altered(const char* element, int slot, const std::string& what);
  // A key value of the file; a number that is no 16-bit key value without Shift is noted.
  KeyValue Key(const char* element, int slot, const char* text);
  // A key of the file through its validating setter: `set` asks it (and stores on success),
  // `clear` stores no key. A key refused only as one of the default chat keys Alt+F1..F8 waits,
  // as no key, for the scheme's own chat-key set (RetryChatKeys).
  void Take(const char* element, int slot, uint32_t value, uint32_t trigger,
            std::function<bool()> set, std::function<void()> clear);
  // Once the scheme's QuickChatIndex is read: with the Alt+1..8 set the waiting keys are taken
  // as if that set had held from the start, else they stay refused.
  void RetryChatKeys();
  // Reads the children `childName` of the list `listName`: each needs an id that `slots`
  // holds; `readSlot` reads the rest.
  template <typename Map, typename ReadSlot>
  bool ReadSlots(const TiXmlElement* parent, const char* listName, const char* childName,
                 const Map& slots, ReadSlot readSlot);
  bool ReadKeyList(const TiXmlElement* parent, const KeyListField& list);
  bool ReadHotKeys(const TiXmlElement* parent);
  bool ReadComboKey(const TiXmlElement* parent);
  bool ReadChats(const TiXmlElement* parent);

  struct WaitingKey {
    size_t reported;   // its entry in the report
    uint32_t trigger;  // the key the rules look at
    std::function<bool()> set;
  };

  CKeyConfig& m_config;
  KeyFileReport* m_pReport;
  int m_nScheme = 0;
  std::vector<WaitingKey> m_waiting;
};

bool SchemeReader::Fault(const TiXmlNode* where, const std::string& what) {
  if (m_pReport && m_pReport->fault.empty()) {
    m_pReport->fault = what;
    if (where) {
      m_pReport->row = where->Row();
      m_pReport->column = where->Column();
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
  id = static_cast<int>(ParseNumber(first->Value()));
  return true;
}

void SchemeReader::Refused(const char* element, int slot, uint32_t value, uint32_t trigger) {
  if (m_pReport)
    m_pReport->refused.push_back(
        {m_nScheme, element, slot, value, m_config.FindKeyConflict(m_nScheme, trigger)});
}

void SchemeReader::Altered(const char* element, int slot, const std::string& what) {
  if (m_pReport)
    m_pReport->altered.push_back("scheme " + std::to_string(m_nScheme) + ", " + element +
                                 (slot >= 0 ? " id " + std::to_string(slot) : "") + ": " + what);
}

KeyValue SchemeReader::Key(const char* element, int slot, const char* text) {
  const KeyValue value = ParseKey(text);
  const long long number = ParseNumber(text);
  if (number != value)
    Altered(element, slot, std::to_string(number) + " loads as key value " + std::to_string(value));
  return value;
}

void SchemeReader::Take(const char* element, int slot, uint32_t value, uint32_t trigger,
                        std::function<bool()> set, std::function<void()> clear) {
  if (set()) return;
  clear();
  // Reported in file order: a waiting key keeps its place in the report until it is taken.
  Refused(element, slot, value, trigger);
  if (m_config.FindKeyConflict(m_nScheme, trigger).use == KeyUse::QuickChatSet &&
      m_config.m_nQuickChatIndex[m_nScheme] == 1)
    m_waiting.push_back({m_pReport ? m_pReport->refused.size() - 1 : 0, trigger, std::move(set)});
}

void SchemeReader::RetryChatKeys() {
  std::vector<size_t> taken;
  for (WaitingKey& key : m_waiting) {
    if (m_config.m_nQuickChatIndex[m_nScheme] == 0 && key.set())
      taken.push_back(key.reported);
    else if (m_pReport)
      m_pReport->refused[key.reported].conflict = m_config.FindKeyConflict(m_nScheme, key.trigger);
  }
  m_waiting.clear();
  if (!m_pReport || taken.empty()) return;
  // The entries taken leave the report in one pass (`taken` is in file order).
  std::vector<RefusedKey>& refused = m_pReport->refused;
  size_t next = 0, kept = taken.front();
  for (size_t i = taken.front(); i < refused.size(); ++i) {
    if (next < taken.size() && taken[next] == i)
      ++next;
    else
      refused[kept++] = std::move(refused[i]);
  }
  refused.resize(kept);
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
  return ReadSlots(parent, list.name, "Key", (m_config.*list.map)[m_nScheme],
                   [&](const TiXmlElement* key, int id) {
                     const char* text = Text(key);
                     if (!text) return false;
                     const KeyValue value = Key(list.name, id, text);
                     const int scheme = m_nScheme;
                     Take(
                         list.name, id, value, value,
                         [&config = m_config, &list, scheme, id, value] {
                           return (config.*list.set)(scheme, id, value, true);
                         },
                         [&config = m_config, &list, scheme, id] {
                           (config.*list.set)(scheme, id, KEY_NONE, false);
                         });
                     return true;
                   });
}

bool SchemeReader::ReadHotKeys(const TiXmlElement* parent) {
  return ReadSlots(
      parent, "HotKey", "Key", m_config.m_mapHotKey[m_nScheme],
      [&](const TiXmlElement* key, int id) {
        const TiXmlElement* src = Child(key, "Src");
        const TiXmlElement* dest = src ? Child(key, "Dest") : nullptr;
        const char* srcText = dest ? Text(src) : nullptr;
        const char* destText = srcText ? Text(dest) : nullptr;
        if (!destText) return false;
        const uint32_t pair =
            static_cast<uint32_t>(Key("HotKey", id, srcText)) << 16 | Key("HotKey", id, destText);
        // Accepted pairs are stored whole, also when only the Src half changed.
        CKeyConfig& config = m_config;
        const int scheme = m_nScheme;
        Take(
            "HotKey", id, pair, pair & 0xFFFF,
            [&config, scheme, id, pair] {
              return config.SetHotKey(scheme, id, pair, true) &&
                     config.SetHotKey(scheme, id, pair, false);
            },
            [&config, scheme, id] { config.SetHotKey(scheme, id, CKeyConfig::kNoHotKey, false); });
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
    keys[i] = Key("ComboKey", -1, text);
  }
  const uint32_t first = keys[0] | static_cast<uint32_t>(keys[1]) << 16;
  const uint32_t second = keys[2] | static_cast<uint32_t>(keys[3]) << 16;
  CKeyConfig& config = m_config;
  const int scheme = m_nScheme;
  Take(
      "ComboKey", -1, keys[3], keys[3],
      [&config, scheme, first, second] {
        return config.SetComboKey(scheme, true, first, second) &&
               config.SetComboKey(scheme, false, first, second);
      },
      [&config, scheme] {
        config.SetComboKey(scheme, false, CKeyConfig::kNoHotKey, CKeyConfig::kNoHotKey);
      });
  return true;
}

// A Chat without text is an empty message.
bool SchemeReader::ReadChats(const TiXmlElement* parent) {
  return ReadSlots(parent, "QuickChat", "Chat", m_config.m_mapQuickChat[m_nScheme],
                   [&](const TiXmlElement* chat, int id) {
                     const std::string text = chat->GetText() ? chat->GetText() : "";
                     m_config.SetQuickChatMsg(m_nScheme, id, text);
                     if (text.size() > CKeyConfig::kQuickChatMaxBytes)
                       Altered("Chat", id, "is cut to its first 42 bytes");
                     return true;
                   });
}

// Reads one scheme's element set. The order matters: every validating setter judges a key
// against the keys of this scheme stored so far, and against the chat-key set Alt+F1..F8 until
// QuickChatIndex is read; keys refused only for that set are tried again once the scheme's own
// set is known. So a file keeps every key the setters let the player bind with either set,
// and a file whose keys keep its chat-key set from being switched on loads as before.
bool SchemeReader::Read(int scheme, const TiXmlElement* parent) {
  if (!parent || scheme < 0 || scheme >= CKeyConfig::kSchemes) return false;
  m_nScheme = scheme;
  if (!ReadKeyList(parent, kHeroSkillList) || !ReadKeyList(parent, kMouseList) ||
      !ReadKeyList(parent, kItemList))
    return false;
  for (const OptionField& flag : kOptionFields) {
    const TiXmlElement* element = Child(parent, flag.element);
    const char* text = element ? Text(element) : nullptr;
    if (!text) return false;
    (m_config.*flag.field)[scheme] = ParseNumber(text) == 1;
  }
  if (!ReadHotKeys(parent) || !ReadComboKey(parent)) return false;

  const TiXmlElement* element = Child(parent, "NumComboKeyIndex");
  const char* text = element ? Text(element) : nullptr;
  if (!text) return false;
  const long long preset = ParseNumber(text);
  m_config.SetNumComboKeyIndex(scheme,
                               preset < -1 || preset > 2 ? INT_MIN : static_cast<int>(preset));
  if (m_config.m_nNumComboKeyIndex[scheme] != preset)
    Altered("NumComboKeyIndex", -1,
            std::to_string(preset) + " loads as " +
                std::to_string(m_config.m_nNumComboKeyIndex[scheme]) +
                (preset >= 0 && preset <= 2 ? " (one of its keys is in use)" : ""));

  for (const ToggleField& toggle : kToggleFields) {
    element = Child(parent, toggle.element);
    text = element ? Text(element) : nullptr;
    if (!text) return false;
    const KeyValue value = Key(toggle.element, -1, text);
    CKeyConfig& config = m_config;
    Take(
        toggle.element, -1, value, value,
        [&config, &toggle, scheme, value] { return (config.*toggle.set)(scheme, value, true); },
        [&config, &toggle, scheme] { (config.*toggle.set)(scheme, KEY_NONE, false); });
  }

  element = Child(parent, "QuickChatIndex");
  text = element ? Text(element) : nullptr;
  if (!text) return false;
  const long long chatSet = ParseNumber(text);
  m_config.SetQuickChatIndex(scheme,
                             chatSet < 0 || chatSet > 1 ? INT_MIN : static_cast<int>(chatSet));
  if (m_config.m_nQuickChatIndex[scheme] != chatSet)
    Altered("QuickChatIndex", -1,
            std::to_string(chatSet) + " loads as " +
                std::to_string(m_config.m_nQuickChatIndex[scheme]) +
                (chatSet == 0 ? " (one of its keys is in use)" : ""));
  RetryChatKeys();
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
  for (const ItemSlotField& item : kItemSlotFields) {
    KeyValue key;
    if (config.GetItemKey(s, item.vk, key)) AddKey(list, item.vk, key);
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
    if (!config.GetQuickChatMsg(s, slot, text)) continue;
    auto node = std::make_unique<TiXmlText>(text);
    // The reader drops blank text; in a CDATA section it keeps every byte.
    node->SetCDATA(!text.empty() && IsBlankXmlText(text));
    chat->LinkEndChild(node.release());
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

bool LoadKeyFile(CKeyConfig& config, const char* path, const std::u16string& profilePath,
                 KeyFileReport* report) {
  config.m_strProfilePath = profilePath;
  config.ResetToDefaults();
  const CKeyConfig::TakingStored taking(config);
  if (report) *report = KeyFileReport{};
  SchemeReader reader(config, report);

  const std::u16string widePath = WidePath(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      widePath.empty() ? nullptr : plat::OpenFileForRead(widePath.c_str()), &std::fclose);
  if (!file)
    return reader.Fault(nullptr, "cannot open the file: " +
                                     (widePath.empty() ? std::string("the name does not convert")
                                                       : FileErrorText(plat::GetLastError())));
  std::vector<char> text;
  size_t zeroAt = std::string::npos;
  std::string fault;
  bool readable = false;
  const bool read = ReadKeyFile(file.get(), text, zeroAt, fault, readable);
  if (report) report->opened = readable;
  if (!read) return reader.Fault(nullptr, fault);
  file.reset();
  // TinyXML's parser recurses once per level, and compares each attribute of an element with
  // all earlier ones: a file that would overflow the stack or take time growing with the square
  // of its size is refused before the parser sees it.
  switch (TinyXmlShapeFault(text.data(), kMaxKeyFileNesting, kMaxKeyFileAttributes)) {
    case XmlShapeFault::kNone:
      break;
    case XmlShapeFault::kTooDeep:
      return reader.Fault(
          nullptr, "elements nest deeper than " + std::to_string(kMaxKeyFileNesting) + " levels");
    case XmlShapeFault::kTooManyAttributes:
      return reader.Fault(nullptr, "an element has more than " +
                                       std::to_string(kMaxKeyFileAttributes) + " attributes");
  }

  KeepWhiteSpace keepWhiteSpace;
  auto document = std::make_shared<TiXmlDocument>();
  document->Parse(text.data(), nullptr, TIXML_ENCODING_UNKNOWN);
  if (document->Error()) {
    const std::string cause = ContentCause(text, zeroAt);
    const bool empty = document->ErrorId() == TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY;
    reader.Fault(nullptr, std::string("not XML: ") + (!empty ? document->ErrorDesc()
                                                      : !cause.empty()
                                                          ? cause
                                                          : "the text does not begin with markup"));
    if (report) {
      report->row = document->ErrorRow();
      report->column = document->ErrorCol();
    }
    return false;
  }
  const TiXmlElement* root = document->FirstChildElement("KeyInfo");
  if (!root) {
    const std::string cause = ContentCause(text, zeroAt);
    return reader.Fault(document.get(),
                        "no root element <KeyInfo>" + (cause.empty() ? "" : "; " + cause));
  }

  const TiXmlAttribute* first = root->FirstAttribute();
  config.m_bEnable = first && ParseNumber(first->Value()) == 1;
  if (const char* index = root->Attribute("index")) {
    const long long scheme = ParseNumber(index);
    if (scheme >= 0 && scheme < CKeyConfig::kSchemes)
      config.m_nCurScheme = static_cast<int>(scheme);
  }

  bool ok = false;
  const TiXmlElement* stamp = root->FirstChildElement("LastSaveTime");
  if (!stamp || !stamp->GetText()) {
    reader.Fault(stamp ? stamp : root, "<LastSaveTime> is missing or has no text");
  } else {
    config.m_nLastSaveTime = ParseStamp(stamp->GetText());
    ok = reader.Read(0, root);
    for (int s = 1; ok && s < CKeyConfig::kSchemes; ++s) {
      const std::string name = "KeyInfo_" + std::to_string(s);
      if (const TiXmlElement* element = root->FirstChildElement(name.c_str()))
        ok = reader.Read(s, element);
    }
  }
  if (!ok) config.ResetToDefaults();
  return ok;
}

bool SaveKeyFile(CKeyConfig& config, const char* path, uint32_t saveStamp) {
  auto document = std::make_shared<TiXmlDocument>();
  document->LinkEndChild(new TiXmlDeclaration("1.0", "gb2312", ""));
  TiXmlElement* root = AddElement(document.get(), "KeyInfo");
  root->SetAttribute("enable", config.m_bEnable ? 1 : 0);
  root->SetAttribute("index", config.m_nCurScheme);
  config.m_nLastSaveTime = saveStamp;
  AddText(AddElement(root, "LastSaveTime"), config.m_nLastSaveTime);
  WriteScheme(config, 0, root);
  for (int s = 1; s < CKeyConfig::kSchemes; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "KeyInfo_%d", s);
    WriteScheme(config, s, AddElement(root, name));
  }

  const std::u16string widePath = WidePath(path);
  if (widePath.empty()) return false;
  TiXmlPrinter printer;
  document->Accept(&printer);
  return plat::WriteFileAtomically(widePath.c_str(), printer.CStr(), printer.Size());
}
