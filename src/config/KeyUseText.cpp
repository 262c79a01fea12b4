/*
 * Turns a key conflict into words: DescribeKeyUse picks a resource string, an English pattern and
 * the slot or names to put in it, and KeyUseEnglish fills the English pattern. The description is
 * data, not finished text, so a caller can fill the resource string from the same slot and keys.
 * The configuration is read for presets and chat keys and never changed.
 */
#include "config/KeyUseText.h"

#include "config/KeyConfigFields.h"
#include "keys/KeyText.h"
#include "resource.h"

namespace {

std::string KeyName(uint32_t key) {
  std::u16string text;
  GetHotKeyText(text, static_cast<KeyValue>(key));
  return WideToUtf8(text);
}

std::string KeyList(const KeyValue* keys, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? ", " : "") + KeyName(keys[i]);
  return list;
}

}  // namespace

// No default: a new kind of use must be described here before the build passes (-Wswitch).
KeyUseText DescribeKeyUse(const CKeyConfig& config, int scheme, const KeyConflict& conflict) {
  const int slot = conflict.slot;
  switch (conflict.use) {
    case KeyUse::None:
      return {IDS_USE_FREE, "free", -1, {}};
    case KeyUse::NoKey:
      return {IDS_USE_NO_KEY, "not a key", -1, {}};
    case KeyUse::Reserved:
      return {IDS_USE_RESERVED, "Backspace, Delete and Enter are never bound", -1, {}};
    case KeyUse::HeroSkill:
      return {IDS_USE_HERO_SKILL, "already the hero skill key %d", slot, {}};
    // The slot of an item conflict is no index but the upper byte of a key value: 0x67 becomes
    // 0x6700, whose name takes the place of %s, so the number stays -1.
    case KeyUse::Item:
      return {IDS_USE_ITEM, "already the item key of slot %s", -1,
              KeyName(static_cast<uint32_t>(slot) << 8)};
    case KeyUse::HotKeyDest:
      return {IDS_USE_REMAP, "already the key of free remap %d", slot, {}};
    case KeyUse::ComboKeyD:
      return {IDS_USE_COMBO, "already the combination key (Key_D)", -1, {}};
    case KeyUse::ShowFBlood:
    case KeyUse::ShowEBlood:
    case KeyUse::HotkeyContrl:
    case KeyUse::WinLockMouse:
    case KeyUse::QuickChatKey: {
      const ToggleField& toggle = kToggleFields[ToggleRow(conflict.use)];
      return {toggle.useString, "already the toggle hotkey %s", -1,
              std::string(toggle.element) + " (" + toggle.english + ")"};
    }
    case KeyUse::NumComboPreset:
      return {IDS_USE_NUM_COMBO, "one of the keys of keypad preset %d (%s)", slot,
              KeyList(config.NumComboPreset(slot), CKeyConfig::kItemSlots)};
    case KeyUse::MouseKey:
      return {kMouseSlotFields[slot].useString,
              "already the mouse key %s (a key a mouse slot holds triggers nothing else)", -1,
              kMouseSlotFields[slot].english};
    // The slot is the chat key set, named as a range by its first and last key; the English
    // pattern has no %d for the number.
    case KeyUse::QuickChatSet: {
      const int s = config.ResolveScheme(scheme);
      const KeyValue* keys = config.ChatKeys(s, slot);
      return {IDS_USE_CHAT_SET, "one of the quick-chat keys %s", slot,
              KeyName(keys[0]) + " ~ " + KeyName(keys[CKeyConfig::kQuickChatSlots - 1])};
    }
  }
  // Reached when `use` holds a value that is no enumerator; it then reads as a free key.
  return {IDS_USE_FREE, "free", -1, {}};
}

std::string KeyUseEnglish(const CKeyConfig& config, int scheme, const KeyConflict& conflict) {
  const KeyUseText text = DescribeKeyUse(config, scheme, conflict);
  return FillUseText<std::string>(text.english, text.slot, text.keys);
}
