#include "ui/KeySlots.h"

#include "resource.h"

namespace {

constexpr bool kPrefix = true;

constexpr KeySlot Hero(int slot) {
  return {SlotKind::HeroSkill, slot};
}
// The box of row `row` of kItemSlotFields or kMouseSlotFields.
constexpr KeyBox ItemBox(size_t row) {
  return {kItemSlotFields[row].box, {SlotKind::Item, kItemSlotFields[row].vk}, kPrefix};
}
constexpr KeyBox MouseBox(size_t row) {
  return {kMouseSlotFields[row].box, {SlotKind::Mouse, static_cast<int>(row)}, kPrefix};
}
constexpr KeySlot Src(int slot) {
  return {SlotKind::RemapSrc, slot};
}
constexpr KeySlot Dest(int slot) {
  return {SlotKind::RemapDest, slot};
}
constexpr KeySlot Toggle(int row) {
  return {SlotKind::Toggle, row};
}

// A remap pair: Src in the high half, Dest in the low half.
constexpr uint32_t WithHalf(uint32_t pair, KeyValue value, bool high) {
  return high ? (pair & 0xFFFFu) | uint32_t{value} << 16 : (pair & 0xFFFF0000u) | value;
}

// The combination key as its four values, and back as the two words of the setter.
std::array<KeyValue, 4> ComboValues(const CKeyConfig& config) {
  uint32_t first = 0, second = 0;
  config.GetComboKey(-1, first, second);
  return {static_cast<KeyValue>(first), static_cast<KeyValue>(first >> 16),
          static_cast<KeyValue>(second), static_cast<KeyValue>(second >> 16)};
}

bool SetComboValues(CKeyConfig& config, const std::array<KeyValue, 4>& v, bool validate) {
  return config.SetComboKey(-1, validate, v[0] | uint32_t{v[1]} << 16, v[2] | uint32_t{v[3]} << 16);
}

// Index of a combination box's key in ComboValues: A, B, C, D.
int ComboIndex(SlotKind kind) {
  return kind == SlotKind::ComboB ? 1 : kind == SlotKind::ComboC ? 2 : 3;
}

uint32_t HotKeyPair(const CKeyConfig& config, int slot) {
  uint32_t pair = CKeyConfig::kNoHotKey;
  config.GetHotKey(-1, slot, pair);
  return pair;
}

// Stores `value` in the slot, with or without the conflict rules. A remap half or a combination
// key first passes the validating setter as part of its whole, then the whole is stored without
// checks: the setter alone would keep an unchanged Dest half or Key_D and drop the rest.
bool SetKeySlot(CKeyConfig& config, KeySlot slot, KeyValue value, bool validate) {
  switch (slot.kind) {
    case SlotKind::HeroSkill:
      return config.SetHeroSkillKey(-1, slot.slot, value, validate);
    case SlotKind::Item:
      return config.SetItemKey(-1, slot.slot, value, validate);
    case SlotKind::Mouse:
      return config.SetMouseKey(-1, slot.slot, value, validate);
    case SlotKind::RemapSrc:
    case SlotKind::RemapDest: {
      const uint32_t pair =
          WithHalf(HotKeyPair(config, slot.slot), value, slot.kind == SlotKind::RemapSrc);
      if (validate && !config.SetHotKey(-1, slot.slot, pair, true)) return false;
      return config.SetHotKey(-1, slot.slot, pair, false);
    }
    case SlotKind::ComboB:
    case SlotKind::ComboC:
    case SlotKind::ComboD: {
      std::array<KeyValue, 4> values = ComboValues(config);
      values[ComboIndex(slot.kind)] = value;
      if (validate && !SetComboValues(config, values, true)) return false;
      return SetComboValues(config, values, false);
    }
    case SlotKind::Toggle:
      return (config.*kToggleFields[slot.slot].set)(-1, value, validate);
  }
  return false;
}

}  // namespace

const std::array<KeyBox, 28> kBasicKeyBoxes = {{
    {IDC_HERO_SKILL_1, Hero(0), kPrefix},
    {IDC_HERO_SKILL_2, Hero(1), kPrefix},
    {IDC_HERO_SKILL_3, Hero(2), kPrefix},
    {IDC_HERO_SKILL_4, Hero(3), kPrefix},
    {IDC_HERO_SKILL_5, Hero(4), kPrefix},
    {IDC_HERO_SKILL_6, Hero(5), kPrefix},
    ItemBox(0),
    ItemBox(1),
    ItemBox(2),
    ItemBox(3),
    ItemBox(4),
    ItemBox(5),
    {IDC_REMAP_SRC_1, Src(0), kPrefix},
    {IDC_REMAP_DEST_1, Dest(0), kPrefix},
    {IDC_REMAP_SRC_2, Src(1), kPrefix},
    {IDC_REMAP_DEST_2, Dest(1), kPrefix},
    {IDC_REMAP_SRC_3, Src(2), kPrefix},
    {IDC_REMAP_DEST_3, Dest(2), kPrefix},
    {IDC_REMAP_SRC_4, Src(3), kPrefix},
    {IDC_REMAP_DEST_4, Dest(3), kPrefix},
    {IDC_REMAP_SRC_5, Src(4), kPrefix},
    {IDC_REMAP_DEST_5, Dest(4), kPrefix},
    // The combination row shows nothing until its key comes.
    {IDC_COMBO_KEY_B, {SlotKind::ComboB, 0}, !kPrefix},
    {IDC_COMBO_KEY_C, {SlotKind::ComboC, 0}, !kPrefix},
    {IDC_COMBO_KEY_D, {SlotKind::ComboD, 0}, !kPrefix},
    MouseBox(0),
    MouseBox(1),
    MouseBox(2),
}};

namespace {

constexpr std::array<KeyBox, kToggleCount> ToggleKeyBoxes() {
  std::array<KeyBox, kToggleCount> boxes{};
  for (size_t row = 0; row < kToggleCount; ++row)
    boxes[row] = {kToggleFields[row].box, Toggle(static_cast<int>(row)), kPrefix};
  return boxes;
}

// An item key of the recommended scheme: row `row` of kItemSlotFields.
constexpr RecommendedKey ItemKey(size_t row, KeyValue value, const char16_t* text) {
  return {ItemBox(row).id, ItemBox(row).slot, value, text};
}
constexpr RecommendedKey NoMouseKey(size_t row) {
  return {MouseBox(row).id, MouseBox(row).slot, 0, u""};
}

}  // namespace

// Box i edits row i of kToggleFields; the page refreshes them in this order.
const std::array<KeyBox, kToggleCount> kToggleKeyBoxes = ToggleKeyBoxes();

// Hero skills C E W D R F, the keypad items Alt+1 to Alt+6 (written without blanks until the
// next refresh), and the mouse keys zero: no key, and an empty slot in the runtime table.
const std::array<RecommendedKey, 15> kRecommendedKeys = {{
    {IDC_HERO_SKILL_1, Hero(0), 0x4300, u"C"},
    {IDC_HERO_SKILL_2, Hero(1), 0x4500, u"E"},
    {IDC_HERO_SKILL_3, Hero(2), 0x5700, u"W"},
    {IDC_HERO_SKILL_4, Hero(3), 0x4400, u"D"},
    {IDC_HERO_SKILL_5, Hero(4), 0x5200, u"R"},
    {IDC_HERO_SKILL_6, Hero(5), 0x4600, u"F"},
    NoMouseKey(0),
    NoMouseKey(1),
    NoMouseKey(2),
    ItemKey(0, 0x3104, u"Alt+1"),
    ItemKey(1, 0x3204, u"Alt+2"),
    ItemKey(2, 0x3304, u"Alt+3"),
    ItemKey(3, 0x3404, u"Alt+4"),
    ItemKey(4, 0x3504, u"Alt+5"),
    ItemKey(5, 0x3604, u"Alt+6"),
}};

KeyConflict SlotUse(KeySlot slot) {
  switch (slot.kind) {
    case SlotKind::HeroSkill:
      return {KeyUse::HeroSkill, slot.slot};
    case SlotKind::Item:
      return {KeyUse::Item, slot.slot};
    case SlotKind::RemapDest:
      return {KeyUse::HotKeyDest, slot.slot};
    case SlotKind::ComboD:
      return {KeyUse::ComboKeyD, -1};
    case SlotKind::Toggle:
      return {kToggleFields[slot.slot].use, -1};
    case SlotKind::Mouse:
      return {KeyUse::MouseKey, slot.slot};
    case SlotKind::RemapSrc:
    case SlotKind::ComboB:
    case SlotKind::ComboC:
      break;
  }
  return {};
}

KeyValue ReadKeySlot(const CKeyConfig& config, KeySlot slot) {
  KeyValue value = KEY_NONE;
  switch (slot.kind) {
    case SlotKind::HeroSkill:
      config.GetHeroSkillKey(-1, slot.slot, value);
      break;
    case SlotKind::Item:
      config.GetItemKey(-1, slot.slot, value);
      break;
    case SlotKind::Mouse:
      config.GetMouseKey(-1, slot.slot, value);
      break;
    case SlotKind::RemapSrc:
      value = static_cast<KeyValue>(HotKeyPair(config, slot.slot) >> 16);
      break;
    case SlotKind::RemapDest:
      value = static_cast<KeyValue>(HotKeyPair(config, slot.slot));
      break;
    case SlotKind::ComboB:
    case SlotKind::ComboC:
    case SlotKind::ComboD:
      value = ComboValues(config)[ComboIndex(slot.kind)];
      break;
    case SlotKind::Toggle:
      value = (config.*kToggleFields[slot.slot].field)[config.m_nCurScheme];
      break;
  }
  return value;
}

std::u16string KeySlotText(const CKeyConfig& config, KeySlot slot) {
  std::u16string text;
  GetHotKeyText(text, ReadKeySlot(config, slot));
  return text;
}

bool StoreKeySlot(CKeyConfig& config, KeySlot slot, KeyValue value) {
  return SetKeySlot(config, slot, value, true);
}

void ClearKeySlot(CKeyConfig& config, KeySlot slot) {
  SetKeySlot(config, slot, KEY_NONE, false);
}

CaptureResult CaptureIntoSlot(CKeyConfig& config, KeySlot slot, const CapturedKey& key,
                              KeyConflict* heldBy) {
  if (key.isClear) {
    ClearKeySlot(config, slot);
    return CaptureResult::Cleared;
  }
  if (StoreKeySlot(config, slot, key.value)) return CaptureResult::Stored;
  // Asked before the slot is emptied: the slot itself may be what holds the key.
  if (heldBy) *heldBy = config.FindKeyConflict(-1, key.value);
  ClearKeySlot(config, slot);
  return CaptureResult::Refused;
}

namespace {

// Hero skill, item and mouse slots, and the free remaps, without keys.
void ClearBasicKeys(CKeyConfig& config) {
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
    config.SetHotKey(-1, slot, CKeyConfig::kNoHotKey, false);
  for (const KeyBox& box : kBasicKeyBoxes) {
    const SlotKind kind = box.slot.kind;
    if (kind == SlotKind::HeroSkill || kind == SlotKind::Item || kind == SlotKind::Mouse)
      ClearKeySlot(config, box.slot);
  }
}

void SetOptions(CKeyConfig& config, bool on) {
  for (const OptionField& option : kOptionFields) (config.*option.field)[config.m_nCurScheme] = on;
}

}  // namespace

// The combination key is left to the advanced page's restore, which always follows.
void RestoreBasicSettings(CKeyConfig& config) {
  ClearBasicKeys(config);
  SetOptions(config, false);
}

void ApplyRecommendedSettings(CKeyConfig& config) {
  ClearBasicKeys(config);
  for (const RecommendedKey& key : kRecommendedKeys) SetKeySlot(config, key.slot, key.value, false);
  SetOptions(config, true);
}

void RestoreAdvancedSettings(CKeyConfig& config) {
  SetComboValues(config, {KEY_NONE, KEY_NONE, KEY_NONE, KEY_NONE}, false);
  config.SetNumComboKeyIndex(-1, -1);
  // The toggle hotkeys go first, so that none of them keeps Alt+F1..F8 from being switched on.
  for (const KeyBox& box : kToggleKeyBoxes) ClearKeySlot(config, box.slot);
  config.SetQuickChatIndex(-1, 1);
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot)
    config.SetQuickChatMsg(-1, slot, std::string());
}
