#include "config/KeyScheme.h"

#include <functional>

namespace {

using Kind = SchemeRefusal::Kind;

}  // namespace

std::vector<SchemeRefusal> ApplyScheme(CKeyConfig& c, int s, const SchemeValues& v) {
  std::vector<SchemeRefusal> refused;
  // A key without a virtual key clears its slot unchecked, as Backspace does in the dialog; a
  // validating call that accepts the key is followed by the plain store, since a setter leaves
  // a slot that already holds the same key untouched (a remap keeps its old Src half then).
  auto bind = [&](const std::string& value, uint32_t key, const std::function<bool(bool)>& set) {
    if (HasKey(key) && !set(true)) {
      KeyConflict conflict = c.FindKeyConflict(s, key);
      conflict.key = static_cast<KeyValue>(key);
      refused.push_back({Kind::Key, value, -1, conflict});
      return;
    }
    set(false);
  };

  c.ClearSchemeKeys(s);
  KeyConflict blocker;
  if (!c.SetQuickChatIndex(s, v.chatKeys, &blocker))
    refused.push_back({Kind::ChatKeys, "chatkeys", v.chatKeys, blocker});
  if (v.preset >= 0 && !c.SetNumComboKeyIndex(s, v.preset, &blocker))
    refused.push_back({Kind::Preset, "preset", v.preset, blocker});

  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
    bind("hero." + std::to_string(slot), v.hero[slot],
         [&](bool check) { return c.SetHeroSkillKey(s, slot, v.hero[slot], check); });
  for (size_t i = 0; i < kItemSlotCount; ++i)
    bind(std::string("item.") + kItemSlotFields[i].digit, v.item[i],
         [&](bool check) { return c.SetItemKey(s, kItemSlotFields[i].vk, v.item[i], check); });
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot)
    bind("remap." + std::to_string(slot) + ".dest", v.remap[slot] & 0xFFFF,
         [&](bool check) { return c.SetHotKey(s, slot, v.remap[slot], check); });
  const uint32_t first = v.combo[0] | static_cast<uint32_t>(v.combo[1]) << 16;
  const uint32_t second = v.combo[2] | static_cast<uint32_t>(v.combo[3]) << 16;
  bind("combo.d", v.combo[3], [&](bool check) { return c.SetComboKey(s, check, first, second); });
  for (size_t i = 0; i < kToggleCount; ++i)
    bind(std::string("toggle.") + kToggleFields[i].element, v.toggle[i],
         [&](bool check) { return (c.*kToggleFields[i].set)(s, v.toggle[i], check); });

  // The mouse keys last, so that a key that both a mouse slot and a trigger key hold (which the
  // rules refuse either way round) is reported as the mouse key's.
  for (size_t slot = 0; slot < kMouseSlotCount; ++slot)
    bind(std::string("mouse.") + kMouseSlotFields[slot].name, v.mouse[slot], [&](bool check) {
      return c.SetMouseKey(s, static_cast<int>(slot), v.mouse[slot], check);
    });

  for (size_t i = 0; i < kOptionCount; ++i) (c.*kOptionFields[i].field)[s] = v.option[i];
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    const std::string value = "chat." + std::to_string(slot);
    if (v.chat[slot].size() > CKeyConfig::kQuickChatMaxBytes)
      refused.push_back({Kind::LongMessage, value, slot, {}});
    if (!c.SetQuickChatMsg(s, slot, v.chat[slot]))
      refused.push_back({Kind::LostMessage, value, slot, {}});
  }
  return refused;
}
