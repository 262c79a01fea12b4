// The runtime key table that the host applies in the game, in the module's names. The layout
// itself is the public header's (include/KeyforgeKeyTable.h), which hosts compile against.
#pragma once
#include <cstddef>
#include <cstdint>

#include "KeyforgeKeyTable.h"

namespace keytable {

// Gives the public header's offsets, sizes and flags as typed constants, checks at compile time
// that the listed fields cover the table, and reads or writes its numbers through the header's
// functions. A caller passes the table's start plus one of the offsets below, adding index times
// entry size for a repeated field. No accessor receives the table's length, so keeping offset and
// width inside kSize is the caller's duty.
constexpr size_t kSize = KEYFORGE_KEY_TABLE_SIZE;

constexpr size_t kTotalSize = KEYFORGE_TABLE_TOTAL_SIZE_OFFSET;
constexpr size_t kFlags = KEYFORGE_TABLE_FLAGS_OFFSET;
constexpr size_t kHeroSkillKeys = KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET;
constexpr size_t kItemKeys = KEYFORGE_TABLE_ITEM_KEYS_OFFSET;
constexpr size_t kShowFBlood = KEYFORGE_TABLE_SHOW_FBLOOD_KEY_OFFSET;
constexpr size_t kShowEBlood = KEYFORGE_TABLE_SHOW_EBLOOD_KEY_OFFSET;
constexpr size_t kQuickChatSet = KEYFORGE_TABLE_QUICK_CHAT_SET_OFFSET;
constexpr size_t kHotKeys = KEYFORGE_TABLE_FREE_REMAPS_OFFSET;
constexpr size_t kComboKey = KEYFORGE_TABLE_COMBO_KEY_OFFSET;
constexpr size_t kMessages = KEYFORGE_TABLE_MESSAGES_OFFSET;
// A size in bytes among offsets: the message area starts at kMessages and runs for this many.
constexpr size_t kMessageArea = KEYFORGE_TABLE_MESSAGES_SIZE;
constexpr size_t kMouseKeys = KEYFORGE_TABLE_MOUSE_KEYS_OFFSET;
constexpr size_t kWinLockMouse = KEYFORGE_TABLE_WIN_LOCK_MOUSE_KEY_OFFSET;
constexpr size_t kHotkeyContrl = KEYFORGE_TABLE_HOTKEY_CONTRL_KEY_OFFSET;
constexpr size_t kQuickChatKey = KEYFORGE_TABLE_QUICK_CHAT_KEY_OFFSET;

// Each message takes at most this many bytes, its zero included.
constexpr size_t kMessageMax = KEYFORGE_TABLE_MESSAGE_MAX;

// Flag values for the field at kFlags, not offsets into the table.
constexpr uint32_t kFlagDisableLWin = KEYFORGE_TABLE_FLAG_DISABLE_LWIN;
constexpr uint32_t kFlagLockMouse = KEYFORGE_TABLE_FLAG_LOCK_MOUSE;
constexpr uint32_t kFlagShowFBlood = KEYFORGE_TABLE_FLAG_SHOW_FBLOOD;
constexpr uint32_t kFlagShowEBlood = KEYFORGE_TABLE_FLAG_SHOW_EBLOOD;
constexpr uint32_t kFlagViewNoDrag = KEYFORGE_TABLE_FLAG_VIEW_NO_DRAG;
constexpr uint32_t kFlagStartJSQ = KEYFORGE_TABLE_FLAG_START_JSQ;
constexpr uint32_t kFlagEnable = KEYFORGE_TABLE_FLAG_ENABLE;

// The public layout, checked where it is compiled: the fields follow one another without a gap
// or an overlap and end at the table's end, and every repeated field is a whole number of
// entries of the size the module writes.
struct Field {
  size_t offset, size;
};
// Pastes the name into two macros of the public header: FLAGS gives KEYFORGE_TABLE_FLAGS_OFFSET
// and KEYFORGE_TABLE_FLAGS_SIZE, so a field needs both before it can be listed.
#define KF_TABLE_FIELD(name)                                     \
  Field {                                                        \
    KEYFORGE_TABLE_##name##_OFFSET, KEYFORGE_TABLE_##name##_SIZE \
  }
// Listed by rising offset, reserved runs included, because LayoutTiles compares each entry with
// the end of the one before it; leaving out a reserved run would look like a gap.
constexpr Field kLayout[] = {
    KF_TABLE_FIELD(TOTAL_SIZE),         KF_TABLE_FIELD(FLAGS),
    KF_TABLE_FIELD(HERO_SKILL_KEYS),    KF_TABLE_FIELD(ITEM_KEYS),
    KF_TABLE_FIELD(SHOW_FBLOOD_KEY),    KF_TABLE_FIELD(SHOW_EBLOOD_KEY),
    KF_TABLE_FIELD(QUICK_CHAT_SET),     KF_TABLE_FIELD(RESERVED_37),
    KF_TABLE_FIELD(FREE_REMAPS),        KF_TABLE_FIELD(RESERVED_60),
    KF_TABLE_FIELD(COMBO_KEY),          KF_TABLE_FIELD(RESERVED_88),
    KF_TABLE_FIELD(MESSAGES),           KF_TABLE_FIELD(MOUSE_KEYS),
    KF_TABLE_FIELD(WIN_LOCK_MOUSE_KEY), KF_TABLE_FIELD(HOTKEY_CONTRL_KEY),
    KF_TABLE_FIELD(RESERVED_1146),      KF_TABLE_FIELD(QUICK_CHAT_KEY),
};
#undef KF_TABLE_FIELD
// Carries the end of the previous field along: after a 4-byte field at 0 the next must start at 4,
// so 3 (an overlap) and 6 (a gap) both fail. The first field must start at 0.
constexpr bool LayoutTiles() {
  size_t end = 0;
  for (const Field& field : kLayout) {
    if (field.offset != end) return false;
    end += field.size;
  }
  return end == kSize;
}
static_assert(LayoutTiles(), "the key table's fields must cover it in order");
// Code that steps through entries relies on these widths: TakeKeyGroup reads slot i at offset + 2
// * i, so slot 5 lies 10 bytes into its group.
static_assert(KEYFORGE_TABLE_HERO_SKILL_KEYS_SIZE == 2 * KEYFORGE_TABLE_HERO_SKILL_KEYS_COUNT &&
                  KEYFORGE_TABLE_ITEM_KEYS_SIZE == 2 * KEYFORGE_TABLE_ITEM_KEYS_COUNT &&
                  KEYFORGE_TABLE_MOUSE_KEYS_SIZE == 2 * KEYFORGE_TABLE_MOUSE_KEYS_COUNT &&
                  KEYFORGE_TABLE_FREE_REMAPS_SIZE == 4 * KEYFORGE_TABLE_FREE_REMAPS_COUNT &&
                  KEYFORGE_TABLE_COMBO_KEY_SIZE == 4 * KEYFORGE_TABLE_COMBO_KEY_COUNT,
              "key fields are 16-bit, remap and combination words 32-bit");
static_assert(KEYFORGE_TABLE_MESSAGES_COUNT * KEYFORGE_TABLE_MESSAGE_MAX <=
                  KEYFORGE_TABLE_MESSAGES_SIZE,
              "eight whole messages fit the message area");

inline uint16_t Read16(const unsigned char* table, size_t offset) {
  return static_cast<uint16_t>(KeyforgeTableRead16(table, static_cast<unsigned>(offset)));
}
inline uint32_t Read32(const unsigned char* table, size_t offset) {
  return KeyforgeTableRead32(table, static_cast<unsigned>(offset));
}
inline void Write16(unsigned char* table, size_t offset, uint32_t value) {
  KeyforgeTableWrite16(table, static_cast<unsigned>(offset), value);
}
// Needs four bytes inside the table from the offset on, where Write16 needs two.
inline void Write32(unsigned char* table, size_t offset, uint32_t value) {
  KeyforgeTableWrite32(table, static_cast<unsigned>(offset), value);
}

}  // namespace keytable
