/*
 * Keeps three schemes of hotkey settings and decides which keys may be bound. Construction runs
 * ResetToDefaults, which gives the per-scheme maps their complete set of slots; the setters only
 * overwrite existing entries, so an unknown slot fails. A validating key setter asks CheckKey,
 * which relies on FindKeyConflict to try trigger keys, the active keypad preset, the active
 * quick-chat set and the mouse slots in that order. Switching a preset or chat set on makes the
 * matching test from the other side, through FindSetBlocker. While m_bTakingStored is set, keys
 * held by mouse slots block nothing.
 */
#include "config/KeyConfig.h"

#include <algorithm>

#include "config/KeyConfigFields.h"
#include "config/XmlBlankText.h"

namespace {

// Digits and uppercase letters have virtual-key codes equal to their ASCII codes, so the character
// serves as the code. A lowercase letter would name another key: 'q' is 0x71, the code of F2.
constexpr KeyValue Alt(char key) {
  return MakeKey(static_cast<uint8_t>(key), KEYMOD_ALT);
}

// The keypad combination presets, one row per index in inventory-slot order.
constexpr KeyValue kNumComboPresets[CKeyConfig::kPresets][CKeyConfig::kItemSlots] = {
    {Alt('Q'), Alt('W'), Alt('E'), Alt('R'), Alt('D'), Alt('F')},
    {Alt('Q'), Alt('W'), Alt('A'), Alt('S'), Alt('Z'), Alt('X')},
    {Alt('1'), Alt('2'), Alt('3'), Alt('4'), Alt('5'), Alt('6')},
};

constexpr bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// Leaves `value` untouched when the slot does not exist, so a caller must test the result before
// using it.
template <typename Map, typename Value>
bool GetSlot(const Map& map, int slot, Value& value) {
  auto it = map.find(slot);
  if (it == map.end()) return false;
  value = it->second;
  return true;
}

}  // namespace

CKeyConfig::CKeyConfig() {
  ResetToDefaults();
}

// Delegates to the default constructor first, so m_bTakingStored starts out false and Assign then
// keeps it that way, whatever the source's flag is.
CKeyConfig::CKeyConfig(const CKeyConfig& source) : CKeyConfig() {
  Assign(source);
}

// Built on the first call and kept until the program ends; callers share the one object, so a
// change through the reference is seen by all of them.
CKeyConfig& CKeyConfig::GetLiveConfig() {
  static CKeyConfig live;
  return live;
}

CKeyConfig& CKeyConfig::GetEditConfig() {
  static CKeyConfig edit;
  return edit;
}

void CKeyConfig::SyncEditFromLive() {
  GetEditConfig().Assign(GetLiveConfig());
}

// Sets everything but the profile path and m_bTakingStored. The constant tables are filled here
// too, and the preset and chat-key tests read them, so this has to run before any validating
// setter.
void CKeyConfig::ResetToDefaults() {
  m_bEnable = false;
  m_nCurScheme = 0;
  m_nLastSaveTime = 0;
  for (size_t i = 0; i < kItemSlotCount; ++i) m_nItemSlotVk[i] = kItemSlotFields[i].vk;
  for (int p = 0; p < kPresets; ++p)
    std::copy(std::begin(kNumComboPresets[p]), std::end(kNumComboPresets[p]), m_wNumComboPreset[p]);
  for (int s = 0; s < kSchemes; ++s) {
    for (int i = 0; i < kQuickChatSlots; ++i) {
      // Slots 0 to 7 give Alt+1 to Alt+8, and in the next line Alt+F1 to Alt+F8.
      m_wChatKeyDigit[s][i] = Alt(static_cast<char>('1' + i));
      m_wChatKeyFn[s][i] = MakeKey(static_cast<uint8_t>(vk::F1 + i), KEYMOD_ALT);
    }
    // `field` is a pointer to a member array with one entry per scheme; FirstDifference walks the
    // same table, so an option listed there is both reset and compared.
    for (const OptionField& option : kOptionFields) (this->*option.field)[s] = false;
    // Starts on the Alt+F1 to Alt+F8 set, which shares no key with the presets. The digit set
    // would overlap preset 2, Alt+1 to Alt+6.
    m_nQuickChatIndex[s] = 1;
    // Clears keys and messages only, which is why the options and the chat-key set index are given
    // their values separately above.
    ClearSchemeKeys(s);
  }
}

// Puts an entry back for every slot after emptying a map. The setters look slots up with find and
// never insert, so a slot left out here could no longer be set, and two configurations would
// compare unequal merely for a missing entry.
void CKeyConfig::ClearSchemeKeys(int scheme) {
  const int s = ResolveScheme(scheme);
  m_mapHeroSkillKey[s].clear();
  for (int slot = 0; slot < kHeroSkillSlots; ++slot) m_mapHeroSkillKey[s][slot] = KEY_NONE;
  m_mapItemKey[s].clear();
  for (const ItemSlotField& item : kItemSlotFields) m_mapItemKey[s][item.vk] = KEY_NONE;
  m_mapMouseKey[s].clear();
  for (int slot = 0; slot < kMouseSlots; ++slot) m_mapMouseKey[s][slot] = KEY_NONE;
  m_mapHotKey[s].clear();
  for (int slot = 0; slot < kHotKeySlots; ++slot) m_mapHotKey[s][slot] = kNoHotKey;
  m_ComboKey[s] = ComboKeyValue{};
  // -1 means no preset is active; 0 would switch on the first one.
  m_nNumComboKeyIndex[s] = -1;
  for (const ToggleField& toggle : kToggleFields) (this->*toggle.field)[s] = KEY_NONE;
  m_mapQuickChat[s].clear();
  // The subscript is what creates the entry; the string it makes is already empty.
  for (int slot = 0; slot < kQuickChatSlots; ++slot) m_mapQuickChat[s][slot].clear();
}

void CKeyConfig::Assign(const CKeyConfig& source) {
  if (this == &source) return;
  // The flag describes what is being done to this object and is no setting. Copied from a source
  // that is just being loaded, it would stay on here with no guard to reset it, and the mouse-slot
  // rule would remain off.
  const bool taking = m_bTakingStored;
  *this = source;
  m_bTakingStored = taking;
}

bool CKeyConfig::EqualSettings(const CKeyConfig& other) const {
  return FirstDifference(other).empty();
}

// Goes through the schemes in order and returns at the first mismatch, so a difference in scheme 0
// hides one in scheme 1. A new setting must be added here, or EqualSettings will report
// configurations as equal that differ in it.
std::string CKeyConfig::FirstDifference(const CKeyConfig& other) const {
  if (m_nLastSaveTime != other.m_nLastSaveTime) return "the save stamp";
  if (m_bEnable != other.m_bEnable) return "the master switch";
  if (m_nCurScheme != other.m_nCurScheme) return "the current scheme";
  for (int s = 0; s < kSchemes; ++s) {
    const ComboKeyValue& a = m_ComboKey[s];
    const ComboKeyValue& b = other.m_ComboKey[s];
    auto optionsDiffer = [&] {
      return std::any_of(std::begin(kOptionFields), std::end(kOptionFields), [&](auto& option) {
        return (this->*option.field)[s] != (other.*option.field)[s];
      });
    };
    auto togglesDiffer = [&] {
      return std::any_of(std::begin(kToggleFields), std::end(kToggleFields), [&](auto& toggle) {
        return (this->*toggle.field)[s] != (other.*toggle.field)[s];
      });
    };
    // All comparisons of a scheme are made before the first true one is picked, so the order of
    // the rows decides only which name is reported.
    const std::pair<const char*, bool> differs[] = {
        {"the hero skill keys", m_mapHeroSkillKey[s] != other.m_mapHeroSkillKey[s]},
        {"the item keys", m_mapItemKey[s] != other.m_mapItemKey[s]},
        {"the mouse keys", m_mapMouseKey[s] != other.m_mapMouseKey[s]},
        {"the free remaps", m_mapHotKey[s] != other.m_mapHotKey[s]},
        {"the quick-chat messages", m_mapQuickChat[s] != other.m_mapQuickChat[s]},
        {"the options", optionsDiffer()},
        {"the combination key",
         a.Key_A != b.Key_A || a.Key_B != b.Key_B || a.Key_C != b.Key_C || a.Key_D != b.Key_D},
        {"the keypad preset", m_nNumComboKeyIndex[s] != other.m_nNumComboKeyIndex[s]},
        {"the toggle hotkeys", togglesDiffer()},
        {"the quick-chat key set", m_nQuickChatIndex[s] != other.m_nQuickChatIndex[s]},
    };
    for (const auto& [what, differ] : differs)
      if (differ) return std::string(what) + " of scheme " + std::to_string(s);
  }
  return "";
}

// ---- accessors ------------------------------------------------------------------------------

bool CKeyConfig::IsItemSlotVk(int slotVk) const {
  return std::find(std::begin(m_nItemSlotVk), std::end(m_nItemSlotVk), slotVk) !=
         std::end(m_nItemSlotVk);
}

// Returns true both when the value was stored and when validation finds the slot already holding
// that key. With validation on, a value without a key is refused unless the slot is empty too, so
// clearing a bound slot takes `validate` off.
bool CKeyConfig::SetMapKey(std::map<int, KeyValue>& map, int scheme, int slot, KeyValue value,
                           bool validate, bool mouseSlot) {
  auto it = map.find(slot);
  if (it == map.end()) return false;
  if (validate) {
    // `scheme` must be the one that `map` belongs to, since the conflict search covers that scheme
    // only; the callers resolve -1 once and use the result for both.
    const KeyCheck check = CheckKey(scheme, it->second, value, mouseSlot);
    if (check != KeyCheck::Accepted) return check == KeyCheck::Unchanged;
  }
  it->second = value;
  return true;
}

bool CKeyConfig::GetHeroSkillKey(int scheme, int slot, KeyValue& value) const {
  return GetSlot(m_mapHeroSkillKey[ResolveScheme(scheme)], slot, value);
}

bool CKeyConfig::SetHeroSkillKey(int scheme, int slot, KeyValue value, bool validate) {
  const int s = ResolveScheme(scheme);
  return SetMapKey(m_mapHeroSkillKey[s], s, slot, value, validate);
}

bool CKeyConfig::GetItemKey(int scheme, int slotVk, KeyValue& value) const {
  return IsItemSlotVk(slotVk) && GetSlot(m_mapItemKey[ResolveScheme(scheme)], slotVk, value);
}

bool CKeyConfig::SetItemKey(int scheme, int slotVk, KeyValue value, bool validate) {
  const int s = ResolveScheme(scheme);
  return IsItemSlotVk(slotVk) && SetMapKey(m_mapItemKey[s], s, slotVk, value, validate);
}

bool CKeyConfig::GetMouseKey(int scheme, int slot, KeyValue& value) const {
  return GetSlot(m_mapMouseKey[ResolveScheme(scheme)], slot, value);
}

bool CKeyConfig::SetMouseKey(int scheme, int slot, KeyValue value, bool validate) {
  const int s = ResolveScheme(scheme);
  // The final true marks a mouse slot: another mouse slot may hold the same key, while trigger
  // keys and active sets still refuse it.
  return SetMapKey(m_mapMouseKey[s], s, slot, value, validate, true);
}

bool CKeyConfig::GetHotKey(int scheme, int slot, uint32_t& pair) const {
  return GetSlot(m_mapHotKey[ResolveScheme(scheme)], slot, pair);
}

bool CKeyConfig::SetHotKey(int scheme, int slot, uint32_t pair, bool validate) {
  const int s = ResolveScheme(scheme);
  auto it = m_mapHotKey[s].find(slot);
  if (it == m_mapHotKey[s].end()) return false;
  // Only the Dest half triggers; the Src half is never tested.
  if (validate) {
    // The low half is Dest. If it matches the stored Dest, the call succeeds and the stored pair
    // stays as it is, Src included.
    const KeyCheck check = CheckKey(s, it->second & 0xFFFF, pair & 0xFFFF);
    if (check != KeyCheck::Accepted) return check == KeyCheck::Unchanged;
  }
  it->second = pair;
  return true;
}

bool CKeyConfig::GetComboKey(int scheme, uint32_t& first, uint32_t& second) const {
  const ComboKeyValue& combo = m_ComboKey[ResolveScheme(scheme)];
  // With Key_A 0x0041 and Key_B 0x0042, `first` becomes 0x00420041; SetComboKey takes the halves
  // apart in the same order.
  first = combo.Key_A | static_cast<uint32_t>(combo.Key_B) << 16;
  second = combo.Key_C | static_cast<uint32_t>(combo.Key_D) << 16;
  return true;
}

bool CKeyConfig::SetComboKey(int scheme, bool validate, uint32_t first, uint32_t second) {
  const int s = ResolveScheme(scheme);
  ComboKeyValue& combo = m_ComboKey[s];
  // Key_D triggers the combination; an unchanged Key_D leaves all four keys as they are.
  if (validate) {
    const KeyCheck check = CheckKey(s, combo.Key_D, second >> 16);
    if (check != KeyCheck::Accepted) return check == KeyCheck::Unchanged;
  }
  combo.Key_A = static_cast<KeyValue>(first & 0xFFFF);
  combo.Key_B = static_cast<KeyValue>(first >> 16);
  combo.Key_C = static_cast<KeyValue>(second & 0xFFFF);
  combo.Key_D = static_cast<KeyValue>(second >> 16);
  return true;
}

// Takes the whole per-scheme array by reference, so the five toggle setters share one rule. The
// new key is tested against the other toggles as well, because FindTriggerKey walks kToggleFields.
bool CKeyConfig::SetToggleKey(KeyValue (&field)[kSchemes], int scheme, KeyValue value,
                              bool validate) {
  const int s = ResolveScheme(scheme);
  if (validate) {
    const KeyCheck check = CheckKey(s, field[s], value);
    if (check != KeyCheck::Accepted) return check == KeyCheck::Unchanged;
  }
  field[s] = value;
  return true;
}

bool CKeyConfig::SetShowFBloodKey(int scheme, KeyValue value, bool validate) {
  return SetToggleKey(m_wShowFBloodKey, scheme, value, validate);
}
bool CKeyConfig::SetShowEBloodKey(int scheme, KeyValue value, bool validate) {
  return SetToggleKey(m_wShowEBloodKey, scheme, value, validate);
}
bool CKeyConfig::SetHotkeyContrlKey(int scheme, KeyValue value, bool validate) {
  return SetToggleKey(m_wHotkeyContrlKey, scheme, value, validate);
}
bool CKeyConfig::SetWinLockMouseKey(int scheme, KeyValue value, bool validate) {
  return SetToggleKey(m_wWinLockMouseKey, scheme, value, validate);
}
bool CKeyConfig::SetQuickChatKey(int scheme, KeyValue value, bool validate) {
  return SetToggleKey(m_wQuickChatKey, scheme, value, validate);
}

// The caller passes the test for the other kind of set only. Its own kind is left out because the
// new index replaces the old one: presets 0 and 1 both hold Alt+Q and Alt+W, and going from one to
// the other must not be blocked by the preset being left.
KeyConflict CKeyConfig::FindSetBlocker(int scheme, const KeyValue* keys, int count,
                                       bool (CKeyConfig::*otherSet)(int, uint32_t) const) const {
  for (int i = 0; i < count; ++i) {
    KeyConflict blocker = FindTriggerKey(scheme, keys[i]);
    // Reached only when no trigger key holds the key; FindKeyConflict then supplies the use and
    // the active index for the report.
    if (blocker.use == KeyUse::None && (this->*otherSet)(scheme, keys[i]))
      blocker = FindKeyConflict(scheme, keys[i]);
    if (blocker.use == KeyUse::None && MouseKeysCount()) blocker = FindMouseKey(scheme, keys[i]);
    if (blocker.use != KeyUse::None) {
      // The lookups fill in use and slot only, so the blocking key is added here for the caller's
      // message.
      blocker.key = keys[i];
      return blocker;
    }
  }
  return {};
}

namespace {

// Switches an index on unless `blocker` names a key; tells the caller which one.
bool TakeIndex(int& held, int index, const KeyConflict& blocker, KeyConflict* blockedBy) {
  if (blocker.use != KeyUse::None) {
    if (blockedBy) *blockedBy = blocker;
    return false;
  }
  held = index;
  return true;
}

}  // namespace

bool CKeyConfig::SetNumComboKeyIndex(int scheme, int index, KeyConflict* blockedBy) {
  // Cleared before the range check, so an index out of range returns false with use None and can
  // be told from a key conflict.
  if (blockedBy) *blockedBy = {};
  if (!InRange(index, -1, kPresets - 1)) return false;
  const int s = ResolveScheme(scheme);
  // Index -1 skips the search, so switching a preset off cannot be refused. For index 2 with the
  // digit chat set active and no trigger key on Alt+1, the first key tested is Alt+1, and the
  // report is QuickChatSet, slot 0, key Alt+1.
  const KeyConflict blocker = index < 0 ? KeyConflict{}
                                        : FindSetBlocker(s, m_wNumComboPreset[index], kItemSlots,
                                                         &CKeyConfig::IsQuickChatPresetKey);
  return TakeIndex(m_nNumComboKeyIndex[s], index, blocker, blockedBy);
}

bool CKeyConfig::SetQuickChatIndex(int scheme, int index, KeyConflict* blockedBy) {
  if (blockedBy) *blockedBy = {};
  if (!InRange(index, 0, 1)) return false;
  const int s = ResolveScheme(scheme);
  const KeyConflict blocker = FindSetBlocker(s, index == 0 ? m_wChatKeyDigit[s] : m_wChatKeyFn[s],
                                             kQuickChatSlots, &CKeyConfig::IsNumComboPresetKey);
  return TakeIndex(m_nQuickChatIndex[s], index, blocker, blockedBy);
}

bool CKeyConfig::GetQuickChatMsg(int scheme, int slot, std::string& text) const {
  return GetSlot(m_mapQuickChat[ResolveScheme(scheme)], slot, text);
}

bool CKeyConfig::SetQuickChatMsg(int scheme, int slot, const std::string& text) {
  auto it = m_mapQuickChat[ResolveScheme(scheme)].find(slot);
  if (it == m_mapQuickChat[ResolveScheme(scheme)].end()) return false;
  std::string kept = text.substr(0, kQuickChatMaxBytes);
  // Tested after the cut, so a zero byte beyond the first 42 bytes is dropped with the rest and
  // does not refuse the text.
  if (kept.find('\0') != std::string::npos) return false;
  if (IsBlankXmlText(kept) && kept.find('\r') != std::string::npos) return false;
  it->second = std::move(kept);
  return true;
}

// ---- conflict rules -------------------------------------------------------------------------

bool CKeyConfig::IsSameKey(uint32_t a, uint32_t b) {
  return KeyVk(a) == KeyVk(b) && (a & KEYMOD_MASK) == (b & KEYMOD_MASK);
}

KeyConflict CKeyConfig::FindTriggerKey(int scheme, uint32_t key) const {
  const int s = ResolveScheme(scheme);
  const uint8_t code = KeyVk(key);
  if (code == vk::None) return {KeyUse::NoKey, -1};
  // Only the virtual key is compared, so these three stay reserved with any modifier.
  if (code == vk::Back || code == vk::Delete || code == vk::Return) return {KeyUse::Reserved, -1};
  // The search stops at the first holder, so this order decides which binding is reported when
  // stored settings hold a key twice.
  for (const auto& [slot, held] : m_mapHeroSkillKey[s])
    if (IsSameKey(key, held)) return {KeyUse::HeroSkill, slot};
  for (const ItemSlotField& item : kItemSlotFields) {
    KeyValue held;
    if (GetItemKey(s, item.vk, held) && IsSameKey(key, held)) return {KeyUse::Item, item.vk};
  }
  for (const auto& [slot, pair] : m_mapHotKey[s])
    if (IsSameKey(key, pair & 0xFFFF)) return {KeyUse::HotKeyDest, slot};
  if (IsSameKey(key, m_ComboKey[s].Key_D)) return {KeyUse::ComboKeyD, -1};
  for (const ToggleField& toggle : kToggleFields)
    if (IsSameKey(key, (this->*toggle.field)[s])) return {toggle.use, -1};
  return {};
}

bool CKeyConfig::IsKeyFree(uint32_t key, int scheme) const {
  return FindTriggerKey(scheme, key).use == KeyUse::None;
}

// Returns null when no preset is active or the index is out of range; callers must test for it
// before reading the row.
const KeyValue* CKeyConfig::ActivePresetRow(int scheme) const {
  const int index = m_nNumComboKeyIndex[ResolveScheme(scheme)];
  return InRange(index, 0, kPresets - 1) ? m_wNumComboPreset[index] : nullptr;
}

const KeyValue* CKeyConfig::ActiveChatKeys(int scheme) const {
  const int s = ResolveScheme(scheme);
  return ChatKeys(s, m_nQuickChatIndex[s]);
}

// Any set number other than 0 selects the function keys, so the result is never null.
const KeyValue* CKeyConfig::ChatKeys(int scheme, int set) const {
  const int s = ResolveScheme(scheme);
  return set == 0 ? m_wChatKeyDigit[s] : m_wChatKeyFn[s];
}

bool CKeyConfig::IsNumComboPresetKey(int scheme, uint32_t key) const {
  const KeyValue* row = ActivePresetRow(scheme);
  return row && std::any_of(row, row + kItemSlots, [&](KeyValue p) { return IsSameKey(key, p); });
}

bool CKeyConfig::IsQuickChatPresetKey(int scheme, uint32_t key) const {
  const KeyValue* keys = ActiveChatKeys(scheme);
  return std::any_of(keys, keys + kQuickChatSlots, [&](KeyValue c) { return IsSameKey(key, c); });
}

KeyConflict CKeyConfig::FindMouseKey(int scheme, uint32_t key) const {
  // Empty mouse slots hold KEY_NONE, and without the HasKey test a key value of KEY_NONE would
  // match the first of them.
  for (const auto& [slot, held] : m_mapMouseKey[ResolveScheme(scheme)])
    if (HasKey(key) && IsSameKey(key, held)) return {KeyUse::MouseKey, slot};
  return {};
}

KeyConflict CKeyConfig::FindKeyConflict(int scheme, uint32_t key) const {
  const int s = ResolveScheme(scheme);
  const KeyConflict trigger = FindTriggerKey(s, key);
  if (trigger.use != KeyUse::None) return trigger;
  if (IsNumComboPresetKey(s, key)) return {KeyUse::NumComboPreset, m_nNumComboKeyIndex[s]};
  // Reports any index other than 0 as 1, in line with the way ChatKeys picks the set.
  if (IsQuickChatPresetKey(s, key))
    return {KeyUse::QuickChatSet, m_nQuickChatIndex[s] == 0 ? 0 : 1};
  return FindMouseKey(s, key);
}

// Without the Unchanged case a slot would conflict with itself: entering Alt+Q again in the hero
// slot that holds it would find that slot and be refused.
CKeyConfig::KeyCheck CKeyConfig::CheckKey(int scheme, uint32_t held, uint32_t key,
                                          bool mouseSlot) const {
  // Re-entering what the slot already holds is accepted before any conflict test.
  if (IsSameKey(held, key)) return KeyCheck::Unchanged;
  const KeyUse use = FindKeyConflict(scheme, key).use;
  // Mouse slots are searched last, so this result also means that no trigger key or active set
  // holds the key.
  if (use == KeyUse::MouseKey)
    return mouseSlot || !MouseKeysCount() ? KeyCheck::Accepted : KeyCheck::Refused;
  return use == KeyUse::None ? KeyCheck::Accepted : KeyCheck::Refused;
}

// Modifiers are ignored here, unlike in the conflict rules: a binding of Alt+Q makes Q count as in
// use.
bool CKeyConfig::IsVkInUse(uint8_t code) const {
  const int s = m_nCurScheme;
  // The HasKey test keeps unbound slots from matching a `code` that stands for no key.
  auto matches = [code](uint32_t value) { return HasKey(value) && KeyVk(value) == code; };
  for (const auto& entry : m_mapHeroSkillKey[s])
    if (matches(entry.second)) return true;
  // An active preset takes the place of the item keys, so those are looked at only when there is
  // none.
  if (const KeyValue* row = ActivePresetRow(s)) {
    if (std::any_of(row, row + kItemSlots, matches)) return true;
  } else {
    for (const auto& entry : m_mapItemKey[s])
      if (matches(entry.second)) return true;
  }
  // A remap counts only when both halves have a key, and then by the key it listens for.
  for (const auto& entry : m_mapHotKey[s])
    if (HasKey(entry.second) && HasKey(entry.second >> 16) && matches(entry.second >> 16))
      return true;
  if (matches(m_ComboKey[s].Key_D)) return true;
  for (const auto& entry : m_mapMouseKey[s])
    if (matches(entry.second)) return true;
  return std::any_of(std::begin(kToggleFields), std::end(kToggleFields),
                     [&](const ToggleField& toggle) { return matches((this->*toggle.field)[s]); });
}
