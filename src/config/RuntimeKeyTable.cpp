/*
 * Flattens the current scheme of a configuration into one block of bytes at fixed offsets, apart
 * from the messages, which are packed at the end. The block is zeroed first and empty values are
 * then skipped, so a zero field means an unbound slot; the zeroing must stay ahead of every write.
 * The caller owns the buffer, which must hold kSize bytes.
 */
#include "config/RuntimeKeyTable.h"

#include <algorithm>
#include <cstring>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"

namespace {

// Slot numbers are turned into offsets below without a range check, so a count that differed from
// the table's would let one field run into the next.
static_assert(KEYFORGE_TABLE_HERO_SKILL_KEYS_COUNT == CKeyConfig::kHeroSkillSlots &&
                  KEYFORGE_TABLE_ITEM_KEYS_COUNT == CKeyConfig::kItemSlots &&
                  KEYFORGE_TABLE_MOUSE_KEYS_COUNT == CKeyConfig::kMouseSlots &&
                  KEYFORGE_TABLE_FREE_REMAPS_COUNT == CKeyConfig::kHotKeySlots &&
                  KEYFORGE_TABLE_MESSAGES_COUNT == CKeyConfig::kQuickChatSlots &&
                  KEYFORGE_TABLE_MESSAGE_MAX == CKeyConfig::kQuickChatMaxBytes,
              "the table holds every slot of a scheme");
static_assert(KEYFORGE_KEY_NONE == KEY_NONE && KEYFORGE_KEYMOD_SHIFT == KEYMOD_SHIFT &&
                  KEYFORGE_KEYMOD_CTRL == KEYMOD_CTRL && KEYFORGE_KEYMOD_ALT == KEYMOD_ALT,
              "hosts read key values as the module writes them");

// A key field is written only for a real key; the table marks an empty slot with 0.
void WriteKey(unsigned char* table, size_t offset, uint32_t key) {
  if (HasKey(key)) keytable::Write16(table, offset, key);
}

}  // namespace

void CKeyConfig::BuildRuntimeKeyTable(unsigned char* table) const {
  using namespace keytable;
  const int s = m_nCurScheme;
  std::memset(table, 0, kSize);
  Write32(table, kTotalSize, kSize);

  uint32_t flags = m_bEnable ? kFlagEnable : 0;
  // The row in kOptionFields is the bit number, so reordering the rows changes the table: options
  // 0 and 3 alone give 1 | 8 = 9.
  for (size_t bit = 0; bit < kOptionCount; ++bit)
    if ((this->*kOptionFields[bit].field)[s]) flags |= 1u << bit;
  Write32(table, kFlags, flags);

  for (const auto& [slot, key] : m_mapHeroSkillKey[s])
    WriteKey(table, kHeroSkillKeys + 2 * slot, key);
  for (const auto& [slot, key] : m_mapMouseKey[s]) WriteKey(table, kMouseKeys + 2 * slot, key);

  // An active keypad preset replaces the user's item keys.
  const int preset = m_nNumComboKeyIndex[s];
  // A preset index outside 0 to kPresets - 1 falls back to the user's keys. Item keys are looked
  // up by virtual key but stored by row: row 3 lands 6 bytes in.
  for (int i = 0; i < kItemSlots; ++i) {
    KeyValue key = KEY_NONE;
    if (preset >= 0 && preset < kPresets)
      Write16(table, kItemKeys + 2 * i, m_wNumComboPreset[preset][i]);
    else if (GetItemKey(s, kItemSlotFields[i].vk, key))
      WriteKey(table, kItemKeys + 2 * i, key);
  }

  for (const ToggleField& toggle : kToggleFields)
    WriteKey(table, toggle.tableOffset, (this->*toggle.field)[s]);
  table[kQuickChatSet] = static_cast<unsigned char>(m_nQuickChatIndex[s] & 0xFF);

  // A remap needs both halves; the combination key needs Key_D.
  for (const auto& [slot, pair] : m_mapHotKey[s])
    if (HasKey(pair) && HasKey(pair >> 16)) Write32(table, kHotKeys + 4 * slot, pair);
  if (HasKey(m_ComboKey[s].Key_D)) {
    uint32_t first, second;
    GetComboKey(s, first, second);
    Write32(table, kComboKey, first);
    Write32(table, kComboKey + 4, second);
  }

  // The messages follow one another, each cut to 41 bytes and ended with a zero.
  size_t offset = kMessages;
  // Messages have no fixed offsets, so an empty one must still take its zero byte: "ab", "" and
  // "c" start at 0, 3 and 4. The zero is not copied; it is left from the memset.
  for (int slot = 0; slot < kQuickChatSlots; ++slot) {
    std::string text;
    GetQuickChatMsg(s, slot, text);
    const size_t length = std::min(text.size(), kMessageMax - 1);
    std::memcpy(table + offset, text.data(), length);
    offset += length + 1;
  }
}
