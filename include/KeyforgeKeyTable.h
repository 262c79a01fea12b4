// The runtime key table: the 1150-byte block that GetKeyTable fills and ApplyKeyTable takes
// back (KeyforgeHelper.h). It holds the master switch, the option switches and every key of the
// current scheme, and its quick-chat messages.
//
// Every multi-byte field is little-endian. A key field is a 16-bit key value: the Windows
// virtual-key code in the high byte, the modifiers (KEYFORGE_KEYMOD_*) in the low byte, so Ctrl +
// Alt + Q is 0x5106. A slot without a key holds 0; only the combination key's halves A to C
// hold KEYFORGE_KEY_NONE (0xFF00, or any value above it) when they have no key while key D has
// one. Bytes that no field below names are 0.
//
// Each field is given as its offset and its size in bytes; a field that repeats also has its
// count (the size of one entry is the size divided by the count). The fields follow one another
// in the order below and cover the whole table. The header needs only C++98 (no C++11 feature),
// so any compiler the host is built with can include it.
#ifndef KEYFORGE_KEY_TABLE_H
#define KEYFORGE_KEY_TABLE_H

#define KEYFORGE_KEY_TABLE_SIZE 1150

// 32-bit: the table's size, always 1150.
#define KEYFORGE_TABLE_TOTAL_SIZE_OFFSET 0
#define KEYFORGE_TABLE_TOTAL_SIZE_SIZE 4
// 32-bit: the option switches of the current scheme and the master switch (KEYFORGE_TABLE_FLAG_*).
#define KEYFORGE_TABLE_FLAGS_OFFSET 4
#define KEYFORGE_TABLE_FLAGS_SIZE 4
// 6 keys: the hero's skills, slots 0 to 5.
#define KEYFORGE_TABLE_HERO_SKILL_KEYS_OFFSET 8
#define KEYFORGE_TABLE_HERO_SKILL_KEYS_SIZE 12
#define KEYFORGE_TABLE_HERO_SKILL_KEYS_COUNT 6
// 6 keys: the inventory slots in the order of their keypad keys 7, 8, 4, 5, 1, 2; while a keypad
// preset is active, the preset's keys.
#define KEYFORGE_TABLE_ITEM_KEYS_OFFSET 20
#define KEYFORGE_TABLE_ITEM_KEYS_SIZE 12
#define KEYFORGE_TABLE_ITEM_KEYS_COUNT 6
// Key: toggles the own units' health bars.
#define KEYFORGE_TABLE_SHOW_FBLOOD_KEY_OFFSET 32
#define KEYFORGE_TABLE_SHOW_FBLOOD_KEY_SIZE 2
// Key: toggles the enemy units' health bars.
#define KEYFORGE_TABLE_SHOW_EBLOOD_KEY_OFFSET 34
#define KEYFORGE_TABLE_SHOW_EBLOOD_KEY_SIZE 2
// 1 byte: the quick-chat key set, 0 = Alt+1 to Alt+8, 1 = Alt+F1 to Alt+F8.
#define KEYFORGE_TABLE_QUICK_CHAT_SET_OFFSET 36
#define KEYFORGE_TABLE_QUICK_CHAT_SET_SIZE 1
// Reserved, 0.
#define KEYFORGE_TABLE_RESERVED_37_OFFSET 37
#define KEYFORGE_TABLE_RESERVED_37_SIZE 3
// 5 x 32-bit: the free remaps; the key pressed in the low 16 bits, the key the game receives in
// the high 16 bits; 0 for a remap that lacks either key.
#define KEYFORGE_TABLE_FREE_REMAPS_OFFSET 40
#define KEYFORGE_TABLE_FREE_REMAPS_SIZE 20
#define KEYFORGE_TABLE_FREE_REMAPS_COUNT 5
// Reserved, 0.
#define KEYFORGE_TABLE_RESERVED_60_OFFSET 60
#define KEYFORGE_TABLE_RESERVED_60_SIZE 20
// 2 x 32-bit: the combination key, key A | key B << 16, then key C | key D << 16; key D is the
// one pressed. All 0 when key D is not set; A to C without a key are KEYFORGE_KEY_NONE.
#define KEYFORGE_TABLE_COMBO_KEY_OFFSET 80
#define KEYFORGE_TABLE_COMBO_KEY_SIZE 8
#define KEYFORGE_TABLE_COMBO_KEY_COUNT 2
// Reserved, 0.
#define KEYFORGE_TABLE_RESERVED_88_OFFSET 88
#define KEYFORGE_TABLE_RESERVED_88_SIZE 24
// The eight quick-chat messages, UTF-8, one after the other, each ended by a 0 byte and cut to
// at most 41 bytes (a cut may fall inside a character); the rest of the area is 0.
#define KEYFORGE_TABLE_MESSAGES_OFFSET 112
#define KEYFORGE_TABLE_MESSAGES_SIZE 1024
#define KEYFORGE_TABLE_MESSAGES_COUNT 8
#define KEYFORGE_TABLE_MESSAGE_MAX 42
// 3 keys: what the mouse wheel up, the middle button and the wheel down press.
#define KEYFORGE_TABLE_MOUSE_KEYS_OFFSET 1136
#define KEYFORGE_TABLE_MOUSE_KEYS_SIZE 6
#define KEYFORGE_TABLE_MOUSE_KEYS_COUNT 3
// Key: toggles keeping the mouse inside the game's window.
#define KEYFORGE_TABLE_WIN_LOCK_MOUSE_KEY_OFFSET 1142
#define KEYFORGE_TABLE_WIN_LOCK_MOUSE_KEY_SIZE 2
// Key: switches the remapping on and off in the game.
#define KEYFORGE_TABLE_HOTKEY_CONTRL_KEY_OFFSET 1144
#define KEYFORGE_TABLE_HOTKEY_CONTRL_KEY_SIZE 2
// Reserved, 0.
#define KEYFORGE_TABLE_RESERVED_1146_OFFSET 1146
#define KEYFORGE_TABLE_RESERVED_1146_SIZE 2
// Key: switches the quick-chat keys on and off.
#define KEYFORGE_TABLE_QUICK_CHAT_KEY_OFFSET 1148
#define KEYFORGE_TABLE_QUICK_CHAT_KEY_SIZE 2

// Bits of the flags field.
#define KEYFORGE_TABLE_FLAG_DISABLE_LWIN 0x00000001u  // the left Windows key does nothing
#define KEYFORGE_TABLE_FLAG_LOCK_MOUSE 0x00000002u    // the mouse stays in the game's window
#define KEYFORGE_TABLE_FLAG_SHOW_FBLOOD 0x00000004u   // own health bars shown
#define KEYFORGE_TABLE_FLAG_SHOW_EBLOOD 0x00000008u   // enemy health bars shown
#define KEYFORGE_TABLE_FLAG_VIEW_NO_DRAG 0x00000010u  // the picture is not stretched
#define KEYFORGE_TABLE_FLAG_START_JSQ 0x00000020u     // latency optimisation
#define KEYFORGE_TABLE_FLAG_ENABLE 0x80000000u        // the master switch: remapping on

// "No key" inside the combination key (every value from 0xFF00 up means no key).
#define KEYFORGE_KEY_NONE 0xFF00u

// Modifier bits in the low byte of a key value.
#define KEYFORGE_KEYMOD_SHIFT 0x01
#define KEYFORGE_KEYMOD_CTRL 0x02
#define KEYFORGE_KEYMOD_ALT 0x04

// Little-endian reads and writes of the table's fields.
inline unsigned int KeyforgeTableRead16(const unsigned char* table, unsigned int offset) {
  return static_cast<unsigned int>(table[offset] | table[offset + 1] << 8);
}
inline unsigned int KeyforgeTableRead32(const unsigned char* table, unsigned int offset) {
  return KeyforgeTableRead16(table, offset) | KeyforgeTableRead16(table, offset + 2) << 16;
}
inline void KeyforgeTableWrite16(unsigned char* table, unsigned int offset, unsigned int value) {
  table[offset] = static_cast<unsigned char>(value & 0xFF);
  table[offset + 1] = static_cast<unsigned char>(value >> 8 & 0xFF);
}
inline void KeyforgeTableWrite32(unsigned char* table, unsigned int offset, unsigned int value) {
  KeyforgeTableWrite16(table, offset, value & 0xFFFF);
  KeyforgeTableWrite16(table, offset + 2, value >> 16);
}

#endif  // KEYFORGE_KEY_TABLE_H
